#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "TaskCrew.h"

namespace {

// Waited for in order, every task runs once and its result is there; the
// caller's thread runs tasks itself while waiting, or only watches.
TEST(TaskCrew, RunsEveryTaskOnceWhetherTheCallerHelpsOrWatches) {
  for (const bool watch : {false, true}) {
    SCOPED_TRACE(watch ? "watching" : "helping");
    constexpr std::size_t kTasks = 50;
    std::vector<std::atomic<int>> runs(kTasks);
    TaskCrew crew(
        kTasks, [&](std::size_t k) { runs[k].fetch_add(1); }, 2, 4);
    for (std::size_t k = 0; k < kTasks; ++k) {
      if (watch)
        crew.WatchFor(k, {});
      else
        crew.WaitFor(k, {});
      EXPECT_EQ(runs[k].load(), 1) << "task " << k;
    }
  }
}

// A caller that only watches keeps being called while a long task runs on
// a helper, and what the task threw comes out where it is waited for.
TEST(TaskCrew, WatchingCallerIsCalledThroughoutAndGetsTheFailure) {
  std::atomic<bool> release{false};
  TaskCrew crew(
      2,
      [&](std::size_t k) {
        if (k == 1) throw std::runtime_error("task 1");
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      },
      2, 2);
  int calls = 0;
  crew.WatchFor(0, [&] {
    if (++calls == 5) release = true;
  });
  EXPECT_GE(calls, 5);
  EXPECT_THROW(crew.WatchFor(1, {}), std::runtime_error);
}

// With the helpers left to the crew, a single task starts no thread: the
// caller runs it, even when it waits a while before asking.
TEST(TaskCrew, SingleTaskRunsOnTheCaller) {
  std::thread::id ranOn;
  TaskCrew crew(1, [&](std::size_t) { ranOn = std::this_thread::get_id(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  crew.WaitFor(0, {});
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// The count set for a test holds while its object lives, and the machine's
// comes back after it.
TEST(TaskCrew, CoreCountCanBeSetForATest) {
  const unsigned machine = TaskCrew::CoreCount();
  EXPECT_GE(machine, 1u);
  {
    TaskCrew::CoresSetTo one(1);
    EXPECT_EQ(TaskCrew::CoreCount(), 1u);
    EXPECT_EQ(TaskCrew::HelpersFor(10), 0u);
    {
      TaskCrew::CoresSetTo many(machine + 3);
      EXPECT_EQ(TaskCrew::CoreCount(), machine + 3);
    }
    EXPECT_EQ(TaskCrew::CoreCount(), 1u);
  }
  EXPECT_EQ(TaskCrew::CoreCount(), machine);
}

}  // namespace
