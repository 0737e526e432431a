#pragma once
// The banks of a workbook's sheets, as the readers of .xlsx and .ods give
// their cells: the first sheet with the five column titles in one row is
// read from the row after them to its end; rows above the titles and
// columns with no title, when empty, are passed over. After a sheet named
// "Банки" its continuations "Банки (2)", "Банки (3)"… are read too, as they
// are written for more banks than a sheet holds. Cells are checked as a CSV
// load checks fields, and problems are named by sheet and cell.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Storage.h"

// What a cell holds, as far as a bank's field cares.
enum class BookCellKind { Empty, Text, Number, Percent, Date, Boolean, Error, NoValue };

struct BookCell {
  BookCellKind Kind = BookCellKind::Empty;
  // The text; for other kinds the value as the file writes it or shows it
  // ("12.5", "#DIV/0!", "ИСТИНА").
  std::string_view Text;
  double Number = 0;  // Number and Percent: the value (0.07 for «7%»)
};

struct BookProblems {
  static constexpr std::size_t kKept = 20;
  std::vector<std::string> First;  // at most kKept, each "Лист «…», ячейка E12: …"
  std::int64_t Count = 0;
  void Add(std::string what, std::int64_t times = 1);
  bool Empty() const { return Count == 0; }
};

// "A", "Z", "AA" for columns 0, 25, 26.
std::string ColumnLetters(std::int64_t column);

class BookTable {
 public:
  // `mostBanks`: more banks than this are refused as too many for memory.
  explicit BookTable(std::int64_t mostBanks = 2147483647);

  // Called for every sheet in the book's order; false when the sheet is
  // not to be read (no call for its cells is then wanted, though any is
  // ignored).
  bool BeginSheet(std::string_view name);
  // Cells of one row, left to right: `column` counted from 0;
  // `repeat` cells alike from `column` on.
  void Cell(std::int64_t column, std::int64_t repeat, const BookCell& cell);
  // The end of a row whose cells were given, standing for `repeat` rows.
  void EndRow(std::int64_t row, std::int64_t repeat);
  void EndSheet();
  // True once nothing more is wanted: a header was refused.
  bool Done() const { return done_; }
  // After the last sheet: a book with no header is a problem.
  void Finish();

  // Called every few thousand banks, for progress.
  std::function<void()> Tick;

  BanksStorage& Banks() { return banks_; }
  const BookProblems& Problems() const { return problems_; }

 private:
  enum class Mode { Skip, Search, Rows };
  void HeaderRow(std::int64_t row, std::int64_t repeat);
  void BankRow(std::int64_t row, std::int64_t repeat);
  std::string Where(std::int64_t row, std::int64_t column) const;
  void FieldProblem(std::int64_t row, std::size_t field, std::string what, std::int64_t times);

  struct Found {  // a cell of a row where the titles are looked for
    std::int64_t Column;
    std::string Text;
  };

  const std::int64_t mostBanks_;
  BanksStorage banks_{0};
  BookProblems problems_;
  Mode mode_ = Mode::Skip;
  bool done_ = false;
  bool headerFound_ = false;  // on some sheet
  bool continuing_ = false;   // sheets "Банки (n)" are read after this one
  int nextPart_ = 0;          // n of the next continuation sheet
  std::string sheet_;
  std::vector<Found> rowCells_;  // Search: the row's non-empty cells
  std::string candidate_;        // the first row with some titles but not all
  std::int64_t columns_[5] = {};
  // Rows: the row's cells in the five fields, and the first cell beside.
  BookCellKind kinds_[5] = {};
  std::string texts_[5];
  double numbers_[5] = {};
  std::int64_t strayColumn_ = -1;
  std::string strayText_;
  std::string encoded_[3];
  std::int64_t sinceTick_ = 0;
};
