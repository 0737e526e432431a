// Journals left at a start: one held by a running program is passed over,
// one with nothing unsaved is removed, others are found, set aside by date
// and removed after a month; only this user's own files, never through a
// link, in a folder closed to others whatever the umask.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <fstream>

#include "FileBytes.h"
#include "JournalSession.h"
#include "LeftJournals.h"
#include "MessageRecorder.h"
#include "ScratchFolder.h"
#include "StateFolder.h"

namespace fs = std::filesystem;

namespace {

class LeftJournalsTest : public ScratchFolderTest {
 protected:
  fs::path State() const { return dir_ / "state" / "ledgerow"; }
  // A program that makes `steps` steps and dies without ending its journal.
  void Crash(int steps) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      JournalSession session(State(), 2);
      for (int i = 0; i < steps; ++i)
        session.Do(AddBankStep(session.Banks(), "Банк", "адрес", "статус", i, i));
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(status, 0);
  }
  static unsigned Mode(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
  }
  MessageRecorder messages_;
};

TEST_F(LeftJournalsTest, OnlyJournalsOfProgramsGoneAreFoundAndSetAside) {
  // Running: its lock holds.
  JournalSession running(State(), 1);
  running.Do(AddBankStep(running.Banks(), "Идёт", "a", "b", 1, 1));
  EXPECT_FALSE(FindLeftJournal(State()));

  Crash(3);
  // Last written long ago: its month aside starts when it is set aside.
  const std::time_t old = std::time(nullptr) - 40 * 24 * 3600;
  const utimbuf times{old, old};
  for (const auto& entry : fs::directory_iterator(State())) {
    if (entry.path() != running.Log().File() && entry.path().extension() == ".ledgerow-journal") {
      ASSERT_EQ(::utime(entry.path().c_str(), &times), 0);
    }
  }
  std::optional<LeftJournal> left = FindLeftJournal(State());
  ASSERT_TRUE(left);
  EXPECT_EQ(left->Changes(), 3u);
  EXPECT_EQ(left->Read().End, journal::ReadEnd::Whole);
  // Held by this start: another start passes it over.
  EXPECT_EQ(::fork() == 0 ? (::_exit(FindLeftJournal(State()) ? 1 : 0), 0) : 0, 0);
  const fs::path aside = left->SetAside();
  EXPECT_EQ(aside.parent_path(), State() / "aside");
  EXPECT_TRUE(aside.filename().string().starts_with("journal-20"));
  EXPECT_EQ(Mode(aside.parent_path()), 0700u);
  EXPECT_EQ(left->Last(), old);
  left.reset();
  EXPECT_FALSE(FindLeftJournal(State()));  // never offered again
  EXPECT_TRUE(fs::exists(aside));

  // A month later it goes.
  const std::time_t month = std::time(nullptr) - 31 * 24 * 3600;
  const utimbuf then{month, month};
  ASSERT_EQ(::utime(aside.c_str(), &then), 0);
  EXPECT_FALSE(FindLeftJournal(State()));
  EXPECT_FALSE(fs::exists(aside));

  // Nothing unsaved: removed without a word.
  Crash(0);
  EXPECT_FALSE(FindLeftJournal(State()));
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(LeftJournalsTest, BytesOfNoJournalAreFoundAsSuch) {
  fs::create_directories(State());
  WriteFileReplacing(State() / "journal-x.ledgerow-journal", "это не журнал");
  std::optional<LeftJournal> left = FindLeftJournal(State());
  ASSERT_TRUE(left);
  EXPECT_EQ(left->Read().End, journal::ReadEnd::NotJournal);
  // Cut inside its header: made, nothing written; removed.
  left->SetAside();
  WriteFileReplacing(State() / "journal-y.ledgerow-journal", journal::Header().substr(0, 5));
  EXPECT_FALSE(FindLeftJournal(State()));
}

TEST_F(LeftJournalsTest, LinksAndOtherUsersFilesAreNeverRead) {
  Crash(2);
  fs::path journal;
  for (const auto& entry : fs::directory_iterator(State()))
    if (entry.path().extension() == ".ledgerow-journal") journal = entry.path();
  ASSERT_FALSE(journal.empty());
  const fs::path elsewhere = dir_ / "elsewhere.ledgerow-journal";
  fs::rename(journal, elsewhere);
  fs::create_symlink(elsewhere, journal);
  EXPECT_FALSE(FindLeftJournal(State()));
  fs::remove(journal);
  fs::rename(elsewhere, journal);
  if (::getuid() == 0) {
    ASSERT_EQ(::chown(journal.c_str(), 12345, 12345), 0);
    EXPECT_FALSE(FindLeftJournal(State()));
    ASSERT_EQ(::chown(journal.c_str(), 0, 0), 0);
  }
  EXPECT_TRUE(FindLeftJournal(State()));
}

TEST_F(LeftJournalsTest, TheFolderIsClosedToOthersWhateverTheUmask) {
  const mode_t before = ::umask(0);
  JournalSession session(State(), 1);
  session.Do(AddBankStep(session.Banks(), "Банк", "a", "b", 1, 1));
  ::umask(0777);
  session.Do(AddBankStep(session.Banks(), "Банк", "a", "b", 1, 1));
  ::umask(before);
  EXPECT_EQ(Mode(dir_ / "state"), 0700u);
  EXPECT_EQ(Mode(State()), 0700u);
  EXPECT_EQ(Mode(session.Log().File()), 0600u);
  EXPECT_TRUE(messages_.Messages().empty());
}

// A folder that cannot be made or is a link: one Warning, and the steps go on.
TEST_F(LeftJournalsTest, AJournalThatCannotBeWrittenWarnsOnce) {
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link);
    messages_.Reset();
    fs::remove_all(dir_ / "state");
    fs::create_directories(dir_ / "state");
    if (link) {
      fs::create_directories(dir_ / "other");
      fs::create_directory_symlink(dir_ / "other", State());
    } else {
      WriteFileReplacing(State(), "a file where the folder goes");
    }
    JournalSession session(State(), 1);
    for (int i = 0; i < 3; ++i) session.Do(AddBankStep(session.Banks(), "Банк", "a", "b", i, i));
    EXPECT_EQ(session.Banks().Count(), 3);
    ASSERT_EQ(messages_.Messages().size(), 1u);
    EXPECT_TRUE(
        messages_.Messages()[0].first.starts_with("Изменения не сохраняются для восстановления: "));
    EXPECT_EQ(messages_.Messages()[0].second, MessageKind::Warning);
    EXPECT_TRUE(session.Log().Failed());
    if (link) {
      EXPECT_TRUE(fs::is_empty(dir_ / "other"));
    }
  }
}

}  // namespace
