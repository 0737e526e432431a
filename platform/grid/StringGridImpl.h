#pragma once
// The state that the StringGrid's source files share; not for other users.
#include "GridAxis.h"
#include "GridRowStore.h"
#include "StringGrid.h"

#include <QFontMetrics>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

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
  bool userSizedCols = false;
  // The column whose border the user drags (-1: none), where the drag began
  // and the width it had then.
  int sizingCol = -1, sizingFrom = 0, sizingOld = 0;
  int sortCol = -1;  // the column whose header shows the sort arrow
  Qt::SortOrder sortOrder = Qt::AscendingOrder;
  std::string scratch;
  // The grid's font measured; kept so that painting measures without
  // setting it up each frame (renewed by SetFont when the font changes).
  QFontMetrics metrics{QFont()};
  QFontMetricsF exactMetrics{QFont()};
  // The advances of the characters up to U+04FF (Latin and Cyrillic), each
  // measured when first met; negative: not yet.
  mutable std::array<float, 0x500> advances{};
  // The columns and rows in view while painting, kept between frames.
  mutable std::vector<std::pair<int, int>> paintCols, paintRows;

  void SetFont(const QFont& font) {
    metrics = QFontMetrics(font);
    exactMetrics = QFontMetricsF(font);
    advances.fill(-1);
  }
  // True when `text` is sure to fit into `room` pixels without shaping it:
  // its characters' advances add up well below the room, leaving margin for
  // kerning. False says nothing.
  bool SurelyFits(const QString& text, int room) const;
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
  // The pixels that the text of the cell at viewport position x may take:
  // to the cell's end (short of a title's sort arrow), or to the viewport's
  // edge where no sideways scroll can bring the rest into view (with the
  // scroll bar off, in a fixed column, in a column wider than the view). A
  // text wider than this is cut for the user.
  int TextRoom(int col, int row, int x, int viewportWidth, bool canScroll) const;
  std::optional<QPoint> DrawnCellAt(const QPoint& pos, const QSize& viewport) const;
  // Calls f(index, start) for each cell of an axis in view, in the order
  // drawn: the fixed ones, then from First, while they start inside `size`.
  template <class F>
  static void ForEachInView(const grid::Axis& axis, int size, F f) {
    int64_t at = 0;
    for (int i = 0; i < axis.Count() && at < size; ++i) {
      if (i == axis.Fixed()) i = axis.First();
      if (i >= axis.Count()) break;
      f(i, static_cast<int>(at));
      at += axis.Size(i) + 1;
    }
  }
};

namespace grid {
// The room at the right of a header cell that its sort arrow takes.
constexpr int kArrowRoom = 11;
// A cell's text starts this far in from the cell's left edge.
constexpr int kTextIndent = 2;

// The pixels that show the scrollable part of an axis.
inline int64_t Avail(const Axis& axis, int viewportSize) {
  return viewportSize - axis.Pos(axis.Fixed());
}
}  // namespace grid
