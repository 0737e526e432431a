/*
 * Turns a title click or a menu action into one sort of the register. Both ways end in Sort, which
 * computes an order, applies it to the banks, hands it to the window's callback and only then sets
 * the arrow and announces the result. The grid's sort indicator is the only record of the last
 * sort, and the next title click reads its direction from there.
 */
#include "ColumnSortCommand.h"

#include <QAction>
#include <QEvent>
#include <QWidget>

#include "Announcer.h"
#include "ColumnSort.h"
#include "ErrorBox.h"
#include "ProgressDialog.h"
#include "Storage.h"
#include "StringGrid.h"

namespace {

// The grid's columns after "№", in the order of the banks' values.
constexpr int kFirstCol = 1;
constexpr int kLastCol = 5;

const char* const kTitles[] = {"Название", "Адрес", "Статус", "Проценты", "Капитал"};
// The same columns as the history names a sort by them.
const char* const kStepNames[] = {"названию", "адресу", "статусу", "процентам", "капиталу"};

// Refuses the "№" column and anything outside the grid's data columns, which keeps col - kFirstCol
// within 0 to 4, the range of both name tables.
bool Sortable(int col) { return col >= kFirstCol && col <= kLastCol; }

}  // namespace

ColumnSortCommand::ColumnSortCommand(
    QWidget* window, StringGrid* grid, std::function<BanksStorage*()> storage,
    std::function<void(PackedOrder order, std::string step)> orderChanged)
    : QObject(window),
      window_(window),
      grid_(grid),
      storage_(std::move(storage)),
      orderChanged_(std::move(orderChanged)),
      ascending_(new QAction(QStringLiteral("Сортировать по возрастанию"), this)),
      descending_(new QAction(QStringLiteral("Сортировать по убыванию"), this)) {
  // The column is read when the action is triggered, so the sort follows the current cell.
  connect(ascending_, &QAction::triggered, this, [this] { Sort(grid_->Col(), false); });
  connect(descending_, &QAction::triggered, this, [this] { Sort(grid_->Col(), true); });
  grid->addAction(ascending_);
  grid->addAction(descending_);
  connect(grid, &StringGrid::HeaderClicked, this, [this](int col) { HeaderClicked(col); });
  connect(grid, &StringGrid::CurrentCellChanged, this, [this] { UpdateActions(); });
  // The grid is enabled once the register exists.
  grid->installEventFilter(this);
  UpdateActions();
}

// Returns false so that the grid still handles the event itself.
bool ColumnSortCommand::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::EnabledChange) UpdateActions();
  return false;
}

void ColumnSortCommand::UpdateActions() {
  const bool on = grid_->isEnabled() && Sortable(grid_->Col());
  ascending_->setEnabled(on);
  descending_->setEnabled(on);
}

void ColumnSortCommand::HeaderClicked(int col) {
  if (!Sortable(col)) return;
  // The same title again turns the order round.
  const bool again =
      grid_->SortIndicatorCol() == col && grid_->SortIndicatorOrder() == Qt::AscendingOrder;
  // A column sorted ascending turns descending; one sorted descending, or another column, starts
  // ascending.
  Sort(col, again);
}

void ColumnSortCommand::Sort(int col, bool descending) {
  HandleErrors([&] {
    BanksStorage* banks = storage_();
    if (!banks || !Sortable(col) || banks->Count() < 1) return;
    PackedOrder order;
    {
      ProgressDialog progress(window_, QStringLiteral("Сортировка банков…"));
      PageArray<BanksStorage::Entry> room;
      order = ColumnOrder(*banks, static_cast<SortColumn>(col - kFirstCol), descending, &progress,
                          &room);
      // The order is not moved here because the callback below still needs it. If this call or the
      // one before throws, no step is recorded and the arrow stays as it was.
      banks->Reorder(order, &progress, std::move(room));
    }
    orderChanged_(std::move(order), std::string("сортировка по ") + kStepNames[col - kFirstCol] +
                                        (descending ? ", по убыванию" : ", по возрастанию"));
    grid_->SetSortIndicator(col, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    Announce(window_, QStringLiteral("Отсортировано: %1, %2")
                          .arg(QString::fromUtf8(kTitles[col - kFirstCol]),
                               descending ? QStringLiteral("по убыванию")
                                          : QStringLiteral("по возрастанию")));
  });
}

// Column -1 matches no title, so the next click on any sortable one sorts ascending.
void ColumnSortCommand::OrderChanged() { grid_->SetSortIndicator(-1, Qt::AscendingOrder); }
