/*
 * Converts between a row's single NUL-separated text and its cells. The readers return views into
 * the caller's buffer, valid only while that buffer lives unchanged; the writers build new text.
 */
#include "GridRowStore.h"

namespace grid {

// A column past the last separator gives an empty view, so cells dropped by JoinCells read back as
// empty.
std::string_view CellOf(std::string_view row, int col) {
  size_t start = 0;
  for (int i = 0; i < col; ++i) {
    const size_t nul = row.find('\0', start);
    if (nul == std::string::npos) return {};
    start = nul + 1;
  }
  const size_t end = row.find('\0', start);
  return row.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::vector<std::string_view> SplitCells(std::string_view row) {
  std::vector<std::string_view> cells;
  if (row.empty()) return cells;
  size_t start = 0;
  while (true) {
    const size_t nul = row.find('\0', start);
    if (nul == std::string::npos) {
      cells.push_back(row.substr(start));
      return cells;
    }
    cells.push_back(row.substr(start, nul - start));
    start = nul + 1;
  }
}

// The cells "a", "", "b", "" become a NUL NUL b: inner empties keep later columns in place.
std::string JoinCells(const std::vector<std::string_view>& cells) {
  size_t n = cells.size();
  while (n > 0 && cells[n - 1].empty()) --n;
  std::string row;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) row.push_back('\0');
    row.append(cells[i]);
  }
  return row;
}

// `text` must not view `cells`, which is cleared before `text` is read.
void SplitRowText(std::string_view text, int cols, std::string& cells) {
  // One pass, appending into a buffer the caller reuses: no allocation per row.
  cells.clear();
  int lines = 0;
  size_t lineStart = 0;
  const size_t n = text.size();
  size_t i = 0;
  auto endLine = [&](size_t lineEnd) {
    if (lines > 0) cells.push_back('\0');
    if (lineEnd == lineStart) {
      cells.push_back(' ');
    } else {
      cells.append(text.data() + lineStart, lineEnd - lineStart);
    }
    ++lines;
  };
  // On exit `i` ends the unfinished line; "a\n" leaves it equal to `lineStart`, so no second cell
  // follows.
  for (; i < n && lines < cols; ++i) {
    const char ch = text[i];
    if (ch == '\0') break;
    if (ch != '\r' && ch != '\n') continue;
    endLine(i);
    if (ch == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    lineStart = i + 1;
  }
  // A last line without a break.
  if (lines < cols && i > lineStart) endLine(i);
}

// Without a NUL, find gives npos and substr keeps the whole text.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace grid
