#include "SharedWork.h"

#include <algorithm>

#include "Progress.h"
#include "TaskCrew.h"

void RunShares(int shares, SharedWork& shared, Progress* progress,
               const std::function<void(int share)>& work) {
  const auto count = static_cast<std::size_t>(shares);
  // A share that fails stops the others at once; the first failure waited
  // for is the one thrown.
  TaskCrew crew(
      count,
      [&](std::size_t share) {
        try {
          work(static_cast<int>(share));
        } catch (...) {
          shared.Stop = true;
          throw;
        }
      },
      static_cast<unsigned>(shares), count);
  const auto report = [&] {
    if (progress)
      ReportProgress(progress, shared.Done.load(std::memory_order_relaxed), shared.Total);
  };
  try {
    for (std::size_t share = 0; share < count; ++share) crew.WatchFor(share, report);
  } catch (...) {
    // A stop or a failure: the shares still running end first.
    shared.Stop = true;
    throw;
  }
}

int SharesFor(std::int64_t n, std::int64_t least) {
  const std::int64_t most = std::max<std::int64_t>(1, n / std::max<std::int64_t>(least, 1));
  return static_cast<int>(std::min<std::int64_t>(TaskCrew::CoreCount(), most));
}
