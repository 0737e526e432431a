/*
 * Puts a read() of its own in front of the C library's. The constructor stores a file's device and
 * inode in one process-wide slot, read() compares each descriptor with it through fstat, and the
 * destructor empties it. With the slot empty, reads go straight to the kernel.
 */
#include "ReadFaults.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <utility>

namespace {

struct Armed {
  dev_t device = 0;
  ino_t inode = 0;
  int nth = 0;
  int reads = 0;
  std::function<int()> before;
};

std::atomic<Armed*> armed{nullptr};

}  // namespace

// Everything in the process that calls read() through the C library's entry
// point comes here; the system call itself is made directly.
extern "C" ssize_t read(int fd, void* buffer, size_t count) {
  if (Armed* a = armed.load()) {
    struct stat info;
    if (::fstat(fd, &info) == 0 && info.st_dev == a->device && info.st_ino == a->inode) {
      // Counts before comparing: with nth 2, the reads that see 0 and 1 pass, and the one that
      // sees 2 runs the hook, once.
      if (a->reads++ == a->nth && a->before) {
        if (const int err = a->before()) {
          errno = err;
          return -1;
        }
      }
    }
  }
  // Calling read() here would re-enter this function.
  return ::syscall(SYS_read, fd, buffer, count);
}

ReadFaults::ReadFaults(const std::filesystem::path& file, int nth, std::function<int()> before) {
  struct stat info;
  if (::stat(file.c_str(), &info) != 0) throw std::runtime_error("no file " + file.string());
  auto* a = new Armed;
  a->device = info.st_dev;
  a->inode = info.st_ino;
  a->nth = nth;
  a->before = std::move(before);
  delete armed.exchange(a);
}

ReadFaults::~ReadFaults() { delete armed.exchange(nullptr); }

int ReadFaults::Reads() const {
  const Armed* a = armed.load();
  return a ? a->reads : 0;
}
