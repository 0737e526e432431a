/*
 * Runs changes of the register through the history, records them in the journal and then tells the
 * views. The listener set in the constructor only stores a change in pending_; Tell emits it
 * later, when the step's progress dialog is closed and the journal has been written. Tell ends
 * with a snapshot if the journal wants one.
 */
#include "RegisterHistory.h"

#include <QWidget>
#include <utility>

#include "Announcer.h"
#include "ErrorBox.h"
#include "Journal.h"
#include "ProgressDialog.h"

RegisterHistory::RegisterHistory(QWidget* window) : QObject(window), window_(window) {
  history_.SetListener([this](const RegisterChange& change) { pending_ = change; });
}

void RegisterHistory::Tell() {
  if (pending_) {
    // Emptied before the signal goes out, so that a slot starting another step neither meets this
    // change again nor has its own wiped.
    const RegisterChange change = *std::exchange(pending_, std::nullopt);
    emit Changed(change);
  }
  emit Updated();
  Snapshot();
}

void RegisterHistory::Snapshot() {
  if (!journal_ || !journal_->WantsSnapshot() || !banks_) return;
  const BanksStorage* banks = banks_();
  if (!banks) return;
  // Modal, so that no command changes the register while it is written;
  // "Отмена" leaves the journal as it is, to try again later.
  HandleErrors([&] {
    ProgressDialog progress(window_, QStringLiteral("Снимок банков для восстановления…"));
    journal_->Snapshot(*banks, &progress);
  });
}

bool RegisterHistory::Do(std::unique_ptr<HistoryStep> step, const QString& work) {
  bool done = false;
  const HistoryStep* kept = step.get();
  {
    ProgressDialog progress(window_, work);
    try {
      done = history_.Do(std::move(step), &progress);
    } catch (...) {
      // Otherwise the next Tell would emit a change left by the failed step.
      pending_.reset();
      emit Updated();
      throw;
    }
  }
  // The step just kept is the history's latest: still alive.
  if (done && journal_) journal_->Done(*kept);
  Tell();
  return done;
}

void RegisterHistory::Push(std::unique_ptr<HistoryStep> step) {
  // Taken before the move empties `step`; the journal reads the step through it afterwards.
  const HistoryStep& kept = *step;
  history_.Push(std::move(step));
  if (journal_) journal_->Done(kept);
  Tell();
}

void RegisterHistory::MarkClean() { history_.MarkClean(); }

void RegisterHistory::Saved(const std::filesystem::path& file, bool whole) {
  history_.MarkClean();
  if (journal_) journal_->Saved(file, whole);
}

bool RegisterHistory::Undo() { return Move(true); }
bool RegisterHistory::Redo() { return Move(false); }

bool RegisterHistory::Move(bool back) {
  if (back ? !history_.CanUndo() : !history_.CanRedo()) return false;
  // Read before moving, because afterwards UndoName and RedoName speak of other steps.
  const QString name = back ? UndoName() : RedoName();
  bool moved = false;
  HandleErrors([&] {
    {
      ProgressDialog progress(window_, (back ? "Отменяется: " : "Повторяется: ") + name + "…");
      if (back)
        history_.Undo(&progress);
      else
        history_.Redo(&progress);
    }
    moved = true;
  });
  // Tell runs after a failure too, to emit Updated, and must not find a change to emit as done.
  if (!moved) pending_.reset();
  if (moved && journal_) {
    if (back)
      journal_->Undone();
    else
      journal_->Redone();
  }
  Tell();
  if (moved) Announce(window_, (back ? "Отменено: " : "Повторено: ") + name);
  return moved;
}
