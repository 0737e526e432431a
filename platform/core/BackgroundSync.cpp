/*
 * Runs fdatasync on a worker thread, one at a time, and keeps the first error in an atomic for
 * Finish.
 */
#include "BackgroundSync.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

bool BackgroundSync::Start() {
  if (running_.load()) return false;
  // The previous worker has done its sync but is still joinable; assigning over it would call
  // std::terminate.
  if (thread_.joinable()) thread_.join();
  running_.store(true);
  try {
    thread_ = std::thread([this] {
      if (::fdatasync(fd_) != 0) {
        int none = 0;
        error_.compare_exchange_strong(none, errno);
      }
      running_.store(false);
    });
  } catch (const std::system_error&) {
    running_.store(false);
    return false;
  }
  return true;
}

int BackgroundSync::Finish() {
  if (thread_.joinable()) thread_.join();
  return error_.load();
}
