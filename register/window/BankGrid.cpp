#include "BankGrid.h"

#include <climits>
#include <new>
#include <string>

#include "BankFields.h"
#include "GridRowStore.h"
#include "Numbers.h"
#include "ProgressDialog.h"
#include "Storage.h"
#include "StringGrid.h"

namespace {

// A bank's row: its number, a carriage return and its ItemText.
void AppendBankRow(std::string& out, const BanksStorage& storage, std::int32_t place) {
  out += FormatInteger(static_cast<std::int32_t>(RegisterView::NumberOf(place)));
  out += '\r';
  storage.AppendItemText(out, place);
}

// The rows of the banks a view shows, made when the grid reads them. The grid may paint
// while a long command runs (its progress lets events through); the
// register's work changes nothing before its last report, and the view
// changes only as the rows are drawn again, so the rows read then are
// still those of the last display.
class ViewRows final : public grid::RowSource {
 public:
  ViewRows(std::shared_ptr<const BanksStorage> storage, std::shared_ptr<const RegisterView> view)
      : storage_(std::move(storage)), view_(std::move(view)) {}

  void AppendRowText(std::string& out, int index) const override {
    if (const std::optional<std::int32_t> place = view_->BankAt(index))
      AppendBankRow(out, *storage_, *place);
  }

 private:
  // Shared, so that the grid can never read a register that is gone.
  std::shared_ptr<const BanksStorage> storage_;
  std::shared_ptr<const RegisterView> view_;
};

}  // namespace

void BankGrid::SetDataRows(StringGrid& grid, std::int64_t n) {
  if (n + kFirstRow > INT_MAX) throw std::bad_alloc();
  grid.SetRowCount(static_cast<int>(n + kFirstRow));
}

BankGrid::BankGrid(StringGrid* grid) : grid_(grid), view_(std::make_shared<RegisterView>()) {}

void BankGrid::SetRegister(std::shared_ptr<const BanksStorage> storage) {
  storage_ = std::move(storage);
  view_->SetStorage(storage_.get());
}

std::optional<std::int32_t> BankGrid::BankInRow(int row) const {
  if (row < kFirstRow || row >= grid_->RowCount()) return std::nullopt;
  return view_->BankAt(row - kFirstRow);
}

std::optional<int> BankGrid::RowOfBank(std::int32_t place) const {
  const std::optional<std::int32_t> row = view_->RowOf(place);
  if (!row || *row + kFirstRow >= grid_->RowCount()) return std::nullopt;
  return *row + kFirstRow;
}

std::int32_t BankGrid::SearchPlace(int row) const { return row - kFirstRow; }

std::vector<std::int32_t> BankGrid::PlacesInRows(int top, int bottom) const {
  const int first = std::max(top, kFirstRow);
  const int last = std::min<std::int64_t>(
      {bottom, grid_->RowCount() - 1, std::int64_t{view_->Banks()} - 1 + kFirstRow});
  std::vector<std::int32_t> places;
  if (first > last) return places;
  places.reserve(static_cast<std::size_t>(last - first + 1));
  for (int row = first; row <= last; ++row) places.push_back(*view_->BankAt(row - kFirstRow));
  return places;
}

PlaceRun BankGrid::BanksInRows(int top, int bottom) const {
  if (!view_->InOrder()) return {};
  const int first = std::max(top, kFirstRow);
  const int last = std::min<std::int64_t>(
      {bottom, grid_->RowCount() - 1, std::int64_t{view_->Banks()} - 1 + kFirstRow});
  if (first > last) return {};
  // In order, the rows' banks are one run of places.
  return PlaceRun{*view_->BankAt(first - kFirstRow), last - first + 1};
}

void BankGrid::ShowHeader() {
  grid_->SetCells(0, kHeaderRow, "№");
  for (int field = 0; field < BankFilter::kFields; ++field) {
    std::string title(bank_fields::kTitles[field]);
    if (view_->Filter().Condition(field)) title += " ▾";
    grid_->SetCells(field + 1, kHeaderRow, title);
  }
}

bool BankGrid::ShowFiltered(const BankFilter& filter, QWidget* from) {
  if (!storage_) return false;
  try {
    ProgressDialog progress(from ? from : grid_->window(), "Отбор банков…");
    view_->ShowFiltered(filter, &progress);
  } catch (const Cancelled&) {
    return false;
  }
  Show();
  return true;
}

void BankGrid::Show() {
  if (!storage_) return;
  ShowRows();
  if (shown_) shown_();
}

void BankGrid::ShowRows() {
  ShowHeader();
  if (view_->Shown() == RegisterView::Kind::First ||
      (view_->Shown() == RegisterView::Kind::Filtered && view_->Rows() == 0)) {
    grid_->SetRowCount(kFirstRow + 1);
    if (const std::optional<std::int32_t> place = view_->BankAt(0)) {
      std::string text;
      AppendBankRow(text, *storage_, *place);
      grid_->SetRowText(kFirstRow, text);
    } else {
      // No live bank: an empty row rather than a placeholder or a removed bank.
      for (int col = 0; col < grid_->ColCount(); ++col) grid_->SetCells(col, kFirstRow, "");
    }
    return;
  }
  // The rows are made from the register whenever the grid reads them, so a
  // display costs the same for ten banks as for ten million.
  SetDataRows(*grid_, view_->Rows());
  grid_->SetRowSource(kFirstRow, view_->Rows(), std::make_shared<ViewRows>(storage_, view_));
}

void BankGrid::Apply(const RegisterChange& change) {
  const RegisterView::Kind before = view_->Shown();
  if (view_->FiltersAgain(change)) {
    try {
      ProgressDialog progress(grid_->window(), "Отбор банков…");
      view_->Apply(change, &progress);
    } catch (const Cancelled&) {
      // The view shows every bank now.
    }
  } else {
    view_->Apply(change);
  }
  if (change.What == RegisterChange::Kind::Changed && !change.Replayed &&
      view_->Shown() == before) {
    // One bank in place: its row alone, if the view shows it.
    if (const std::optional<int> row = RowOfBank(change.Place)) {
      std::string text;
      AppendBankRow(text, *storage_, change.Place);
      grid_->SetRowText(*row, text);
    }
    if (shown_) shown_();
    return;
  }
  Show();
}
