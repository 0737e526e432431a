// Where the cells of a StringGrid lie, and scrolling.
#include "GridAccessible.h"
#include "StringGridImpl.h"

#include <QScrollBar>
#include <algorithm>

using grid::Avail;
using grid::Axis;

QRect StringGrid::CellRect(int col, int row) const {
  if (col < 0 || row < 0 || col >= d->cols.Count() || row >= d->rows.Count()) return {};
  if (col >= d->cols.Fixed() && col < d->cols.First()) return {};
  if (row >= d->rows.Fixed() && row < d->rows.First()) return {};
  const QSize vp = viewport()->size();
  // Fixed cells stay where they are; the others move up or left by what is scrolled away. With
  // Pos(Fixed) 25, Pos(First) 250 and Pos(i) 300, the cell starts at 25 + 300 - 250 = 75.
  auto start = [](const Axis& a, int i) {
    return i < a.Fixed() ? a.Pos(i) : a.Pos(a.Fixed()) + a.Pos(i) - a.Pos(a.First());
  };
  const int64_t x = start(d->cols, col);
  const int64_t y = start(d->rows, row);
  // Compared in 64 bits before the casts, as positions in a long grid can exceed an int. A cell
  // partly in view gives its whole rectangle, which may reach past the viewport.
  if (x >= vp.width() || y >= vp.height()) return {};
  return QRect(static_cast<int>(x), static_cast<int>(y), d->cols.Size(col), d->rows.Size(row));
}

// Keeps the current cell, the selection and the first shown cells inside
// the grid after any change of its shape, and fits the scroll bars to it.
void StringGrid::ShapeChanged() {
  Impl& g = *d;
  // Needs fewer fixed rows or columns than there are in all, which the count and fixed setters
  // ensure.
  auto clampTo = [](int v, const Axis& a) { return std::clamp(v, a.Fixed(), a.Count() - 1); };
  const int col = clampTo(g.col, g.cols), row = clampTo(g.row, g.rows);
  g.anchorCol = clampTo(g.anchorCol, g.cols);
  g.anchorRow = clampTo(g.anchorRow, g.rows);
  g.cols.SetFirst(clampTo(g.cols.First(), g.cols));
  g.rows.SetFirst(clampTo(g.rows.First(), g.rows));
  grid::NotifyShapeChanged(this);
  UpdateScrollBars();
  viewport()->update();
  // The update above only queues a paint, so that paint already sees the cell stored here. The
  // signal comes last, when the view and scroll bars are in order for a slot that calls back into
  // the grid.
  if (col != g.col || row != g.row) {
    g.col = col;
    g.row = row;
    emit CurrentCellChanged(col, row);
  }
}

void StringGrid::UpdateScrollBars() {
  Impl& g = *d;
  const QSize vp = viewport()->size();
  const int64_t availY = Avail(g.rows, vp.height());
  const int64_t availX = Avail(g.cols, vp.width());
  const int maxTop = g.rows.MaxFirst(availY);
  const int maxLeft = g.cols.MaxFirst(availX);
  // A taller viewport or a smaller count lowers the furthest first row, so the view may have to
  // move back.
  g.rows.SetFirst(std::min(g.rows.First(), maxTop));
  g.cols.SetFirst(std::min(g.cols.First(), maxLeft));
  // Setting a range can change a bar's value at once. Without the flag, scrollContentsBy would
  // copy half-updated bar values back into the axes.
  updating_ = true;
  QScrollBar* v = verticalScrollBar();
  // A bar's value is the number of rows scrolled away: with 1 fixed row and maxTop 81 it runs from
  // 0 to 80.
  v->setRange(0, maxTop - g.rows.Fixed());
  v->setPageStep(std::max(1, g.rows.FullyShown(availY)));
  v->setValue(g.rows.First() - g.rows.Fixed());
  QScrollBar* h = horizontalScrollBar();
  h->setRange(0, maxLeft - g.cols.Fixed());
  h->setPageStep(std::max(1, g.cols.FullyShown(availX)));
  h->setValue(g.cols.First() - g.cols.Fixed());
  updating_ = false;
}

void StringGrid::UpdateRow(int row) {
  const Axis& a = d->rows;
  // A row scrolled away behind the fixed rows needs no repaint, nor does one below the bottom
  // edge.
  if (row >= a.Fixed() && row < a.First()) return;
  const int64_t y = row < a.Fixed() ? a.Pos(row) : a.Pos(a.Fixed()) + a.Pos(row) - a.Pos(a.First());
  if (y >= viewport()->height()) return;
  viewport()->update(0, static_cast<int>(y), viewport()->width(), a.Size(row) + 1);
}

void StringGrid::scrollContentsBy(int, int) {
  if (updating_) return;
  // Both axes are read afresh from the bars, so the distances passed in are not needed.
  d->rows.SetFirst(d->rows.Fixed() + verticalScrollBar()->value());
  d->cols.SetFirst(d->cols.Fixed() + horizontalScrollBar()->value());
  viewport()->update();
}

void StringGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

// ---------------------------------------------------------------------------
// Painting
