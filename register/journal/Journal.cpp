#include "Journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>

#include "History.h"
#include "JournalSteps.h"
#include "MessageBox.h"
#include "StateFolder.h"

using journal::RecordKind;

namespace {

std::string JournalName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return std::string("journal-") + stamp + "-" + std::to_string(::getpid()) + ".ledgerow-journal";
}

std::string ErrorText(int error) { return std::strerror(error); }

}  // namespace

Journal::Journal(std::filesystem::path folder) : folder_(std::move(folder)) {}

Journal::~Journal() { End(); }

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

void Journal::Done(const HistoryStep& step) {
  if (failed_) return;
  journal::StepRecorder recorder;
  step.Describe(recorder);
  if (!recorder.Known()) return Fail("шаг «" + step.Name() + "» не описан");
  Append(recorder.Kind(), recorder.Payload());
}

void Journal::Undone() { Append(RecordKind::Undo, {}); }
void Journal::Redone() { Append(RecordKind::Redo, {}); }

void Journal::Saved(const std::filesystem::path& file, bool whole) {
  if (failed_ || fd_ < 0) return;  // nothing to recover before the first step
  journal::Step step;
  step.Kind = RecordKind::Saved;
  step.Whole = whole;
  if (std::optional<journal::FileIdentity> identity = journal::IdentifyFile(file))
    step.File = std::move(*identity);
  else
    step.Whole = false;
  Append(RecordKind::Saved, journal::EncodePayload(step));
}

void Journal::Recovered(const std::vector<journal::Record>& records) {
  pending_.clear();
  for (const journal::Record& record : records)
    pending_ += journal::Frame(record.Kind, record.Payload);
  Append(RecordKind::Restart, {});
}

void Journal::Append(RecordKind kind, std::string_view payload) {
  if (failed_) return;
  try {
    if (fd_ < 0) Open();
    Write(journal::Frame(kind, payload));
    if (::fdatasync(fd_) != 0) throw std::system_error(errno, std::generic_category());
  } catch (const std::system_error& error) {
    Fail(ErrorText(error.code().value()));
  } catch (const std::bad_alloc&) {
    Fail(ErrorText(ENOMEM));
  }
}

void Journal::Open() {
  MakeStateFolder(folder_);
  std::filesystem::path file = folder_ / JournalName();
  const int fd = ::open(file.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw std::system_error(errno, std::generic_category());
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
    bytes_ += static_cast<std::uint64_t>(n);
  }
}

void Journal::Fail(const std::string& reason) {
  if (failed_) return;
  failed_ = true;
  ShowMessageBox("Изменения не сохраняются для восстановления: " + reason, MessageKind::Warning);
}

void Journal::End() {
  if (fd_ >= 0) {
    ::unlink(file_.c_str());
    ::close(fd_);
    fd_ = -1;
  }
  file_.clear();
  pending_.clear();
  bytes_ = 0;
}
