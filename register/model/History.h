#pragma once
// The steps that changed the register, each able to go back and forth, and
// the point at which the register was last saved or loaded.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RegisterChange.h"

class Progress;
class StepDescriber;

// Banks a step adds, changes or removes: what the user would lose unsaved.
struct BankTally {
  std::int64_t Added = 0;
  std::int64_t Changed = 0;
  std::int64_t Removed = 0;
  bool Empty() const { return Added == 0 && Changed == 0 && Removed == 0; }
  bool operator==(const BankTally&) const = default;
};

class HistoryStep {
 public:
  virtual ~HistoryStep() = default;
  // As the step is named after "Отменить: " and "Повторить: ".
  virtual std::string Name() const = 0;
  // Both leave everything as it was when they throw (Cancelled, memory).
  virtual void Undo(Progress* progress) = 0;
  virtual void Redo(Progress* progress) = 0;
  // Memory the step keeps.
  virtual std::size_t Bytes() const = 0;
  virtual BankTally Done() const { return {}; }
  // A load: the register it gives is the one last loaded.
  virtual bool Loads() const { return false; }
  // Done, it changed nothing, so it is no step.
  virtual bool Empty() const { return false; }
  // What doing or undoing it changes in the register.
  virtual RegisterChange Change() const = 0;
  // What it does, told just after it is done or redone, while the register
  // is as it left it.
  virtual void Describe(StepDescriber& describer) const;
};

class History {
 public:
  // At most `limit` steps, and older ones dropped while the steps keep more
  // than `budget` bytes: a few loads of millions of banks each keep whole
  // registers, which a hundred of would not fit in memory. The latest step
  // is always kept.
  explicit History(std::size_t limit = 100, std::size_t budget = MemoryBudget())
      : limit_(limit), budget_(budget) {}
  // A quarter of the machine's memory.
  static std::size_t MemoryBudget();

  // Does the step (its Redo) and keeps it, the steps undone dropped, unless
  // it changed nothing; true when kept. Throws as the step's Redo does,
  // keeping nothing.
  bool Do(std::unique_ptr<HistoryStep> step, Progress* progress = nullptr);
  // Keeps a step already done.
  void Push(std::unique_ptr<HistoryStep> step);

  bool CanUndo() const { return at_ > 0; }
  bool CanRedo() const { return at_ < steps_.size(); }
  std::string UndoName() const;
  std::string RedoName() const;
  void Undo(Progress* progress = nullptr);
  void Redo(Progress* progress = nullptr);

  // The register is as saved.
  void MarkClean();
  // The register differs from every file, as after a recovery, with no
  // step to undo back to a saved point.
  void MarkUnsaved() { clean_.reset(); }
  bool Modified() const { return !clean_ || *clean_ != at_; }
  // What closing now would lose: banks added, changed and removed since the
  // register was last saved or loaded (sorts change no bank). Unknown when
  // that point is no longer in the history.
  struct Loss {
    BankTally Banks;
    bool Known = true;
  };
  Loss Unsaved() const;

  std::size_t Steps() const { return steps_.size(); }
  std::size_t Bytes() const;

  // Told what changed after each step done, kept, undone or redone: the one
  // way the views learn of a change.
  void SetListener(std::function<void(const RegisterChange&)> listener) {
    listener_ = std::move(listener);
  }

 private:
  struct Kept {
    std::unique_ptr<HistoryStep> Step;
    // Before a load: where the register was last saved or loaded.
    std::optional<std::size_t> CleanBefore;
  };
  Loss LossBetween(std::optional<std::size_t> clean, std::size_t at) const;
  void Tell(const HistoryStep& step, bool replayed, bool undone) const;

  std::size_t limit_;
  std::size_t budget_;
  std::vector<Kept> steps_;
  std::size_t at_ = 0;
  std::optional<std::size_t> clean_ = 0;
  std::function<void(const RegisterChange&)> listener_;
};
