/*
 * Sorts the register by one column, started by a click on a grid title or by one of two menu
 * commands; both paths end in Sort. Sort computes an order, applies it to the storage, pushes that
 * same order to the history as a step, then sets the title arrow and announces the result. The
 * grid counts these columns from 1, while the sort columns, step names and titles count from 0, so
 * kFirstCol is subtracted before indexing.
 */
#include "ColumnSortCommand.h"

#include <QWidget>
#include <string>

#include "Announcer.h"
#include "BankFields.h"
#include "ColumnSort.h"
#include "ErrorBox.h"
#include "ProgressDialog.h"
#include "RegisterContext.h"
#include "RegisterHistory.h"
#include "RegisterSteps.h"
#include "Storage.h"
#include "StringGrid.h"

namespace {

// The grid's columns after "№", in the order of the banks' values.
constexpr int kFirstCol = 1;
constexpr int kLastCol = 5;

// The same columns as the history names a sort by them.
const char* const kStepNames[] = {"названию", "адресу", "статусу", "процентам", "капиталу"};

// Column 0 is "№" and has no sort; let through, it would index kStepNames at -1.
bool Sortable(int col) { return col >= kFirstCol && col <= kLastCol; }

void Sort(const RegisterContext& context, int col, bool descending) {
  HandleErrors([&] {
    BanksStorage* banks = context.Storage();
    if (!banks || !Sortable(col) || banks->Count() < 1) return;
    // Declared outside the block because the history step takes it over after the progress dialog
    // is gone. An exception from ColumnOrder or Reorder leaves the lambda before Push, so no step
    // is recorded and the arrow is not set.
    PackedOrder order;
    {
      ProgressDialog progress(context.Window, QStringLiteral("Сортировка банков…"));
      PageArray<BanksStorage::Entry> room;
      order = ColumnOrder(*banks, static_cast<SortColumn>(col - kFirstCol), descending, &progress,
                          &room);
      // The order is passed without a move since the step below still needs it; room has no later
      // use and is given away.
      banks->Reorder(order, &progress, std::move(room));
    }
    context.History->Push(ReorderStep(
        *banks,
        std::string("сортировка по ") + kStepNames[col - kFirstCol] +
            (descending ? ", по убыванию" : ", по возрастанию"),
        std::move(order), ColumnSorted{static_cast<std::uint8_t>(col - kFirstCol), descending}));
    // After the change has cleared the arrow of the order before.
    context.Grid->SetSortIndicator(col, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    Announce(context.Window, QStringLiteral("Отсортировано: %1, %2")
                                 .arg(QString::fromUtf8(bank_fields::kTitles[col - kFirstCol]),
                                      descending ? QStringLiteral("по убыванию")
                                                 : QStringLiteral("по возрастанию")));
  });
}

Command SortCommand(const RegisterContext& context, bool descending) {
  Command sort;
  sort.Text = descending ? QStringLiteral("Сортировать по убыванию")
                         : QStringLiteral("Сортировать по возрастанию");
  StringGrid* grid = context.Grid;
  sort.Enabled = [grid] { return grid->isEnabled() && Sortable(grid->Col()); };
  // The column is read when the command runs, so it follows the current cell rather than the one
  // at creation.
  sort.Run = [context, descending] { Sort(context, context.Grid->Col(), descending); };
  return sort;
}

}  // namespace

std::vector<Command> ColumnSortCommands(const RegisterContext& context) {
  StringGrid* grid = context.Grid;
  QObject::connect(grid, &StringGrid::HeaderClicked, context.Window, [context, grid](int col) {
    if (!Sortable(col)) return;
    // The same title again turns the order round.
    const bool again =
        grid->SortIndicatorCol() == col && grid->SortIndicatorOrder() == Qt::AscendingOrder;
    // A first click on column 3 sorts ascending; the second finds an ascending arrow there and
    // sorts descending; the third finds a descending arrow and sorts ascending again.
    Sort(context, col, again);
  });
  return {SortCommand(context, false), SortCommand(context, true)};
}
