/*
 * Shows the bank counts, the totals of the selected rows and the last save, each in its own label.
 * Refresh renews the first two, while a moved selection renews only the totals. Both do nothing
 * while the bar is hidden, so showEvent has to catch up.
 */
#include "RegisterStatusBar.h"

#include <QLabel>
#include <algorithm>
#include <span>
#include <utility>

#include "BankGrid.h"
#include "SelectionTotals.h"
#include "StatusBarText.h"
#include "Storage.h"
#include "StringGrid.h"

namespace {

QLabel* NamedLabel(QWidget* parent, const QString& name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  // Keeps a text with markup characters, such as a file name, from being shown as rich text.
  label->setTextFormat(Qt::PlainText);
  return label;
}

// A screen reader reads the label's name; it says what the label shows.
void SetText(QLabel* label, const QString& text) {
  if (label->text() == text) return;
  label->setText(text);
  label->setAccessibleName(text);
  label->setVisible(!text.isEmpty());
}

}  // namespace

RegisterStatusBar::RegisterStatusBar(QWidget* window, StringGrid* grid, const BankGrid* rows,
                                     std::function<const BanksStorage*()> storage)
    : QStatusBar(window),
      grid_(grid),
      rows_(rows),
      storage_(std::move(storage)),
      banks_(NamedLabel(this, QStringLiteral("StatusBanks"))),
      selection_(NamedLabel(this, QStringLiteral("StatusSelection"))),
      saved_(NamedLabel(this, QStringLiteral("StatusSaved"))) {
  setObjectName(QStringLiteral("StatusBar"));
  setAccessibleName(QStringLiteral("Строка состояния"));
  addWidget(banks_);
  addWidget(selection_, 1);
  addPermanentWidget(saved_);
  // SetText returns early when the text is unchanged, so setting an empty text on a new label
  // would not hide it.
  for (QLabel* label : {banks_, selection_, saved_}) label->hide();
  connect(grid_, &StringGrid::SelectionMoved, this, &RegisterStatusBar::SelectionMoved);
}

void RegisterStatusBar::showEvent(QShowEvent* event) {
  QStatusBar::showEvent(event);
  // Qt has already marked the widget visible at this point, so Refresh does not return early.
  Refresh();
}

void RegisterStatusBar::Refresh() {
  if (!isVisible()) return;
  const BanksStorage* storage = storage_();
  if (!storage) {
    SetText(banks_, QString());
  } else {
    const RegisterView& view = rows_->View();
    SetText(banks_, QString::fromStdString(
                        BanksCountText(view.Shown(), rows_->ShownBanks(), storage->Count())));
  }
  RefreshSelection();
}

void RegisterStatusBar::SelectionMoved() {
  if (!isVisible() || grid_->Selection() == selected_) return;
  RefreshSelection();
}

void RegisterStatusBar::RefreshSelection() {
  // Stored before the early return, so that SelectionMoved compares with the selection the label
  // was last made for.
  selected_ = grid_->Selection();
  const BanksStorage* storage = storage_();
  // One cell is no selection to sum up.
  if (!storage || selected_.width() * static_cast<qint64>(selected_.height()) <= 1) {
    // QRect counts both edges: three rows by two columns make 6 cells. The product is taken in 64
    // bits because a large selection could overflow an int.
    SetText(selection_, QString());
    return;
  }
  SelectionTotals totals;
  // Totals cover the banks of the selected rows, whichever columns are selected. A view in order
  // needs just a range of banks, a view with a list of places a slice of it, and otherwise each
  // row is looked up.
  if (rows_->View().InOrder()) {
    totals = TotalsOf(*storage, rows_->BanksInRows(selected_.top(), selected_.bottom()));
  } else if (const std::int32_t* places = rows_->ShownPlaces()) {
    // Rows kFirstRow + 2 to kFirstRow + 4 give first = 2 and stop = 5, so places 2, 3 and 4. The
    // limits cut off rows before the first bank and after the last; if nothing remains, stop is
    // not above first and the totals stay as they were made.
    const int first = std::max(selected_.top() - BankGrid::kFirstRow, 0);
    const int stop = std::min(selected_.bottom() - BankGrid::kFirstRow + 1, rows_->ShownBanks());
    if (stop > first)
      totals = TotalsOf(*storage, std::span<const std::int32_t>(
                                      places + first, static_cast<std::size_t>(stop - first)));
  } else {
    // Rows that show no bank give no place and add nothing.
    for (int row = selected_.top(); row <= selected_.bottom(); ++row)
      if (const std::optional<std::int32_t> place = rows_->BankInRow(row))
        AddBank(totals, *storage, *place);
  }
  SetText(selection_, QString::fromStdString(SelectionText(totals)));
}

void RegisterStatusBar::ShowSaved(const QString& text) { SetText(saved_, text); }

void RegisterStatusBar::ClearSaved() { SetText(saved_, QString()); }
