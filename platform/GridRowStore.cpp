/*
 * Packs a row's cells into one string with NUL between them and takes it apart again. Trailing
 * empty cells are not stored, so a missing cell and an empty one read the same.
 */
#include "GridRowStore.h"

namespace grid {

// For a, empty, c: column 1 gives an empty view, column 2 gives c, column 3 runs out of separators
// and gives empty.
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

// The views point into the row and are valid as long as its text is unchanged.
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

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace grid
