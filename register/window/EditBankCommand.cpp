/*
 * Lets the user change one bank through a dialog, started by a key, the context menu or a double
 * click, all of which trigger the same action. The handler checks that the current row shows a
 * bank, asks for new values, and passes them to the history as a step. Only then does it rewrite
 * the grid row and announce the change.
 */
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>

#include "Announcer.h"
#include "BankCommands.h"
#include "EditBankDialog.h"
#include "ErrorBox.h"
#include "Numbers.h"
#include "RegisterHistory.h"
#include "RegisterSteps.h"
#include "Storage.h"
#include "StringGrid.h"

namespace {

// A double click on a cell edits its bank: the first click made it current.
class DoubleClicks : public QObject {
 public:
  DoubleClicks(StringGrid* grid, QAction* action) : QObject(grid), grid_(grid), action_(action) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonDblClick) return false;
    auto* click = static_cast<QMouseEvent*>(event);
    // A double click outside the current cell, or with another button, is left to the grid.
    if (click->button() != Qt::LeftButton ||
        !grid_->CellRect(grid_->Col(), grid_->Row()).contains(click->position().toPoint()))
      return false;
    action_->trigger();
    return true;
  }

 private:
  StringGrid* grid_;
  QAction* action_;
};

}  // namespace

QAction* AddEditBankAction(const BankCommandsContext& context) {
  auto* action = new QAction(QStringLiteral("Изменить банк…"), context.Window);
  action->setShortcuts(
      {QKeySequence(Qt::Key_F2), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  // The keys work only while the grid has the focus, so Enter elsewhere in the window does not
  // open the dialog.
  action->setShortcutContext(Qt::WidgetShortcut);
  action->setShortcutVisibleInContextMenu(true);
  QObject::connect(action, &QAction::triggered, context.Window, [context] {
    // Once: a key that reached the grid behind an open dialog asks nothing.
    if (QApplication::activeModalWidget()) return;
    BanksStorage* storage = context.Storage();
    StringGrid* grid = context.Grid;
    const int row = grid->Row();
    // The data rows that show banks: after "Наибольший процент" only one.
    if (!storage || row < 1 || row > grid->RowCount() - 1 || row > storage->Count()) return;
    // Row 0 holds the titles, so grid row 1 is the bank at place 0.
    const std::int32_t place = row - 1;
    const BankView bank = storage->Item(place);
    const std::optional<TypedBank> changed = AskChangedBank(
        context.Window, TypedBank{bank.GetName(), bank.GetAddress(), bank.GetStatus(),
                                  bank.GetPercent(), bank.GetCapital()});
    if (!changed) return;
    HandleErrors([&] {
      context.History->Do(ChangeBankStep(*storage, place, changed->Name, changed->Address,
                                         changed->Status, changed->Percent, changed->Capital),
                          QStringLiteral("Изменение банка…"));
      // Only this row is rewritten, so a grid showing the single bank of "Наибольший процент"
      // stays that way.
      grid->SetRowText(row, FormatInteger(row) + '\r' + storage->ItemText(place));
      Announce(context.Window, QStringLiteral("Банк в строке %1 изменён").arg(row));
    });
  });
  context.Grid->addAction(action);
  // Mouse events arrive at the viewport, not the grid itself. The grid is the filter's parent and
  // deletes it.
  context.Grid->viewport()->installEventFilter(new DoubleClicks(context.Grid, action));
  return action;
}
