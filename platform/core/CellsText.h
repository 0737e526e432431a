#pragma once
// Cells as text that spreadsheets and mail paste: one line per row, the
// cells of a row separated by tabs. A cell holding a tab, a CR, an LF or a
// double quote is put in double quotes with its inner quotes doubled, as
// spreadsheets quote it, so that it pastes back as one cell.
#include <string>
#include <string_view>
#include <vector>

class CellsText {
 public:
  void AddCell(std::string_view cell);
  // Ends the current row; rows are separated by LF, the last one has none.
  void EndRow();
  // A whole row of `count` cells given as one text with the cells separated
  // by NUL (cells missing at its end are empty); the row is ended. The same
  // as AddCell for each and EndRow, in one pass over a row that needs no quotes.
  void Row(std::string_view cells, int count);
  const std::string& Text() const { return text_; }
  std::string Take() { return std::move(text_); }
  void Reserve(size_t bytes) { text_.reserve(bytes); }

 private:
  std::string text_;
  bool rowStarted_ = false;
  bool anyRow_ = false;
};

// A cell as it stands in the text, quoted when it must be.
std::string QuoteCell(std::string_view cell);

// The rows' cells, row by row.
std::string RowsText(const std::vector<std::vector<std::string>>& rows);
