/*
 * Runs the register's steps under a progress dialog and keeps the undo and redo actions in line
 * with history_. New steps enter through Do or Push; Undo and Redo share Move. All of them call
 * Update after touching the history, which sets the actions' texts and enabled state. Do passes
 * exceptions on to its caller, while Move leaves them to HandleErrors. `shown` is called after a
 * successful undo or redo but not after Do, whose caller redraws the register.
 */
#include "RegisterHistory.h"

#include <QAction>
#include <QWidget>
#include <utility>

#include "Announcer.h"
#include "ErrorBox.h"
#include "ProgressDialog.h"

namespace {

QAction* AddAction(QWidget* window, QWidget* grid, QList<QKeySequence> keys) {
  auto* action = new QAction(window);
  action->setShortcuts(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  action->setShortcutVisibleInContextMenu(true);
  window->addAction(action);
  grid->addAction(action);
  return action;
}

}  // namespace

RegisterHistory::RegisterHistory(QWidget* window, QWidget* grid, std::function<void()> shown)
    : QObject(window), window_(window), shown_(std::move(shown)) {
  undo_ = AddAction(window, grid, {QKeySequence(Qt::CTRL | Qt::Key_Z)});
  redo_ = AddAction(
      window, grid,
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  connect(undo_, &QAction::triggered, this, [this] { Undo(); });
  connect(redo_, &QAction::triggered, this, [this] { Redo(); });
  Update();
}

bool RegisterHistory::Do(std::unique_ptr<HistoryStep> step, const QString& work) {
  bool done = false;
  {
    ProgressDialog progress(window_, work);
    try {
      done = history_.Do(std::move(step), &progress);
    } catch (...) {
      // The actions are refreshed on failure too, before the caller deals with the exception.
      Update();
      throw;
    }
  }
  Update();
  return done;
}

void RegisterHistory::Push(std::unique_ptr<HistoryStep> step) {
  history_.Push(std::move(step));
  Update();
}

void RegisterHistory::MarkClean() { history_.MarkClean(); }

void RegisterHistory::Undo() { Move(true); }
void RegisterHistory::Redo() { Move(false); }

bool RegisterHistory::Move(bool back) {
  // Undo and Redo are public, so they can be called while their action is disabled.
  if (back ? !history_.CanUndo() : !history_.CanRedo()) return false;
  // Read before the move: afterwards the history stands at another step, and the announcement
  // below would name the wrong one.
  const QString name = QString::fromStdString(back ? history_.UndoName() : history_.RedoName());
  bool moved = false;
  HandleErrors([&] {
    {
      ProgressDialog progress(window_, (back ? "Отменяется: " : "Повторяется: ") + name + "…");
      if (back)
        history_.Undo(&progress);
      else
        history_.Redo(&progress);
    }
    // Not reached when the move throws, so a failed or cancelled move neither redraws the register
    // nor announces anything.
    moved = true;
  });
  Update();
  if (moved) {
    shown_();
    Announce(window_, (back ? "Отменено: " : "Повторено: ") + name);
  }
  return moved;
}

void RegisterHistory::Update() {
  undo_->setEnabled(history_.CanUndo());
  redo_->setEnabled(history_.CanRedo());
  undo_->setText(history_.CanUndo() ? "Отменить: " + QString::fromStdString(history_.UndoName())
                                    : QStringLiteral("Отменить"));
  redo_->setText(history_.CanRedo() ? "Повторить: " + QString::fromStdString(history_.RedoName())
                                    : QStringLiteral("Повторить"));
}
