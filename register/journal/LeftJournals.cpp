/*
 * Finds journals whose writers have gone and hands over the newest one worth offering. A journal
 * counts as left when flock on it succeeds; the descriptor holding that lock passes into
 * LeftJournal, whose destructor closes it and so lets the lock go. FindLeftJournal reads the
 * records under the lock, and SetAside goes through those same records to find the snapshots and
 * kept copies it deletes. Old files under "aside" are cleared before the search begins.
 */
#include "LeftJournals.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

#include "JournalReplay.h"
#include "JournalSteps.h"
#include "StateFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSuffix = ".ledgerow-journal";
constexpr std::time_t kMonth = 30 * 24 * 3600;

// The name must be longer than the suffix, so a file called just ".ledgerow-journal" does not
// count.
bool IsJournalName(const fs::path& file) {
  const std::string name = file.filename().string();
  return name.size() > kSuffix.size() && name.ends_with(kSuffix);
}

std::string ReadAll(int fd) {
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category());
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

// The status is taken without following links, so a link named "aside" ends the work here, as a
// missing folder does. Age is judged by modification time, which SetAside resets; the limit is
// 2,592,000 seconds.
void RemoveOldAside(const fs::path& aside) {
  std::error_code error;
  if (!fs::is_directory(fs::symlink_status(aside, error))) return;
  const std::time_t now = std::time(nullptr);
  for (const fs::directory_entry& entry : fs::directory_iterator(aside, error)) {
    struct stat st {};
    if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::getuid() || !IsJournalName(entry.path()))
      continue;
    if (now - st.st_mtime >= kMonth) ::unlink(entry.path().c_str());
  }
}

}  // namespace

LeftJournal::LeftJournal(fs::path file, int fd, journal::JournalRead read, std::time_t last)
    : file_(std::move(file)), fd_(fd), read_(std::move(read)), last_(last) {}

LeftJournal::~LeftJournal() {
  if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so its destructor does not close the descriptor and drop the lock
// the new object relies on.
LeftJournal::LeftJournal(LeftJournal&& other) noexcept
    : file_(std::move(other.file_)),
      fd_(std::exchange(other.fd_, -1)),
      read_(std::move(other.read_)),
      last_(other.last_) {}

std::size_t LeftJournal::Changes() const { return journal::UnsavedChanges(read_.Records); }

fs::path LeftJournal::SetAside() {
  const fs::path aside = file_.parent_path() / "aside";
  MakeStateFolder(aside);
  std::tm local{};
  ::localtime_r(&last_, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  // The first name tried carries no number, the next ones end in -1, -2 and so on. Errors other
  // than a taken name throw at once; a taken name throws after 1001.
  for (int n = 0;; ++n) {
    fs::path target =
        aside / (std::string("journal-") + stamp + (n ? "-" + std::to_string(n) : std::string()) +
                 std::string(kSuffix));
    // link() refuses a name taken, where rename() would replace it.
    if (::link(file_.c_str(), target.c_str()) == 0) {
      ::unlink(file_.c_str());
      // Its month starts now, whenever it was last written.
      ::utimensat(AT_FDCWD, target.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
      // Done only once the new link exists, so a failed move loses no copies. file_ still names
      // the old place, whose folder and stem RemoveKept compares with.
      RemoveKept();
      return target;
    }
    if (errno != EEXIST || n > 1000) throw std::system_error(errno, std::generic_category());
  }
}

void LeftJournal::Remove() { ::unlink(file_.c_str()); }

void LeftJournal::RemoveKept() {
  for (const journal::Record& record : read_.Records) {
    if (record.Kind == journal::RecordKind::Snapshot) {
      // Its own snapshots lie beside it, named after it.
      const std::optional<journal::Step> step = journal::Decode(record);
      // The path comes from the journal's own bytes, so it is deleted only beside the journal. The
      // dash ends the stem: "journal-1" matches "journal-1-a" but not "journal-12-a".
      if (step && fs::path(step->File.Path).parent_path() == file_.parent_path() &&
          fs::path(step->File.Path).filename().string().starts_with(file_.stem().string() + "-"))
        ::unlink(step->File.Path.c_str());
      continue;
    }
    if (record.Kind != journal::RecordKind::Loaded && record.Kind != journal::RecordKind::Saved)
      continue;
    if (const std::optional<journal::Step> step = journal::Decode(record))
      for (const fs::path& copy : journal::KeptCopies(KeptFolder(), step->File))
        // Its own only: another program's journal may keep the same bytes.
        if (copy.filename().string().starts_with(file_.stem().string() + "-"))
          ::unlink(copy.c_str());
  }
}

std::optional<LeftJournal> FindLeftJournal(const fs::path& folder) {
  RemoveOldAside(folder / "aside");
  std::error_code error;
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
    return std::nullopt;
  struct Found {
    fs::path File;
    std::time_t Modified;
  };
  std::vector<Found> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (!IsJournalName(entry.path())) continue;
    struct stat file {};
    if (::lstat(entry.path().c_str(), &file) != 0 || !S_ISREG(file.st_mode)) continue;
    found.push_back({entry.path(), file.st_mtime});
  }
  std::sort(found.begin(), found.end(),
            [](const Found& a, const Found& b) { return a.Modified > b.Modified; });
  for (const Found& candidate : found) {
    const int fd = OpenOwnFile(candidate.File, O_RDONLY);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {  // its program still runs
      ::close(fd);
      continue;
    }
    try {
      // Read only after the lock is taken, so a running program that holds it cannot be appending
      // meanwhile.
      const std::string bytes = ReadAll(fd);
      // Cut before its header was whole: made, and nothing written yet.
      const bool unwritten =
          bytes.size() < journal::kHeaderBytes && journal::Header().starts_with(bytes);
      journal::JournalRead read = journal::ReadJournal(bytes);
      // From here left owns fd: the continue below closes it through the destructor, while the
      // return moves it to the caller.
      LeftJournal left(candidate.File, fd, std::move(read), candidate.Modified);
      // An empty file counts as unwritten too, being a prefix of the header. Other bytes that are
      // no journal, or one of another version, are returned even with no changes counted, so the
      // caller can tell why from Read().End.
      if (unwritten || (left.Read().End != journal::ReadEnd::NotJournal &&
                        left.Read().End != journal::ReadEnd::OtherVersion && left.Changes() == 0)) {
        left.Remove();
        continue;
      }
      return left;
    } catch (const std::system_error&) {
      ::close(fd);
    }
  }
  return std::nullopt;
}
