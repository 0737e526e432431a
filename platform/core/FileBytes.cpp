#include "FileBytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "BackgroundSync.h"

namespace {

[[noreturn]] void Fail(int err) { throw std::system_error(err, std::generic_category()); }

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Bytes written that may still wait to be written back: the writer's waits
// keep its progress near the disk's, so that a stop still means something
// on a slow disk, while the syncs beside, which hold up writing back a
// little, rarely make it wait on a fast one.
constexpr std::uint64_t kWriteBackBytes = std::uint64_t{64} << 20;
// Bytes whose writing back starts at once: large enough for large requests
// to the disk.
constexpr std::uint64_t kStartBytes = std::uint64_t{4} << 20;
// Bytes written before a sync beside starts, when none is under way: a few
// dozen syncs for a file of hundreds of megabytes.
constexpr std::uint64_t kSyncBytes = std::uint64_t{32} << 20;

// Bytes of the target's name that the temporary name keeps, so that a file
// left by a crash shows what it was for. With the dot and the random part it
// stays far below the 255 bytes a name may have, however long the target's.
constexpr std::size_t kNameKept = 32;

// ".<start of the name>.XXXXXX", cut between UTF-8 characters.
std::string TemporaryName(const std::string& name) {
  std::size_t kept = std::min(name.size(), kNameKept);
  while (kept > 0 && kept < name.size() && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80)
    --kept;
  std::string temporary = ".";
  temporary.append(name, 0, kept);
  temporary += ".XXXXXX";
  return temporary;
}

// Runs a call that may block for long (a sync flushes the disk's own cache,
// however little is left to write) on a thread of its own when there is
// someone waiting, who is called every few milliseconds until it is done.
int Waiting(const std::function<int()>& call, const std::function<void()>& waiting) {
  if (!waiting) return call();
  std::promise<int> result;
  std::future<int> done = result.get_future();
  std::thread worker([&] { result.set_value(call()); });
  try {
    while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) waiting();
  } catch (...) {
    worker.join();
    throw;
  }
  worker.join();
  return done.get();
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

std::string ReadFileBytes(const std::filesystem::path& file) {
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) Fail(errno);
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) Fail(errno);
  if (S_ISDIR(info.st_mode)) Fail(EISDIR);
  // Read straight into the result; the size is only a first guess, since
  // the file may grow, and pipes have none.
  std::string bytes(
      S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) + 1 : std::size_t{1} << 16,
      '\0');
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t n = ::read(fd.Get(), bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

FileView::FileView(const std::filesystem::path& file) {
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) Fail(errno);
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) Fail(errno);
  if (S_ISDIR(info.st_mode)) Fail(EISDIR);
  if (S_ISREG(info.st_mode) && info.st_size > 0) {
    void* map = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE,
                       fd.Get(), 0);
    if (map != MAP_FAILED) {
      map_ = map;
      mapped_ = static_cast<std::size_t>(info.st_size);
      ::madvise(map_, mapped_, MADV_SEQUENTIAL);
      bytes_ = std::string_view(static_cast<const char*>(map_), mapped_);
      return;
    }
  }
  copy_ = ReadFileBytes(file);
  bytes_ = copy_;
}

FileView::~FileView() {
  if (map_) ::munmap(map_, mapped_);
}

FileReplacer::FileReplacer(const std::filesystem::path& file) : file_(file) {
  struct stat existing {};
  const bool exists = ::stat(file.c_str(), &existing) == 0;
  if (exists) {
    if (S_ISDIR(existing.st_mode)) Fail(EISDIR);
    if (::access(file.c_str(), W_OK) != 0) Fail(errno);
  } else if (errno != ENOENT) {
    Fail(errno);
  }
  // mkstemp makes the file private; the result gets the permissions a new
  // file would get, or the old file's.
  mode_ = exists ? (existing.st_mode & 07777) : (0666 & ~CurrentUmask());
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  const std::string pattern = (folder / TemporaryName(file.filename().string())).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkstemp(name.data());
  if (fd_ < 0) Fail(errno);
  temporary_ = name.data();
  sync_ = std::make_unique<BackgroundSync>(fd_);
}

FileReplacer::~FileReplacer() {
  sync_.reset();  // before the descriptor it syncs is closed
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void FileReplacer::Write(std::string_view bytes) {
  WriteAll(fd_, bytes);
  written_ += bytes.size();
  // Writing back to disk starts as soon as a piece is written, and the
  // writer waits for what lies more than a few mebibytes behind: the disk
  // stays busy, the wait is spread over the writes, between which the
  // caller reports progress, and the final sync finds little left. A file
  // system without it leaves everything to the sync.
  if (written_ - started_ < kStartBytes) return;
  ::sync_file_range(fd_, static_cast<off_t>(started_), static_cast<off_t>(written_ - started_),
                    SYNC_FILE_RANGE_WRITE);
  started_ = written_;
  if (written_ - synced_ >= kSyncBytes && sync_->Start()) synced_ = written_;
  if (written_ - waited_ > kWriteBackBytes) {
    const std::uint64_t upTo = written_ - kWriteBackBytes;
    ::sync_file_range(fd_, static_cast<off_t>(waited_), static_cast<off_t>(upTo - waited_),
                      SYNC_FILE_RANGE_WAIT_BEFORE);
    waited_ = upTo;
  }
}

void FileReplacer::Commit(const std::function<void()>& waiting) {
  if (::fchmod(fd_, static_cast<mode_t>(mode_)) != 0) Fail(errno);
  // A sync beside that failed may have been the only one told of it.
  const auto finish = [this] {
    if (const int err = sync_->Finish()) return err;
    return ::fsync(fd_) != 0 ? errno : 0;
  };
  if (const int err = Waiting(finish, waiting)) Fail(err);
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) Fail(errno);
  if (::rename(temporary_.c_str(), file_.c_str()) != 0) Fail(errno);
  temporary_.clear();
  // The rename itself on disk; a failure here loses nothing already written.
  const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : ".";
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) Waiting([fd = dir.Get()] { return ::fsync(fd); }, waiting);
}

void WriteFileReplacing(const std::filesystem::path& file, std::string_view bytes) {
  FileReplacer out(file);
  out.Write(bytes);
  out.Commit();
}
