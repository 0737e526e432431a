/*
 * Keeps the steps in one row with a position in it: steps below the position are done, those from
 * it on are undone. Undo and Redo run the step beside the position, move it only once that
 * succeeds, and then tell the listener. The saved point is a position in the same row, so unsaved
 * work is the steps lying between the two.
 */
#include "History.h"

#include <unistd.h>

#include <cstdint>
#include <utility>

#include "StepDescriber.h"

namespace {

// A point of the history that moved down by one as the oldest step went.
void Shift(std::optional<std::size_t>& point) {
  if (!point) return;
  // Point 0 lay before the dropped step, a state undoing can no longer reach, so it becomes
  // unknown; 3 becomes 2.
  if (*point == 0)
    point.reset();
  else
    --*point;
}

}  // namespace

void HistoryStep::Describe(StepDescriber& describer) const { describer.Unknown(); }

bool History::Do(std::unique_ptr<HistoryStep> step, Progress* progress) {
  step->Redo(progress);
  if (step->Empty()) return false;
  Push(std::move(step));
  return true;
}

void History::Tell(const HistoryStep& step, bool replayed, bool undone) const {
  if (!listener_) return;
  RegisterChange change = step.Change();
  change.Replayed = replayed;
  change.Undone = undone;
  listener_(change);
}

void History::Push(std::unique_ptr<HistoryStep> step) {
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(at_), steps_.end());
  // A saved point among the undone steps just dropped is out of reach: saved at 5, now at 3.
  if (clean_ && *clean_ > at_) clean_.reset();
  const bool loads = step->Loads();
  steps_.push_back(Kept{std::move(step), loads ? clean_ : std::nullopt});
  ++at_;
  if (loads) clean_ = at_;
  // The position equals the number of steps here, so it goes down with each one dropped.
  while (steps_.size() > limit_ || (steps_.size() > 1 && Bytes() > budget_)) {
    steps_.erase(steps_.begin());
    --at_;
    Shift(clean_);
    for (Kept& kept : steps_) Shift(kept.CleanBefore);
  }
  Tell(*steps_.back().Step, false, false);
}

std::size_t History::MemoryBudget() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageBytes = ::sysconf(_SC_PAGESIZE);
  // Without the figures the budget sets no limit.
  if (pages <= 0 || pageBytes <= 0) return SIZE_MAX;
  return static_cast<std::size_t>(pages) / 4 * static_cast<std::size_t>(pageBytes);
}

std::string History::UndoName() const { return CanUndo() ? steps_[at_ - 1].Step->Name() : ""; }

std::string History::RedoName() const { return CanRedo() ? steps_[at_].Step->Name() : ""; }

void History::Undo(Progress* progress) {
  if (!CanUndo()) return;
  steps_[at_ - 1].Step->Undo(progress);
  --at_;
  Tell(*steps_[at_].Step, true, true);
}

void History::Redo(Progress* progress) {
  if (!CanRedo()) return;
  steps_[at_].Step->Redo(progress);
  ++at_;
  Tell(*steps_[at_ - 1].Step, true, false);
}

void History::MarkClean() { clean_ = at_; }

History::Loss History::Unsaved() const { return LossBetween(clean_, at_); }

History::Loss History::LossBetween(std::optional<std::size_t> clean, std::size_t at) const {
  Loss loss;
  // Unknown: the steps still kept are all that can be counted.
  if (!clean) loss.Known = false;
  const std::size_t from = clean.value_or(0);
  if (from <= at) {
    for (std::size_t i = from; i < at; ++i) {
      const HistoryStep& step = *steps_[i].Step;
      if (step.Loads()) {
        // A load replaces the whole register, so changes counted before it no longer matter.
        loss.Banks = {};
        continue;
      }
      const BankTally done = step.Done();
      loss.Banks.Added += done.Added;
      loss.Banks.Changed += done.Changed;
      loss.Banks.Removed += done.Removed;
    }
    return loss;
  }
  // Steps undone since the save: each undone in turn, an undone load giving
  // back the register it replaced, unsaved as it was then.
  for (std::size_t i = from; i-- > at;) {
    // Saved at 5 by a load at index 4 whose earlier saved point was 2, now at 3: the count
    // restarts from 2 and takes in step 2 alone.
    if (steps_[i].Step->Loads()) return LossBetween(steps_[i].CleanBefore, at);
    const BankTally done = steps_[i].Step->Done();
    // Added and removed trade places: undoing a step that added 3 banks counts as 3 removed.
    loss.Banks.Added += done.Removed;
    loss.Banks.Changed += done.Changed;
    loss.Banks.Removed += done.Added;
  }
  return loss;
}

std::size_t History::Bytes() const {
  std::size_t bytes = sizeof(*this) + steps_.capacity() * sizeof(Kept);
  for (const Kept& kept : steps_) bytes += kept.Step->Bytes();
  return bytes;
}
