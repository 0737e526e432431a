/*
 * Builds the path of the state folder, creates it closed to other users, and opens files in it.
 * Failures in making the folder throw with the path; a refused file gives -1.
 */
#include "StateFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(int error, const fs::path& path) {
  throw std::system_error(error, std::generic_category(), path.string());
}

}  // namespace

fs::path StateFolder(std::string_view programId) {
  fs::path base;
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/') {
    base = state;
  } else {
    // With HOME unset or relative the base becomes /.local/state.
    const char* home = std::getenv("HOME");
    base = fs::path(home && home[0] == '/' ? home : "/") / ".local" / "state";
  }
  return base / std::string(programId);
}

void MakeStateFolder(const fs::path& folder) {
  fs::path at;
  for (const fs::path& part : folder) {
    at /= part;
    if (::mkdir(at.c_str(), 0700) == 0) {
      // mkdir's mode is cut by the umask, so it is set again; otherwise umask 0777 would leave a
      // folder in which the next part could not be made.
      if (::chmod(at.c_str(), 0700) != 0) Fail(errno, at);
    } else if (errno != EEXIST) {
      Fail(errno, at);
    }
  }
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) Fail(errno, folder);
  if (S_ISLNK(st.st_mode)) Fail(ELOOP, folder);
  if (!S_ISDIR(st.st_mode)) Fail(ENOTDIR, folder);
  if (st.st_uid != ::getuid()) Fail(EPERM, folder);
  // An existing 0755 folder gives 055 here and is narrowed; its parents keep their modes.
  if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) Fail(errno, folder);
}

int OpenOwnFile(const fs::path& file, int flags) {
  const int fd = ::open(file.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  // Checked on the open descriptor, so swapping the name afterwards changes nothing.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
    ::close(fd);
    errno = EPERM;
    return -1;
  }
  // Back to blocking: O_NONBLOCK only kept a FIFO from holding the open.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}
