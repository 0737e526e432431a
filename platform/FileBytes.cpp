/*
 * Reads whole files and replaces them through a temporary file. The write path runs in a fixed
 * order: check the target, fill the temporary file, set its mode, sync, close, rename, then sync
 * the folder. Failures up to the rename are thrown as system_error after the temporary file is
 * unlinked.
 */
#include "FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// The number is passed by value, so a close during unwinding may change errno without altering the
// error thrown.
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
  // Gives up ownership: the destructor then finds -1 and closes nothing.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// write may take fewer bytes than asked, so the rest is offered again; a call interrupted by a
// signal is repeated.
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

// The mask can be read just by setting it, so it is put back at once. With 022, a new file gets
// 0666 & ~022 = 0644.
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
  std::string bytes;
  // The size is a hint for the allocation; the loop below reads until read returns 0, whatever the
  // size said.
  if (S_ISREG(info.st_mode)) bytes.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  return bytes;
}

void WriteFileReplacing(const std::filesystem::path& file, std::string_view bytes) {
  struct stat existing {};
  const bool exists = ::stat(file.c_str(), &existing) == 0;
  if (exists) {
    if (S_ISDIR(existing.st_mode)) Fail(EISDIR);
    if (::access(file.c_str(), W_OK) != 0) Fail(errno);
  } else if (errno != ENOENT) {
    Fail(errno);
  }
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  // For a.txt the pattern is .a.txt.XXXXXX in the same folder, since rename cannot cross file
  // systems.
  std::string hidden = ".";
  hidden += file.filename().string();
  hidden += ".XXXXXX";
  const std::string pattern = (folder / hidden).string();
  // mkstemp writes the chosen name over the X's, so it needs a writable buffer ending in NUL.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  Descriptor fd(::mkstemp(name.data()));
  if (fd.Get() < 0) Fail(errno);
  const std::filesystem::path temporary(name.data());
  try {
    WriteAll(fd.Get(), bytes);
    // mkstemp makes the file private; the result gets the permissions a new
    // file would get, or the old file's.
    const mode_t mode = exists ? (existing.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (::fchmod(fd.Get(), mode) != 0) Fail(errno);
    if (::fsync(fd.Get()) != 0) Fail(errno);
    // Released before closing, so the catch path cannot close the same number twice. close can
    // still report a write error, hence the check before the rename.
    if (::close(fd.Release()) != 0) Fail(errno);
    if (::rename(temporary.c_str(), file.c_str()) != 0) Fail(errno);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  // The rename itself on disk; a failure here loses nothing already written.
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
}
