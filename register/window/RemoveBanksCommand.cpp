/*
 * Removes the banks in the selected rows, as one step given to the history. The selection becomes
 * places in the storage, a run when the view is in order and a list otherwise; the user is asked,
 * the step is done, then the cursor is set and the count announced.
 */
#include "Announcer.h"
#include "BankCommands.h"
#include "BankGrid.h"
#include "ErrorBox.h"
#include "QuestionBox.h"
#include "RegisterContext.h"
#include "RegisterHistory.h"
#include "RegisterSteps.h"
#include "RussianCount.h"
#include "Storage.h"
#include "StringGrid.h"

QString RemoveQuestion(long long banks) {
  return QStringLiteral("Удалить выбранные банки (%1)?")
      .arg(QString::fromStdString(GroupedCount(banks)));
}

namespace {

void RemoveChosenBanks(const RegisterContext& context) {
  BanksStorage* storage = context.Storage();
  StringGrid* grid = context.Grid;
  if (!storage) return;
  // Every row with a selected cell, of those that show banks.
  const QRect selected = grid->Selection();
  // In order, the rows' banks are one run of places; filtered, any.
  const bool inOrder = context.Rows->View().InOrder();
  const PlaceRun run =
      inOrder ? context.Rows->BanksInRows(selected.top(), selected.bottom()) : PlaceRun{};
  std::vector<std::int32_t> banks =
      inOrder ? std::vector<std::int32_t>()
              : context.Rows->PlacesInRows(selected.top(), selected.bottom());
  // Counted before the list is moved into the step, since the announcement still needs the number.
  const long long count = inOrder ? run.Count : static_cast<long long>(banks.size());
  if (count == 0) return;
  if (!AskQuestion(RemoveQuestion(count).toStdString())) return;
  // If the step throws, neither the cursor move nor the announcement is reached.
  HandleErrors([&] {
    const int col = grid->Col();
    // A selection that starts above the first bank row is brought down to it.
    const int row = std::max(selected.top(), BankGrid::kFirstRow);
    context.History->Do(inOrder ? RemoveBankRunStep(*storage, run.First, run.Count)
                                : RemoveBanksStep(*storage, std::move(banks)),
                        QStringLiteral("Удаление банков…"));
    // The row where the first removed bank was, now the bank after them.
    grid->SetCurrentCell(col, row);
    Announce(context.Window,
             QStringLiteral("Удалено банков: %1").arg(QString::fromStdString(GroupedCount(count))));
  });
}

}  // namespace

Command RemoveBanksCommand(const RegisterContext& context) {
  Command remove;
  remove.Text = QStringLiteral("Удалить банки…");
  remove.Keys = {QKeySequence(Qt::Key_Delete)};
  // Delete acts only while the command's own widget has the focus, so text boxes keep the key for
  // editing.
  remove.KeysReach = Qt::WidgetShortcut;
  remove.Run = [context] { RemoveChosenBanks(context); };
  return remove;
}
