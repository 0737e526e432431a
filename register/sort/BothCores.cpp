/*
 * Runs a job's shares on one thread each, while the calling thread reports progress about every 2
 * ms, or just waits when there is no progress to report. The first exception a share throws sets
 * Stop and is rethrown once all have ended; Stop ends only work that looks at it.
 */
#include "BothCores.h"

#include <chrono>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "Progress.h"

int CoreCount() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

void RunShares(int shares, SharedWork& shared, Progress* progress,
               const std::function<void(int share)>& work) {
  std::atomic<int> running{shares};
  std::exception_ptr failure;
  std::mutex failureLock;
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(shares));
  // Destroying a std::thread not yet joined ends the program, so the started ones are joined
  // before an exception leaves.
  const auto stopAll = [&] {
    shared.Stop = true;
    for (std::thread& t : threads) t.join();
  };
  try {
    for (int share = 0; share < shares; ++share) {
      threads.emplace_back([&, share] {
        try {
          work(share);
        } catch (...) {
          std::lock_guard<std::mutex> lock(failureLock);
          if (!failure) failure = std::current_exception();
          shared.Stop = true;
        }
        running.fetch_sub(1);
      });
    }
    while (progress && running.load() > 0) {
      ReportProgress(progress, shared.Done.load(std::memory_order_relaxed), shared.Total);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  } catch (...) {
    // A thread that could not start, or a stop: the shares end first.
    stopAll();
    throw;
  }
  for (std::thread& t : threads) t.join();
  if (failure) std::rethrow_exception(failure);
}
