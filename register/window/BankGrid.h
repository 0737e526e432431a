#pragma once
// The register's grid as a view shows it: which grid row shows which bank,
// and the drawing of the rows. The grid's row 0 is the header; the view's
// data row r is the grid's row r + 1. Every command that goes from rows to
// banks or back asks here.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "RegisterChange.h"
#include "RegisterView.h"

class BanksStorage;
class QWidget;
class StringGrid;

// Banks at the places First .. First + Count - 1.
struct PlaceRun {
  std::int32_t First = 0;
  std::int32_t Count = 0;
};

class BankGrid {
 public:
  explicit BankGrid(StringGrid* grid);

  void SetRegister(std::shared_ptr<const BanksStorage> storage);
  RegisterView& View() { return *view_; }
  const RegisterView& View() const { return *view_; }

  // The bank a grid row shows, none for the header, an empty row or a row
  // past the view.
  std::optional<std::int32_t> BankInRow(int row) const;
  // The grid row that shows a bank, none when the view leaves it out.
  std::optional<int> RowOfBank(std::int32_t place) const;
  // The banks of grid rows top .. bottom that show banks, while the view
  // is in order (InOrder); PlacesInRows in any view.
  PlaceRun BanksInRows(int top, int bottom) const;
  std::vector<std::int32_t> PlacesInRows(int top, int bottom) const;
  // The banks the grid shows, in its order from its first data row: the
  // places 0 .. ShownBanks() - 1 while the view is in order, else
  // ShownPlaces()[0 .. ShownBanks() - 1].
  std::int32_t ShownBanks() const { return view_->Banks(); }
  const std::int32_t* ShownPlaces() const { return view_->Places(); }
  // The data row a search from a grid row goes on from (the header: -1).
  std::int32_t SearchPlace(int row) const;

  // Redraws every row from the view, and the header: each filtered
  // column's title marked.
  void Show();
  void ShowHeader();
  // Called after each Show and after a bank shown is changed in place:
  // which banks are shown, how, or their values may have changed.
  void SetShownListener(std::function<void()> listener) { shown_ = std::move(listener); }
  // The banks that meet `filter`, under a progress dialog over `from` (the
  // grid's window when null); false when "Отмена" left the view as it was.
  bool ShowFiltered(const BankFilter& filter, QWidget* from = nullptr);
  // After a change of the register: the view brought up to date (a filter
  // applied again under a progress dialog, "Отмена" ending it), then the
  // rows that changed redrawn.
  void Apply(const RegisterChange& change);

  // The header row and the first data row.
  static constexpr int kHeaderRow = 0;
  static constexpr int kFirstRow = 1;

  // The header and n data rows. A row count the grid cannot hold is
  // reported like any other lack of memory.
  static void SetDataRows(StringGrid& grid, std::int64_t n);

 private:
  void ShowRows();

  StringGrid* grid_;
  std::shared_ptr<const BanksStorage> storage_;
  // Shared with the grid's row source, which reads it as it draws.
  std::shared_ptr<RegisterView> view_;
  std::function<void()> shown_;
};
