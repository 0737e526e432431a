#pragma once
// The state that the StringGrid's source files share; not for other users.
#include "GridAxis.h"
#include "GridRowStore.h"
#include "StringGrid.h"

#include <string>

struct StringGrid::Impl {
  grid::Axis cols{5, 1, 64};
  grid::Axis rows{5, 1, 24};
  grid::RowStore store;
  bool tabsMoveCells = false;
  int col = 1, row = 1;              // the current cell
  int anchorCol = 1, anchorRow = 1;  // the other corner of the selection
  bool dragging = false;
  std::string scratch;

  // The cells of one row, NUL-separated as the store keeps them, valid until
  // `buffer` or the row changes. Code that reads many rows goes through here
  // rather than the store, so rows made on demand need only this changed.
  std::string_view RowCells(int row, std::string& buffer) const {
    (void)buffer;
    return store.Find(row);
  }
};

namespace grid {
// The pixels that show the scrollable part of an axis.
inline int64_t Avail(const Axis& axis, int viewportSize) { return viewportSize - axis.Pos(axis.Fixed()); }
}  // namespace grid
