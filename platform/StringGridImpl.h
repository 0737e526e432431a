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
};

namespace grid {
// The pixels that show the scrollable part of an axis.
inline int64_t Avail(const Axis& axis, int viewportSize) { return viewportSize - axis.Pos(axis.Fixed()); }
}  // namespace grid
