#pragma once
// The state that the StringGrid's source files share; not for other users.
#include "GridAxis.h"
#include "GridRowStore.h"
#include "StringGrid.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

struct StringGrid::Impl {
  grid::Axis cols{5, 1, 64};
  grid::Axis rows{5, 1, 24};
  grid::RowStore store;
  // Rows sourceFirst .. sourceFirst + sourceCount - 1 come from `source`,
  // cut into at most sourceCols cells, except those written directly since
  // (kept in `store`, listed in `written`).
  std::shared_ptr<const grid::RowSource> source;
  int sourceFirst = 0, sourceCount = 0, sourceCols = 0;
  std::unordered_set<int> written;
  bool tabsMoveCells = false;
  int rowHeaderCol = -1;
  int col = 1, row = 1;              // the current cell
  int anchorCol = 1, anchorRow = 1;  // the other corner of the selection
  bool dragging = false;
  int sortCol = -1;  // the column whose header shows the sort arrow
  Qt::SortOrder sortOrder = Qt::AscendingOrder;
  std::string scratch;
  mutable std::string sourceText;

  bool FromSource(int r) const {
    return r >= sourceFirst && r - sourceFirst < sourceCount && !written.count(r);
  }
  // The one way to read a row: its cells joined by NUL (as CellOf takes
  // them). A row made on demand is left in `buf`; the view lives as long as
  // `buf` and the grid stay unchanged.
  std::string_view RowCells(int r, std::string& buf) const {
    if (!FromSource(r)) return store.Find(r);
    sourceText.clear();
    source->AppendRowText(sourceText, r - sourceFirst);
    grid::SplitRowText(sourceText, sourceCols, buf);
    return buf;
  }
};

namespace grid {
// The pixels that show the scrollable part of an axis.
inline int64_t Avail(const Axis& axis, int viewportSize) {
  return viewportSize - axis.Pos(axis.Fixed());
}
}  // namespace grid
