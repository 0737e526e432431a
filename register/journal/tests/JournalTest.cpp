// The journal replayed: random sessions give back the register they left,
// a journal cut or damaged gives back its whole steps and refuses the rest,
// and a base that is gone or changed is said so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <random>

#include "FileBytes.h"
#include "JournalReplay.h"
#include "JournalSession.h"
#include "JournalSteps.h"
#include "MessageRecorder.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;
using journal::Replayed;

namespace {

class JournalReplayTest : public ScratchFolderTest {
 protected:
  fs::path State() const { return dir_ / "state"; }
  fs::path Kept() const { return State() / "files"; }
  Replayed ReplayBytes(std::string_view bytes) {
    const journal::JournalRead read = journal::ReadJournal(bytes);
    return journal::Replay(read.Records, LoadAnyRegisterFile, Kept());
  }
  MessageRecorder messages_;
};

// Every third with snapshots a few hundred bytes apart.
TEST_F(JournalReplayTest, RandomSessionsComeBackAsTheyWereLeft) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    JournalSession session(State(), 1 + static_cast<std::int32_t>(seed % 4));
    if (seed % 3 == 0) session.Log().SetSnapshotLimit(300);
    const int steps = 5 + static_cast<int>(random() % 60);
    for (int i = 0; i < steps; ++i) session.RandomStep(random, dir_);
    if (session.Log().File().empty()) continue;  // no step was kept
    const Replayed replayed = ReplayBytes(ReadFileBytes(session.Log().File()));
    ASSERT_EQ(replayed.What, Replayed::Outcome::Done) << replayed.File;
    EXPECT_EQ(Rows(replayed.Banks), Rows(session.Banks()));
  }
  EXPECT_TRUE(messages_.Messages().empty());
}

// Every cut inside the last record, and every byte of it changed, gives the
// register before that step; the header cut gives no journal.
TEST_F(JournalReplayTest, ACutOrDamagedLastStepGivesTheStepsBefore) {
  JournalSession session(State(), 3);
  std::mt19937 random(7);
  for (int i = 0; i < 12; ++i) session.RandomStep(random, dir_);
  session.Do(AddBankStep(session.Banks(), "Предпоследний", "a", "b", 1, 2));
  const std::string before = ReadFileBytes(session.Log().File());
  const std::vector<std::string> shownBefore = Rows(session.Banks());
  session.Do(ChangeBankStep(session.Banks(), 0, "Последний", "адрес", "статус", 5, 6));
  const std::string bytes = ReadFileBytes(session.Log().File());
  ASSERT_GT(bytes.size(), before.size());

  const journal::JournalRead whole = journal::ReadJournal(bytes);
  ASSERT_EQ(whole.End, journal::ReadEnd::Whole);
  for (std::size_t cut = before.size(); cut < bytes.size(); ++cut) {
    const journal::JournalRead read = journal::ReadJournal(std::string_view(bytes).substr(0, cut));
    ASSERT_EQ(read.End, cut == before.size() ? journal::ReadEnd::Whole : journal::ReadEnd::Torn)
        << cut;
    ASSERT_EQ(read.Records.size(), whole.Records.size() - 1) << cut;
    EXPECT_EQ(read.WholeBytes, before.size());
  }
  for (std::size_t at = before.size(); at < bytes.size(); ++at) {
    std::string damaged = bytes;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
    const journal::JournalRead read = journal::ReadJournal(damaged);
    ASSERT_EQ(read.Records.size(), whole.Records.size() - 1) << at;
  }
  const Replayed cut = ReplayBytes(std::string_view(bytes).substr(0, bytes.size() - 1));
  ASSERT_EQ(cut.What, Replayed::Outcome::Done);
  EXPECT_EQ(Rows(cut.Banks), shownBefore);

  for (std::size_t cut = 0; cut < journal::kHeaderBytes; ++cut)
    EXPECT_EQ(journal::ReadJournal(std::string_view(bytes).substr(0, cut)).End,
              journal::ReadEnd::NotJournal);
}

TEST_F(JournalReplayTest, BytesOfNoJournalOrAnotherVersionAreRefused) {
  std::mt19937 random(3);
  for (int n = 0; n < 200; ++n) {
    std::string bytes(random() % 200, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    if (n % 2) bytes.insert(0, journal::Header());
    const journal::JournalRead read = journal::ReadJournal(bytes);
    EXPECT_EQ(read.End, n % 2 ? journal::ReadEnd::Torn : journal::ReadEnd::NotJournal);
    EXPECT_NE(ReplayBytes(bytes).What, Replayed::Outcome::Done);
  }
  std::string other = journal::Header();
  other[journal::kMagic.size()] = 2;
  const journal::JournalRead read = journal::ReadJournal(other);
  EXPECT_EQ(read.End, journal::ReadEnd::OtherVersion);
  EXPECT_EQ(read.Version, 2u);
}

// The journal of a loaded file: saved over, the kept copy serves, also for
// an undo back past the load; the file changed in place (its kept link too),
// or the file and its copy gone, nothing is rebuilt and the file is named.
TEST_F(JournalReplayTest, ABaseSavedOverGoneOrChangedInPlace) {
  const fs::path file = dir_ / "banks.csv";
  const auto write = [&] {
    BanksStorage banks(0);
    banks.Add("Первый", "a", "b", 1, 10);
    banks.Add("Второй", "a", "b", 2, 0);
    SaveAnyRegister(banks, file, RegisterFormat::Csv);
  };
  write();
  {
    JournalSession session(State(), 1);
    session.Load(file);
    session.Do(AddBankStep(session.Banks(), "Третий", "a", "b", 3, 30));
    session.SaveCsv(file);
    session.Undo();
    session.Undo();
    session.Redo();
    session.Do(RemoveBankruptsStep(session.Banks()));
    const Replayed replayed = ReplayBytes(ReadFileBytes(session.Log().File()));
    ASSERT_EQ(replayed.What, Replayed::Outcome::Done);
    EXPECT_EQ(Rows(replayed.Banks), Rows(session.Banks()));
  }
  write();
  JournalSession session(State(), 1);
  session.Load(file);
  session.Do(AddBankStep(session.Banks(), "Третий", "a", "b", 3, 30));
  const std::string bytes = ReadFileBytes(session.Log().File());
  std::ofstream(file, std::ios::binary | std::ios::app) << "Четвёртый;a;b;4;4\r\n";
  Replayed replayed = ReplayBytes(bytes);
  EXPECT_EQ(replayed.What, Replayed::Outcome::BaseChanged);
  EXPECT_EQ(replayed.File, file.string());

  fs::remove(file);
  fs::remove_all(Kept());
  replayed = ReplayBytes(bytes);
  EXPECT_EQ(replayed.What, Replayed::Outcome::BaseGone);
  EXPECT_EQ(replayed.File, file.string());
}

// Past the snapshot, the register comes back from it, its base gone; an
// undo that reaches before it needs the base.
TEST_F(JournalReplayTest, ASnapshotServesWhereNoUndoReachesPastIt) {
  const fs::path file = dir_ / "banks.csv";
  {
    BanksStorage banks(0);
    for (int i = 0; i < 50; ++i) banks.Add("Банк " + std::to_string(i), "a\nb", "«в»", i, i * 3);
    SaveAnyRegister(banks, file, RegisterFormat::Csv);
  }
  JournalSession session(State(), 1);
  session.Log().SetSnapshotLimit(1000);
  session.Load(file);
  for (int i = 0; i < 40; ++i)
    session.Do(AddBankStep(session.Banks(), "Новый " + std::to_string(i), "адрес", "статус", i, 0));
  std::vector<fs::path> snapshots;
  for (const auto& entry : fs::directory_iterator(State()))
    if (entry.path().extension() == ".csv") snapshots.push_back(entry.path());
  ASSERT_FALSE(snapshots.empty());
  for (const fs::path& snapshot : snapshots) {
    struct stat st {};
    ASSERT_EQ(::stat(snapshot.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  session.Do(RemoveBankruptsStep(session.Banks()));
  fs::remove(file);
  fs::remove_all(Kept());
  Replayed replayed = ReplayBytes(ReadFileBytes(session.Log().File()));
  ASSERT_EQ(replayed.What, Replayed::Outcome::Done);
  EXPECT_EQ(Rows(replayed.Banks), Rows(session.Banks()));

  for (int i = 0; i < 42; ++i) session.Undo();
  replayed = ReplayBytes(ReadFileBytes(session.Log().File()));
  EXPECT_EQ(replayed.What, Replayed::Outcome::BaseGone);
  EXPECT_EQ(replayed.File, file.string());
  EXPECT_TRUE(messages_.Messages().empty());
}

// Once the history can no longer undo back past a snapshot, the journal
// starts again from it; an undo past it first keeps the whole journal.
TEST_F(JournalReplayTest, TheJournalStartsAgainFromASnapshotOutOfUndosReach) {
  const auto first = [](const std::string& bytes) {
    const journal::JournalRead read = journal::ReadJournal(bytes);
    return read.Records.empty() ? journal::RecordKind::Undo : read.Records.front().Kind;
  };
  for (const bool undoPast : {false, true}) {
    SCOPED_TRACE(undoPast);
    JournalSession session(State(), 1);
    session.Do(AddBankStep(session.Banks(), "Первый", "адрес", "статус", 1, 1));
    session.Do(AddBankStep(session.Banks(), "Второй", "адрес", "статус", 1, 1));
    session.Log().SetSnapshotLimit(1);
    session.Do(SortStep(session.Banks(), 1));  // the snapshot after it
    session.Log().SetSnapshotLimit(1u << 30);
    if (undoPast) {
      session.Undo();
      session.Undo();
    }
    for (int i = 0; i < 120; ++i)
      session.Do(AddBankStep(session.Banks(), "Банк " + std::to_string(i), "а", "б", i, i));
    const std::string bytes = ReadFileBytes(session.Log().File());
    EXPECT_EQ(first(bytes) == journal::RecordKind::Snapshot, !undoPast);
    const Replayed replayed = ReplayBytes(bytes);
    ASSERT_EQ(replayed.What, Replayed::Outcome::Done);
    EXPECT_EQ(Rows(replayed.Banks), Rows(session.Banks()));
  }
}

TEST_F(JournalReplayTest, UnsavedChangesCountFromTheLastLoadOrSave) {
  const fs::path file = dir_ / "banks.csv";
  JournalSession session(State(), 2);
  session.Do(SortStep(session.Banks(), 1));  // no banks: no step
  session.Do(AddBankStep(session.Banks(), "А", "б", "в", 1, 1));
  session.Do(SortStep(session.Banks(), 1));  // one bank: no step
  session.Undo();
  const auto changes = [&] {
    return journal::UnsavedChanges(
        journal::ReadJournal(ReadFileBytes(session.Log().File())).Records);
  };
  EXPECT_EQ(changes(), 2u);
  session.Redo();
  session.SaveCsv(file);
  EXPECT_EQ(changes(), 0u);
  session.Do(AddBankStep(session.Banks(), "Б", "б", "в", 1, 1));
  session.Do(SortStep(session.Banks(), 0));
  EXPECT_EQ(changes(), 2u);
  session.Load(file);
  EXPECT_EQ(changes(), 0u);
}

}  // namespace
