/*
 * Builds clipboard-style text from cells: tabs between cells, line feeds between rows, quotes
 * around cells that hold either. Cell and EndRow write a separator before the next item rather
 * than after the last, so the text has no trailing line feed of its own. EndRow must follow each
 * row's cells, or the next row continues the same line.
 */
#include "CellsText.h"

namespace {

bool NeedsQuotes(std::string_view cell) {
  return cell.find_first_of("\t\r\n\"") != std::string_view::npos;
}

// Quotes inside a quoted cell are doubled: a"b becomes "a""b".
void AppendCell(std::string& out, std::string_view cell) {
  if (!NeedsQuotes(cell)) {
    out.append(cell);
    return;
  }
  out.push_back('"');
  for (size_t start = 0;;) {
    const size_t quote = cell.find('"', start);
    if (quote == std::string_view::npos) {
      out.append(cell.substr(start));
      break;
    }
    out.append(cell.substr(start, quote + 1 - start));
    out.push_back('"');
    start = quote + 1;
  }
  out.push_back('"');
}

}  // namespace

void CellsText::Cell(std::string_view cell) {
  if (!rowStarted_) {
    if (anyRow_) text_.push_back('\n');
    rowStarted_ = anyRow_ = true;
  } else {
    text_.push_back('\t');
  }
  AppendCell(text_, cell);
}

void CellsText::EndRow() {
  // A row of no cells still takes its line.
  if (!rowStarted_) {
    if (anyRow_) text_.push_back('\n');
    anyRow_ = true;
  }
  rowStarted_ = false;
}

std::string QuoteCell(std::string_view cell) {
  std::string out;
  AppendCell(out, cell);
  return out;
}

std::string RowsText(const std::vector<std::vector<std::string>>& rows) {
  CellsText text;
  for (const auto& row : rows) {
    for (const auto& cell : row) text.Cell(cell);
    text.EndRow();
  }
  return text.Take();
}
