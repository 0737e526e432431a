/*
 * Deletes the banks of the selected grid rows after a question, as one step of the register's
 * history, so that one undo covers them all.
 */
#include <QAction>
#include <algorithm>
#include <numeric>
#include <vector>

#include "Announcer.h"
#include "BankCommands.h"
#include "ErrorBox.h"
#include "QuestionBox.h"
#include "RegisterHistory.h"
#include "RegisterSteps.h"
#include "Storage.h"
#include "StringGrid.h"

QString RemoveQuestion(long long banks) {
  return QStringLiteral("Удалить выбранные банки (%1)?").arg(banks);
}

QAction* AddRemoveBanksAction(const BankCommandsContext& context) {
  auto* action = new QAction(QStringLiteral("Удалить банки…"), context.Window);
  action->setShortcut(QKeySequence(Qt::Key_Delete));
  // The action is added to the grid alone, so Delete works as this command while the grid has the
  // focus and still deletes text in the edit boxes.
  action->setShortcutContext(Qt::WidgetShortcut);
  action->setShortcutVisibleInContextMenu(true);
  QObject::connect(action, &QAction::triggered, context.Window, [context] {
    BanksStorage* storage = context.Storage();
    StringGrid* grid = context.Grid;
    if (!storage) return;
    // Every row with a selected cell, of those that show banks.
    const QRect selected = grid->Selection();
    // Row 0 is the header. With 12 banks shown, selected rows 0 to 3 give first 1, last 3 and
    // three banks, starting at bank 0 in the storage. A selection with no bank row gives first >
    // last.
    const int first = std::max(selected.top(), 1);
    const int last = std::min({selected.bottom(), grid->RowCount() - 1, int(storage->Count())});
    if (first > last) return;
    const int banks = last - first + 1;
    if (!AskQuestion(RemoveQuestion(banks).toStdString())) return;
    HandleErrors([&] {
      // An exception from Do skips the lines below, so nothing is redrawn or announced.
      context.History->Do(RemoveBankRunStep(*storage, first - 1, banks),
                          QStringLiteral("Удаление банков…"));
      const int col = grid->Col();
      context.ShowAll();
      grid->SetCurrentCell(col, first);
      Announce(context.Window, QStringLiteral("Удалено банков: %1").arg(banks));
    });
  });
  context.Grid->addAction(action);
  return action;
}
