#pragma once
// Work split into shares that run on every core (TaskCrew) while the
// calling thread goes on reporting progress, so that a window stays live.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

class Progress;

// The shared state of one piece of parallel work: how far it has come and
// whether to give up.
struct SharedWork {
  std::atomic<std::int64_t> Done{0};
  std::int64_t Total = 0;
  std::atomic<bool> Stop{false};

  void Add(std::int64_t steps) { Done.fetch_add(steps, std::memory_order_relaxed); }
  bool Stopped() const { return Stop.load(std::memory_order_relaxed); }
};

// Shares for work of n steps: one per core, none with fewer than `least`
// steps (at least one share).
int SharesFor(std::int64_t n, std::int64_t least);

// step(start, stop) for the blocks of `block` steps of [first, last), each
// counted done in `work`, until the work is told to stop.
template <class Step>
void InSharedBlocks(std::int64_t first, std::int64_t last, std::int64_t block, SharedWork& work,
                    Step&& step) {
  for (std::int64_t start = first; start < last && !work.Stopped(); start += block) {
    const std::int64_t stop = std::min(last, start + block);
    step(start, stop);
    work.Add(stop - start);
  }
}

// The steps [first, second) of `share` of `shares` over n steps.
inline std::pair<std::int64_t, std::int64_t> ShareOf(std::int64_t n, int share, int shares) {
  return {n * share / shares, n * (share + 1) / shares};
}

// Runs work(share) for shares 0 .. shares - 1, each on a thread of its own, and
// meanwhile reports shared.Done of shared.Total to `progress` every few
// milliseconds. When the progress says to stop, sets shared.Stop, waits for
// the shares, which return early on seeing it, and throws Cancelled. An
// exception from a share is thrown here once all shares have ended.
void RunShares(int shares, SharedWork& shared, Progress* progress,
               const std::function<void(int share)>& work);
