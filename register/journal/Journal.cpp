/*
 * Appends changes of the register as framed records to a journal file and flushes each before
 * going on, so that the steps can be replayed if the program stops short. Created and Recovered
 * gather frames in pending_, and the first Append opens the file and writes them ahead of its own
 * record. After a failure Append writes nothing more. Snapshot saves the whole register beside the
 * journal, and once enough steps follow it Compact drops the records before it. End, also run by
 * the destructor, removes the journal and the copies in kept_.
 */
#include "Journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>

#include "AnyRegisterFile.h"
#include "History.h"
#include "JournalSteps.h"
#include "MessageBox.h"
#include "Progress.h"
#include "StateFolder.h"

using journal::RecordKind;

namespace {

// The steps the window's history keeps at most (History's limit): no undo
// goes back further.
constexpr std::size_t kHistorySteps = 100;

}  // namespace

namespace {

std::string JournalName(int n) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // Windows of one process in one second: numbered after the first.
  return std::string("journal-") + stamp + "-" + std::to_string(::getpid()) +
         (n ? "-" + std::to_string(n) : std::string()) + ".ledgerow-journal";
}

std::string ErrorText(int error) { return std::strerror(error); }

}  // namespace

Journal::Journal(std::filesystem::path folder) : folder_(std::move(folder)) {}

Journal::~Journal() { End(); }

// With no file open the frame only waits in pending_, replacing an earlier one, so a register that
// is created and never changed leaves nothing on disk.
void Journal::Created(std::int32_t size) {
  journal::Step step;
  step.Kind = RecordKind::Created;
  step.Size = size;
  const std::string payload = journal::EncodePayload(step);
  if (fd_ < 0)
    pending_ = journal::Frame(RecordKind::Created, payload);
  else
    Append(RecordKind::Created, payload);
}

// The step describes itself to the recorder. One that cannot be described ends the journaling,
// since a replay with a step missing would apply the later ones to the wrong register.
void Journal::Done(const HistoryStep& step) {
  if (failed_) return;
  journal::StepRecorder recorder;
  step.Describe(recorder);
  if (!recorder.Known()) return Fail("шаг «" + step.Name() + "» не описан");
  Append(recorder.Kind(), recorder.Payload());
  if (recorder.Kind() == RecordKind::Loaded && !failed_) Keep(recorder.Payload());
}

// Must run after Append, which sets file_ when it opens the journal: the copy is made under its
// stem. The same link may come back for a file seen before, and kept_ takes it once.
void Journal::Keep(const std::string& payload) {
  const std::optional<journal::Step> step =
      journal::Decode(journal::Record{RecordKind::Loaded, payload});
  if (!step) return;
  std::filesystem::path link =
      journal::KeepFile(folder_ / "files", file_.stem().string(), step->File);
  if (!link.empty() && std::find(kept_.begin(), kept_.end(), link) == kept_.end())
    kept_.push_back(std::move(link));
}

void Journal::Undone() { Append(RecordKind::Undo, {}); }
void Journal::Redone() { Append(RecordKind::Redo, {}); }

void Journal::Saved(const std::filesystem::path& file, bool whole) {
  if (failed_ || fd_ < 0) return;  // nothing to recover before the first step
  journal::Step step;
  step.Kind = RecordKind::Saved;
  step.Whole = whole;
  // A file that cannot be identified is recorded as not whole, whatever the caller said, and no
  // copy of it is kept.
  if (std::optional<journal::FileIdentity> identity = journal::IdentifyFile(file))
    step.File = std::move(*identity);
  else
    step.Whole = false;
  const std::string payload = journal::EncodePayload(step);
  Append(RecordKind::Saved, payload);
  if (step.Whole && !failed_) {
    journal::Step loaded;
    loaded.Kind = RecordKind::Loaded;
    loaded.File = step.File;
    Keep(journal::EncodePayload(loaded));
  }
}

void Journal::Recovered(const std::vector<journal::Record>& records) {
  pending_.clear();
  for (const journal::Record& record : records) {
    pending_ += journal::Frame(record.Kind, record.Payload);
    // The copies of the files the records start from, and the snapshots,
    // are this journal's now.
    if (record.Kind == RecordKind::Snapshot) {
      if (const std::optional<journal::Step> step = journal::Decode(record))
        kept_.emplace_back(step->File.Path);
      continue;
    }
    if (record.Kind != RecordKind::Loaded && record.Kind != RecordKind::Saved) continue;
    if (const std::optional<journal::Step> step = journal::Decode(record))
      for (std::filesystem::path& copy : journal::KeptCopies(folder_ / "files", step->File))
        kept_.push_back(std::move(copy));
  }
  // Opens the new journal, which puts the gathered records on disk ahead of this one. It needs no
  // file to be open yet, as pending_ is written in Open alone.
  Append(RecordKind::Restart, {});
}

bool Journal::WantsSnapshot() const { return fd_ >= 0 && !failed_ && bytes_ >= nextSnapshot_; }

void Journal::Snapshot(const BanksStorage& banks, Progress* progress) {
  if (fd_ < 0 || failed_) return;
  // Set before the attempt, so that a cancelled one is not wanted again at once: with 1000 bytes
  // written and a limit of 400, the next is due at 1400.
  nextSnapshot_ = bytes_ + snapshotLimit_;
  const std::filesystem::path file =
      folder_ / (file_.stem().string() + "-snapshot-" + std::to_string(++snapshots_) + ".csv");
  try {
    // Made 0600 first: the save keeps a file's permissions.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 || ::fchmod(fd, 0600) != 0) {
      const int error = errno;
      if (fd >= 0) ::close(fd);
      throw std::system_error(error, std::generic_category());
    }
    ::close(fd);
    // Listed before the save, so End removes the file even when an exception not caught below
    // leaves it behind.
    kept_.push_back(file);
    SaveAnyRegister(banks, file, RegisterFormat::Csv, progress);
    journal::Step step;
    step.Kind = RecordKind::Snapshot;
    if (std::optional<journal::FileIdentity> identity = journal::IdentifyFile(file))
      step.File = std::move(*identity);
    else
      throw std::system_error(EIO, std::generic_category());
    // Comes last, once the file is complete and identified, so the journal does not name a
    // half-made snapshot.
    Append(RecordKind::Snapshot, journal::EncodePayload(step));
  } catch (const Cancelled&) {
    ::unlink(file.c_str());
    throw;
  } catch (const std::system_error& error) {
    ::unlink(file.c_str());
    Fail(error.code().message());
  }
}

void Journal::Append(RecordKind kind, std::string_view payload) {
  if (failed_) return;
  try {
    if (fd_ < 0) Open();
    // Taken after Open, which itself writes the header and the pending records, so this is where
    // the new record starts.
    const std::uint64_t at = bytes_;
    Write(journal::Frame(kind, payload));
    if (::fdatasync(fd_) != 0) throw std::system_error(errno, std::generic_category());
    if (kind == RecordKind::Snapshot) {
      snapshotAt_ = at;
      sinceSnapshot_ = Reach{};
    } else if (sinceSnapshot_ && kind != RecordKind::Saved) {
      // The history's depth from the snapshot on: once no undo recorded
      // went back past it and the history's whole reach lies after it, the
      // records before it serve nothing.
      Reach& reach = *sinceSnapshot_;
      // Undo counts down and the other kinds up, with Saved left out. A hundred steps after the
      // snapshot give Depth 100 and Least 0, and Compact runs; an undo straight after it gives
      // Least -1, which rules compaction out until a new snapshot.
      reach.Depth += kind == RecordKind::Undo ? -1 : 1;
      reach.Least = std::min(reach.Least, reach.Depth);
      if (reach.Least >= 0 && reach.Depth >= static_cast<std::int64_t>(kHistorySteps)) Compact();
    }
  } catch (const std::system_error& error) {
    // A failed write may leave a frame cut short; Fail keeps later records from following it.
    Fail(ErrorText(error.code().value()));
  } catch (const std::bad_alloc&) {
    Fail(ErrorText(ENOMEM));
  }
}

// Builds the shorter journal beside the old one and renames it over. The members change only after
// the rename, so a failure before it leaves the old file in use.
void Journal::Compact() {
  const std::filesystem::path fresh = file_.string() + ".new";
  int fd = -1;
  try {
    // With 5000 bytes written and the snapshot's record at 4200, the last 800 are kept.
    std::string tail(bytes_ - snapshotAt_, '\0');
    for (std::size_t done = 0; done < tail.size();) {
      const ssize_t n = ::pread(fd_, tail.data() + done, tail.size() - done,
                                static_cast<off_t>(snapshotAt_ + done));
      if (n < 0 && errno == EINTR) continue;
      // Reading 0 bytes means that the file is shorter than bytes_ says, which counts as an error.
      if (n <= 0) throw std::system_error(n < 0 ? errno : EIO, std::generic_category());
      done += static_cast<std::size_t>(n);
    }
    fd = ::open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 || ::fchmod(fd, 0600) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
      throw std::system_error(errno, std::generic_category());
    const std::string bytes = journal::Header() + tail;
    for (std::string_view left = bytes; !left.empty();) {
      const ssize_t n = ::write(fd, left.data(), left.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw std::system_error(errno, std::generic_category());
      left.remove_prefix(static_cast<std::size_t>(n));
    }
    // On disk whole before it takes the journal's name, locked already.
    if (::fdatasync(fd) != 0 || ::rename(fresh.c_str(), file_.c_str()) != 0)
      throw std::system_error(errno, std::generic_category());
    if (const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    ::close(fd_);
    fd_ = fd;
    bytes_ = bytes.size();
    snapshotAt_ = journal::kHeaderBytes;
    sinceSnapshot_.reset();
  } catch (const std::exception&) {
    if (fd >= 0) {
      ::close(fd);
      ::unlink(fresh.c_str());
    }
    // The whole journal stays: it only takes longer to replay.
    sinceSnapshot_.reset();
  }
}

void Journal::Open() {
  MakeStateFolder(folder_);
  std::filesystem::path file;
  int fd = -1;
  for (int n = 0; fd < 0; ++n) {
    file = folder_ / JournalName(n);
    // O_EXCL refuses a name already taken, and the next number is tried. Read access is for
    // Compact, which reads the tail back.
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && (errno != EEXIST || n > 1000))
      throw std::system_error(errno, std::generic_category());
  }
  // Stored before the steps that may throw, so End can still close and remove the file.
  fd_ = fd;
  file_ = std::move(file);
  // 0600 whatever the umask; the lock tells a later start that this
  // program still runs.
  if (::fchmod(fd_, 0600) != 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0)
    throw std::system_error(errno, std::generic_category());
  Write(journal::Header() + std::exchange(pending_, {}));
  // The file's name on disk too, before anything counts on it.
  if (::fdatasync(fd_) != 0) throw std::system_error(errno, std::generic_category());
  if (const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

void Journal::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category());
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    // Counts what was really written, partial writes included, so bytes_ stays the offset of the
    // next record.
    bytes_ += static_cast<std::uint64_t>(n);
  }
}

void Journal::Fail(const std::string& reason) {
  if (failed_) return;
  failed_ = true;
  ShowMessageBox("Изменения не сохраняются для восстановления: " + reason, MessageKind::Warning);
}

void Journal::End() {
  // The name goes before closing releases the lock, so another start does not find this journal
  // unlocked.
  if (fd_ >= 0) {
    ::unlink(file_.c_str());
    ::close(fd_);
    fd_ = -1;
  }
  for (const std::filesystem::path& copy : kept_) ::unlink(copy.c_str());
  kept_.clear();
  nextSnapshot_ = snapshotLimit_;
  sinceSnapshot_.reset();
  file_.clear();
  pending_.clear();
  bytes_ = 0;
}
