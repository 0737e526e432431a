/*
 * Builds the undo and redo commands over the context's history. Their functions ask the history at
 * each call, so state and label follow its latest step.
 */
#include "UndoRedoCommand.h"

#include "RegisterContext.h"
#include "RegisterHistory.h"

std::vector<Command> UndoRedoCommands(const RegisterContext& context) {
  // The functions hold this bare pointer, so the history must outlive the commands.
  RegisterHistory* history = context.History;
  Command undo;
  undo.Text = QStringLiteral("Отменить");
  undo.Keys = {QKeySequence(Qt::CTRL | Qt::Key_Z)};
  undo.Enabled = [history] { return history->CanUndo(); };
  undo.Label = [history] {
    return history->CanUndo() ? "Отменить: " + history->UndoName() : QStringLiteral("Отменить");
  };
  undo.Run = [history] { history->Undo(); };
  Command redo;
  redo.Text = QStringLiteral("Повторить");
  redo.Keys = {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
  redo.Enabled = [history] { return history->CanRedo(); };
  redo.Label = [history] {
    return history->CanRedo() ? "Повторить: " + history->RedoName() : QStringLiteral("Повторить");
  };
  redo.Run = [history] { history->Redo(); };
  return {undo, redo};
}
