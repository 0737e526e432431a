#pragma once
// Numbered tasks run on every core: helper threads take them in order, and
// the calling thread takes its share while it waits for a result, so that
// it can use the results in order as they come and stay the one thread that
// reports progress. No task starts more than a few ahead of the one waited
// for, so that results waiting to be used stay few. Tasks too long for the
// caller to be away from its reports are only watched (WatchFor).
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class TaskCrew {
 public:
  // `run(task)` is called once for each task from 0 to count - 1, on any of
  // the threads; at most `helpers` threads beside the caller's and one a
  // task, and no task `ahead` or more past the one waited for.
  TaskCrew(std::size_t count, std::function<void(std::size_t)> run, unsigned helpers,
           std::size_t ahead = 8);
  // The same with HelpersFor(count) helpers.
  TaskCrew(std::size_t count, std::function<void(std::size_t)> run)
      : TaskCrew(count, std::move(run), HelpersFor(count)) {}
  // Stops the tasks not yet started and waits for those running.
  ~TaskCrew();
  TaskCrew(const TaskCrew&) = delete;
  TaskCrew& operator=(const TaskCrew&) = delete;

  // The cores this process may run on (at least 1): the machine's, fewer
  // under taskset, or LEDGER_CORES when set to a number (read once); and one
  // helper per core beside the caller's.
  static unsigned CoreCount();
  static unsigned OtherCores();
  // Helpers for `count` tasks that the caller waits for: none for a single
  // task, which the caller takes itself rather than start a thread for it.
  static unsigned HelpersFor(std::size_t count) { return count > 1 ? OtherCores() : 0; }

  // While one lives, CoreCount() is `cores`: tests show that results do not
  // depend on it. Not for use while work runs on other threads.
  class CoresSetTo {
   public:
    explicit CoresSetTo(unsigned cores);
    ~CoresSetTo();
    CoresSetTo(const CoresSetTo&) = delete;
    CoresSetTo& operator=(const CoresSetTo&) = delete;

   private:
    unsigned before_;
  };

  // Returns when `task` is done, running tasks here meanwhile and calling
  // `waiting` every few milliseconds while only helpers work. What the task
  // threw is thrown here; so is what `waiting` throws.
  void WaitFor(std::size_t task, const std::function<void()>& waiting);
  // The same, the caller running no task while a helper can: it calls
  // `waiting` every few milliseconds throughout.
  void WatchFor(std::size_t task, const std::function<void()>& waiting);
  // Tasks not yet started will not run.
  void Stop();
  // Whether a running task should give up: its result will not be used.
  bool Stopping() const;

 private:
  // Runs the next task when one may start; false when none may.
  bool RunNext(std::unique_lock<std::mutex>& lock);
  void Wait(std::size_t task, const std::function<void()>& waiting, bool runs);
  void Help();

  const std::function<void(std::size_t)> run_;
  const std::size_t ahead_;
  std::vector<char> done_;
  std::vector<std::exception_ptr> failed_;
  std::size_t next_ = 0;
  std::size_t front_ = 0;  // the task waited for
  bool stop_ = false;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::thread> helpers_;
};
