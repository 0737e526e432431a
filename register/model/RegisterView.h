#pragma once
// Which bank each data row of a view of the register shows, and which row
// shows a given bank. The grid, find, change, removal and copy go through
// it: none of them knows how rows and places of the register correspond.
// Data rows count from 0; the window's grid shows data row r in its row
// r + 1, below the header.
#include <cstdint>
#include <optional>

#include "PlaceList.h"

#include "BankFilter.h"
#include "RegisterChange.h"

class BanksStorage;
class Progress;

class RegisterView {
 public:
  enum class Kind : std::uint8_t {
    All,       // every live bank, in the register's order
    First,     // the first bank only, in one row
    Filtered,  // the banks a filter let through, in the register's order
  };

  // A view of nothing until it is given a register.
  explicit RegisterView(const BanksStorage* storage = nullptr) : storage_(storage) {}
  void SetStorage(const BanksStorage* storage) { storage_ = storage; }

  // Each ends a filter.
  void ShowAll();
  void ShowFirst();
  Kind Shown() const { return kind_; }

  // The banks that meet `filter`; an empty filter shows every bank. With a
  // progress, Cancelled may be thrown, the view then as it was.
  void ShowFiltered(const BankFilter& filter, Progress* progress = nullptr);
  // The filter that holds; empty unless Filtered.
  const BankFilter& Filter() const { return filter_; }
  // The memory the view keeps: its places, 4 bytes a shown bank.
  std::size_t Bytes() const { return places_.Bytes(); }
  // Filtered: the places shown, ascending; null for the other kinds.
  const std::int32_t* Places() const { return kind_ == Kind::Filtered ? places_.data() : nullptr; }

  // The data rows the view has: one a live bank, or the one row of First,
  // which shows no bank while the register has none.
  std::int32_t Rows() const;
  // The rows that show banks.
  std::int32_t Banks() const;
  // Whether data row r shows the bank at place r for every row: the rows
  // that show banks are then the places 0 .. Banks() - 1.
  bool InOrder() const { return kind_ != Kind::Filtered; }
  // The live banks of the register, shown or not.
  std::int32_t Live() const;

  // The place of the bank in data row `row`, none for a row that shows no
  // bank (outside the view, or First with no live bank).
  std::optional<std::int32_t> BankAt(std::int64_t row) const;
  // The data row that shows the bank at `place`, none when the view leaves
  // it out.
  std::optional<std::int32_t> RowOf(std::int32_t place) const;
  // The number a row's "№" cell shows: the bank's place in the register,
  // counted from 1.
  static std::int64_t NumberOf(std::int32_t place) { return std::int64_t{place} + 1; }

  // Brought up to date after a change of the register: a bank changed by a
  // command stays where it is shown. Filtered: banks removed by a command
  // leave it, the places behind them moving up; a reorder, and whatever an
  // undo or a redo brings back, is filtered again (with the progress, which
  // may throw Cancelled: the filter then ends); banks added, the bankrupts
  // removed or a load end the filter. Otherwise any other change, and
  // whatever an undo or a redo brings back, shows every bank.
  void Apply(const RegisterChange& change, Progress* progress = nullptr);
  // Whether Apply of this change filters the register again, which may be
  // long.
  bool FiltersAgain(const RegisterChange& change) const;

 private:
  const BanksStorage* storage_;
  Kind kind_ = Kind::All;
  BankFilter filter_;
  // Filtered: the places shown, ascending; 4 bytes a shown bank.
  PlaceList places_;
};
