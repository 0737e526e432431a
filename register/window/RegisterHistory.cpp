#include "RegisterHistory.h"

#include <QWidget>
#include <utility>

#include "Announcer.h"
#include "ErrorBox.h"
#include "ProgressDialog.h"

RegisterHistory::RegisterHistory(QWidget* window) : QObject(window), window_(window) {
  history_.SetListener([this](const RegisterChange& change) { pending_ = change; });
}

void RegisterHistory::Tell() {
  if (pending_) {
    const RegisterChange change = *std::exchange(pending_, std::nullopt);
    emit Changed(change);
  }
  emit Updated();
}

bool RegisterHistory::Do(std::unique_ptr<HistoryStep> step, const QString& work) {
  bool done = false;
  {
    ProgressDialog progress(window_, work);
    try {
      done = history_.Do(std::move(step), &progress);
    } catch (...) {
      pending_.reset();
      emit Updated();
      throw;
    }
  }
  Tell();
  return done;
}

void RegisterHistory::Push(std::unique_ptr<HistoryStep> step) {
  history_.Push(std::move(step));
  Tell();
}

void RegisterHistory::MarkClean() { history_.MarkClean(); }

bool RegisterHistory::Undo() { return Move(true); }
bool RegisterHistory::Redo() { return Move(false); }

bool RegisterHistory::Move(bool back) {
  if (back ? !history_.CanUndo() : !history_.CanRedo()) return false;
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
  if (!moved) pending_.reset();
  Tell();
  if (moved) Announce(window_, (back ? "Отменено: " : "Повторено: ") + name);
  return moved;
}
