/*
 * Builds tab- and LF-separated text, cell by cell or a whole row at once. The LF is written before
 * the next row rather than at a row's end, so the text ends without one. Two flags, whether any
 * row exists and whether the current one has cells, decide which separator comes next.
 */
#include "CellsText.h"

#include <algorithm>

namespace {

// A plain loop: find_first_of looks each byte up in the set, far slower on
// the millions of cells of a big copy.
bool NeedsQuotes(std::string_view cell) {
  for (const char c : cell) {
    if (c == '"' || (c <= '\r' && (c == '\t' || c == '\n' || c == '\r'))) return true;
  }
  return false;
}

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
    // Copies up to and including the quote, then adds its twin: a"b becomes "a""b".
    out.append(cell.substr(start, quote + 1 - start));
    out.push_back('"');
    start = quote + 1;
  }
  out.push_back('"');
}

}  // namespace

void CellsText::AddCell(std::string_view cell) {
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

void CellsText::Row(std::string_view cells, int count) {
  if (count <= 0) return EndRow();
  // One cell that needs quotes sends the whole row through AddCell, since the fast path below
  // handles the row as one block.
  if (NeedsQuotes(cells)) {
    int done = 0;
    for (size_t at = 0; done < count; ++done) {
      // A position equal to the size is still a cell, the empty one after a trailing NUL; only
      // beyond it are cells missing.
      if (at > cells.size()) {
        AddCell({});
        continue;
      }
      const size_t nul = std::min(cells.find('\0', at), cells.size());
      AddCell(cells.substr(at, nul - at));
      at = nul + 1;
    }
    return EndRow();
  }
  if (rowStarted_ || anyRow_) text_.push_back(rowStarted_ ? '\t' : '\n');
  const size_t start = text_.size();
  text_.append(cells);
  int present = 1;
  for (size_t i = start; i < text_.size(); ++i) {
    if (text_[i] == '\0') {
      text_[i] = '\t';
      ++present;
    }
  }
  // Cells past `count` would be a caller's slip: they are dropped.
  if (present > count) {
    size_t cut = start;
    // The cells hold no tabs of their own here, so each tab found is a separator. With count 2, a,
    // b, c is cut after the second tab, and the resize drops that tab too.
    for (int n = 0; n < count; ++n) cut = text_.find('\t', cut) + 1;
    text_.resize(cut - 1);
    present = count;
  }
  text_.append(static_cast<size_t>(count - present), '\t');
  anyRow_ = true;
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
    for (const auto& cell : row) text.AddCell(cell);
    text.EndRow();
  }
  return text.Take();
}
