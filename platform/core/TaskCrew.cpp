/*
 * Hands out task numbers in order under one mutex; helpers and a caller in WaitFor take them
 * through RunNext, run them unlocked and record the outcome in done_ and failed_. Each finish,
 * each advance of front_ and a stop signal changed_, so that sleeping threads look again. Waiting
 * for tasks in rising order moves front_ along and so lets later ones start.
 */
#include "TaskCrew.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <utility>

TaskCrew::TaskCrew(std::size_t count, std::function<void(std::size_t)> run, unsigned helpers,
                   std::size_t ahead)
    : run_(std::move(run)),
      ahead_(std::max<std::size_t>(ahead, 1)),
      done_(count, 0),
      failed_(count) {
  const std::size_t wanted = std::min<std::size_t>(helpers, count);
  try {
    // A helper may take a task before this constructor ends, so done_ and failed_ must already
    // have their size.
    for (std::size_t i = 0; i < wanted; ++i) helpers_.emplace_back([this] { Help(); });
  } catch (const std::system_error&) {
    // No thread to be had: the caller does the rest of the work.
  }
}

TaskCrew::~TaskCrew() {
  Stop();
  for (std::thread& helper : helpers_) helper.join();
}

namespace {

// hardware_concurrency() counts the machine's cores even where taskset or a
// container's cpuset leaves fewer: threads beyond them only take turns.
unsigned MachineCores() {
  // Counts only when the whole text is a number from 1 to 4096; "8x" or "0" falls through to the
  // affinity mask.
  if (const char* set = std::getenv("LEDGER_CORES")) {
    char* end = nullptr;
    const unsigned long cores = std::strtoul(set, &end, 10);
    if (end != set && *end == '\0' && cores > 0 && cores <= 4096)
      return static_cast<unsigned>(cores);
  }
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (sched_getaffinity(0, sizeof mask, &mask) == 0) {
    const int allowed = CPU_COUNT(&mask);
    if (allowed > 0) return static_cast<unsigned>(allowed);
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? cores : 1;
}

// 0 means no override, hence the minimum of 1 in CoresSetTo.
std::atomic<unsigned> setCores{0};

}  // namespace

unsigned TaskCrew::CoreCount() {
  if (const unsigned cores = setCores.load(std::memory_order_relaxed)) return cores;
  static const unsigned machine = MachineCores();
  return machine;
}

TaskCrew::CoresSetTo::CoresSetTo(unsigned cores)
    : before_(setCores.exchange(std::max(cores, 1u))) {}

TaskCrew::CoresSetTo::~CoresSetTo() { setCores.store(before_); }

unsigned TaskCrew::OtherCores() { return CoreCount() - 1; }

bool TaskCrew::RunNext(std::unique_lock<std::mutex>& lock) {
  // With front_ at 3 and ahead_ at 8, tasks up to 10 may start.
  if (stop_ || next_ == done_.size() || next_ >= front_ + ahead_) return false;
  const std::size_t task = next_++;
  lock.unlock();
  std::exception_ptr failure;
  try {
    run_(task);
  } catch (...) {
    failure = std::current_exception();
  }
  lock.lock();
  failed_[task] = failure;
  done_[task] = 1;
  changed_.notify_all();
  return true;
}

void TaskCrew::Help() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_ && next_ < done_.size()) {
    if (!RunNext(lock)) changed_.wait(lock);
  }
}

void TaskCrew::WaitFor(std::size_t task, const std::function<void()>& waiting) {
  Wait(task, waiting, true);
}

void TaskCrew::WatchFor(std::size_t task, const std::function<void()>& waiting) {
  // With no helper to be had, the caller must do the work itself.
  Wait(task, waiting, helpers_.empty());
}

void TaskCrew::Wait(std::size_t task, const std::function<void()>& waiting, bool runs) {
  std::unique_lock<std::mutex> lock(mutex_);
  // A task not started before the stop would never be done; one already started is still waited
  // for.
  if (stop_ && task >= next_) throw std::logic_error("TaskCrew: waiting for a stopped task");
  if (task > front_) {
    front_ = task;
    changed_.notify_all();
  }
  while (!done_[task]) {
    if (runs && RunNext(lock)) continue;
    // The timeout lets `waiting` run even when no task finishes.
    changed_.wait_for(lock, std::chrono::milliseconds(5));
    if (done_[task]) break;
    if (waiting) {
      // Unlocked so that tasks can finish meanwhile and `waiting` may itself call Stop without
      // deadlock.
      lock.unlock();
      waiting();
      lock.lock();
    }
  }
  if (failed_[task]) std::rethrow_exception(failed_[task]);
}

void TaskCrew::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  stop_ = true;
  changed_.notify_all();
}

bool TaskCrew::Stopping() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stop_;
}
