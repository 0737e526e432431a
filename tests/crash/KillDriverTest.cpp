// The kill driver: random sessions of the real register window, killed
// with SIGKILL at random moments, then a new start that answers
// "Восстановить"; the register it shows must be the plain model of every
// step the window had done (and at most the one it was doing). Each shard
// runs its own seeds, most sessions small, a few on a million banks; a
// third of the small ones snapshot their journal every few kilobytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "BankFileWriter.h"
#include "CrashModel.h"
#include "ScratchFolder.h"

// Checks that a register survives a kill, by comparing a restarted window with a model rebuilt
// from the killed session's log. SetUp writes the bank files that both the sessions and the model
// load. Round then spawns a session, kills it, replays its log through Apply, spawns a recovery on
// the same state folder and compares the dumped rows with the model's. The log tells which steps
// are certain and which one was under way, so two results can be right. The session must be reaped
// before its log is read, and the state folder must stay untouched between the two programs.
extern char** environ;

namespace fs = std::filesystem;

namespace {

#ifdef LEDGER_SANITIZED
// At 3, file 4 is not written, and a large round passes "0", so its session takes the small steps.
constexpr int kLargest = 3;  // a million banks would take minutes under the sanitizers
#else
constexpr int kLargest = 4;
#endif

// Its output goes to `output`.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& state, const fs::path& output) {
  // An inherited XDG_STATE_HOME is left out before the round's own is added, as with two entries
  // the program could find the wrong one.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (!std::string(*e).starts_with("XDG_STATE_HOME=")) env.emplace_back(*e);
  env.push_back("XDG_STATE_HOME=" + state.string());
  env.push_back("QT_QPA_PLATFORM=offscreen");
  // These hold pointers into the strings of args and env, so neither may change until posix_spawn
  // has returned. Both lists must end in a null pointer.
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Appending keeps the session's output when the recovery writes to the same file. The open must
  // come before the dup2 that sends standard error after it.
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int failed =
      ::posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number instead of setting errno; callers take -1 as failure.
  return failed ? -1 : pid;
}

int Wait(pid_t pid) {
  int status = 0;
  // A signal can interrupt the wait, which is then taken up again. The raw status is returned: 0
  // means a normal exit with code 0.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

crash::Bank ReadBank(std::istringstream& in) {
  crash::Bank bank;
  // Read as a number first, since >> into a byte would take a single character.
  unsigned status = 0;
  in >> bank.Name >> bank.Address >> status >> bank.Percent >> bank.Capital;
  bank.Status = static_cast<std::uint8_t>(status);
  return bank;
}

// Applies one intended step to the model.
void Apply(crash::Model& model, const std::string& line) {
  // Skips the "I " before the step's name.
  std::istringstream in(line.substr(2));
  std::string what;
  in >> what;
  if (what == "add") {
    const crash::Bank bank = ReadBank(in);
    model.Do([&](std::vector<crash::Bank>& banks) { banks.push_back(bank); });
  } else if (what == "change") {
    std::size_t place = 0;
    in >> place;
    const crash::Bank bank = ReadBank(in);
    model.Do([&](std::vector<crash::Bank>& banks) { banks.at(place) = bank; });
  } else if (what == "removerun") {
    std::size_t first = 0, n = 0;
    in >> first >> n;
    model.Do([&](std::vector<crash::Bank>& banks) {
      // The end is exclusive: first 7 and n 3 erase places 7, 8 and 9.
      banks.erase(banks.begin() + static_cast<std::ptrdiff_t>(first),
                  banks.begin() + static_cast<std::ptrdiff_t>(first + n));
    });
  } else if (what == "remove") {
    std::vector<std::size_t> places;
    for (std::size_t p; in >> p;) places.push_back(p);
    model.Do([&](std::vector<crash::Bank>& banks) {
      // Goes from the last place to the first, so that an erase does not shift the places still to
      // come: of 2 and 5, 5 goes first and 2 still names the same bank. This needs the places in
      // ascending order, as the session logs them.
      for (std::size_t i = places.size(); i-- > 0;)
        banks.erase(banks.begin() + static_cast<std::ptrdiff_t>(places[i]));
    });
  } else if (what == "bankrupts") {
    model.Do(crash::Model::RemoveBankrupts);
  } else if (what == "sort") {
    int key = 0;
    in >> key;
    model.Do([&](std::vector<crash::Bank>& banks) { crash::Model::Sort(banks, key); });
  } else if (what == "colsort") {
    int column = 0, descending = 0;
    in >> column >> descending;
    model.Do([&](std::vector<crash::Bank>& banks) {
      crash::Model::ColumnSort(banks, column, descending == 1);
    });
  } else if (what == "paste") {
    int n = 0;
    in >> n;
    std::vector<crash::Bank> pasted;
    for (int i = 0; i < n; ++i) pasted.push_back(ReadBank(in));
    model.Do([&](std::vector<crash::Bank>& banks) {
      banks.insert(banks.end(), pasted.begin(), pasted.end());
    });
  } else if (what == "undo") {
    model.Undo();
  } else if (what == "redo") {
    model.Redo();
  } else if (what == "load") {
    int file = 0;
    in >> file;
    model.Do([&](std::vector<crash::Bank>& banks) { banks = crash::FileBanks(file); });
  } else {
    // A failure here also ends the shard, as Shard checks for failures before each round.
    ADD_FAILURE() << "unknown step: " << line;
  }
}

// The end of what the programs of a round wrote, for a failure's message.
std::string Tail(const fs::path& output) {
  std::ifstream in(output, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
}

// Rows are compared as text, so crash::ItemText must write a bank just as the storage's ItemText
// does in the dump.
std::vector<std::string> Rows(const std::vector<crash::Bank>& banks) {
  std::vector<std::string> rows;
  rows.reserve(banks.size());
  for (const crash::Bank& bank : banks) rows.push_back(crash::ItemText(bank));
  return rows;
}

class KillDriver : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    for (int file = 0; file <= kLargest; ++file) {
      std::vector<BankRecord> records;
      // Apply answers a load from the same FileBanks, so it must give the same banks at each call.
      for (const crash::Bank& bank : crash::FileBanks(file))
        records.emplace_back(crash::NameText(bank.Name), crash::AddressText(bank.Address),
                             crash::kStatuses[bank.Status], bank.Percent, bank.Capital);
      WriteBankFile(dir_ / ("banks" + std::to_string(file) + ".txt"), records);
    }
  }

  // One session killed and recovered; false when it failed.
  void Round(unsigned seed, bool large) {
    SCOPED_TRACE("seed " + std::to_string(seed) + (large ? ", large" : ""));
    const fs::path round = dir_ / ("round" + std::to_string(seed));
    fs::create_directories(round);
    const fs::path log = round / "log";
    const pid_t session = Spawn({LEDGER_CRASH_SESSION, "session", std::to_string(seed),
                                 dir_.string(), log.string(), large && kLargest == 4 ? "1" : "0"},
                                round / "state", round / "output");
    ASSERT_GT(session, 0);
    std::mt19937 random(seed * 7 + 1);
    // 150 to 1049 ms for a small round, 1500 to 6499 ms for a large one. The wait repeats with the
    // seed, but the step it lands on depends on the machine's speed.
    const int ms =
        large ? 1500 + static_cast<int>(random() % 5000) : 150 + static_cast<int>(random() % 900);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    ::kill(session, SIGKILL);
    // Once the session is reaped, it can no longer write to its log or journal.
    const int status = Wait(session);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the session ended by itself: " << status;

    // The steps done, and the one begun.
    crash::Model model;
    std::optional<std::string> begun;
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream lines(text);
    const bool whole = text.empty() || text.back() == '\n';
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    // getline also returns a last piece without its newline. If that piece is a cut "D", its step
    // simply stays the begun one, for which both results are accepted.
    if (!whole) all.pop_back();  // cut while written: never begun
    // Steps done since the register was made or loaded: what a restart
    // must offer back.
    std::size_t unsaved = 0;
    for (const std::string& line : all) {
      if (line == "D") {
        ASSERT_TRUE(begun);
        Apply(model, *begun);
        // Undo and redo count as steps too; a load sets the count back to 0.
        unsaved = begun->starts_with("I load ") ? 0 : unsaved + 1;
        begun.reset();
      } else {
        // Two intentions with no "D" between them would make it unclear which step was under way.
        ASSERT_FALSE(begun) << line;
        begun = line;
      }
    }
    const fs::path dump = round / "dump";
    const pid_t recover =
        Spawn({LEDGER_CRASH_SESSION, "recover", dump.string()}, round / "state", round / "output");
    ASSERT_GT(recover, 0);
    ASSERT_EQ(Wait(recover), 0) << "the restart failed: " << Tail(round / "output");
    std::ifstream dumped(dump);
    std::vector<std::string> rows, messages;
    // Stays -1 when the dump has no "A" line, which fails the check for 1 below.
    int asked = -1;
    bool ended = false;
    for (std::string line; std::getline(dumped, line);) {
      if (line.starts_with("R "))
        rows.push_back(line.substr(2));
      else if (line.starts_with("M "))
        messages.push_back(line.substr(2));
      else if (line.starts_with("A "))
        asked = std::stoi(line.substr(2));
      else if (line == "E")
        ended = true;
    }
    ASSERT_TRUE(ended) << "the restart's dump is cut";
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
    if (asked == 0) {
      // Nothing offered: nothing was unsaved since the register was made or
      // loaded, or a load begun had reached the journal (the register is
      // then the file's).
      EXPECT_TRUE(unsaved == 0 || (begun && begun->starts_with("I load ")))
          << unsaved << " steps unsaved; " << Tail(round / "output");
      EXPECT_TRUE(rows.empty());
      fs::remove_all(round);
      return;
    }
    ASSERT_EQ(asked, 1);
    ++recovered_;
    banks_ += rows.size();
    largest_ = std::max(largest_, rows.size());
    std::vector<std::string> expected = Rows(model.Banks());
    // The begun step may or may not have reached the journal. The state without it is tried first;
    // Apply then moves the model on by that one step, and no other result passes.
    if (rows != expected) {
      ASSERT_TRUE(begun) << "recovered " << rows.size() << " banks, the window showed "
                         << expected.size();
      Apply(model, *begun);
      ASSERT_EQ(rows, Rows(model.Banks())) << "neither before nor after: " << *begun;
    }
    fs::remove_all(round);
  }

  void Shard(unsigned shard, int rounds) {
    // An ASSERT inside Round only leaves Round, so the loop itself has to look for failures. In 52
    // rounds, i = 25 and i = 51 are the large ones.
    for (int i = 0; i < rounds && !HasFatalFailure() && !HasNonfatalFailure(); ++i)
      Round(shard * 1000 + static_cast<unsigned>(i), i % 26 == 25);
    std::printf("%d sessions killed, %d recovered, %zu banks in all, at most %zu\n", rounds,
                recovered_, banks_, largest_);
  }
  int recovered_ = 0;
  std::size_t banks_ = 0;
  std::size_t largest_ = 0;
};

// A shard's seeds start at its number times 1000, so shard 2 runs 2000 to 2051. Ranges stay apart
// as long as a shard has no more than 1000 rounds.
TEST_F(KillDriver, Shard0) { Shard(0, 52); }
TEST_F(KillDriver, Shard1) { Shard(1, 52); }
TEST_F(KillDriver, Shard2) { Shard(2, 52); }
TEST_F(KillDriver, Shard3) { Shard(3, 52); }

}  // namespace
