#pragma once
// Syncs a file's written data on a thread of its own while its writer goes
// on writing. On a virtual machine the host writes a guest's data to its
// disk only at a sync: left to the last one, that is a wait of the whole
// file's length after the work is done; synced along the way, it runs
// beside the work.
#include <atomic>
#include <thread>

class BackgroundSync {
 public:
  explicit BackgroundSync(int fd) : fd_(fd) {}
  // Waits for a sync under way; the descriptor must stay open until then.
  ~BackgroundSync() { Finish(); }
  BackgroundSync(const BackgroundSync&) = delete;
  BackgroundSync& operator=(const BackgroundSync&) = delete;

  // Starts a sync of what is written so far; false, and nothing started,
  // while one is under way or when no thread is to be had.
  bool Start();
  // Waits for a sync under way. Returns the first error a sync met (an
  // errno, 0 for none): the kernel reports a failed write back to one sync
  // only, so a later one may not tell it again.
  int Finish();

 private:
  const int fd_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<int> error_{0};
};
