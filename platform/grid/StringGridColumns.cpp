// Columns that the user sizes with the mouse on the titles' borders, when
// the grid allows it.
#include <QMouseEvent>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "StringGridImpl.h"

using grid::CellOf;

namespace {
// How far from a title's border a press still takes the border.
constexpr int kGrip = 3;
}  // namespace

void StringGrid::SetUserSizedCols(bool on) {
  if (on == d->userSizedCols) return;
  if (!on) CancelSizing();
  d->userSizedCols = on;
  // The resize cursor needs moves without a button held.
  viewport()->setMouseTracking(on);
  if (!on) viewport()->unsetCursor();
}

bool StringGrid::UserSizedCols() const { return d->userSizedCols; }

int StringGrid::FittingColWidth(int col) const {
  const Impl& g = *d;
  if (col < 0 || col >= g.cols.Count()) return 0;
  int widest = 0;
  std::string buf;
  Impl::ForEachInView(g.rows, viewport()->height(), [&](int r, int) {
    const std::string_view text = CellOf(g.RowCells(r, buf), col);
    if (text.empty()) return;
    // A title keeps room for the sort arrow, so that a sort never cuts it.
    const int arrow = r < g.rows.Fixed() ? grid::kArrowRoom : 0;
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    widest = std::max(widest, g.metrics.horizontalAdvance(s) + arrow);
  });
  // The indent on the left and as much again before the line on the right.
  return std::max(kMinUserColWidth, widest + 2 * grid::kTextIndent);
}

// The column whose title's right border lies within kGrip of pos, or -1.
int StringGrid::BorderAt(const QPoint& pos) const {
  const Impl& g = *d;
  if (!g.userSizedCols || pos.y() < 0 || pos.y() >= g.rows.Pos(g.rows.Fixed())) return -1;
  int best = -1, bestDistance = kGrip + 1;
  Impl::ForEachInView(g.cols, viewport()->width(), [&](int c, int x) {
    const int distance = std::abs(pos.x() - (x + g.cols.Size(c)));
    if (distance < bestDistance) {
      best = c;
      bestDistance = distance;
    }
  });
  return best;
}

bool StringGrid::StartSizing(const QPoint& pos) {
  const int col = BorderAt(pos);
  if (col < 0) return false;
  d->sizingCol = col;
  d->sizingFrom = pos.x();
  d->sizingOld = d->cols.Size(col);
  return true;
}

bool StringGrid::ContinueSizing(const QPoint& pos, Qt::MouseButtons buttons) {
  if (d->sizingCol < 0) return false;
  // The release went elsewhere (a box came up, say): the drag ends there.
  if (!(buttons & Qt::LeftButton)) return EndSizing();
  SizeCol(d->sizingCol, std::max(kMinUserColWidth, d->sizingOld + pos.x() - d->sizingFrom));
  return true;
}

bool StringGrid::EndSizing() {
  const int col = std::exchange(d->sizingCol, -1);
  if (col < 0) return false;
  if (d->cols.Size(col) != d->sizingOld) emit ColWidthsChanged();
  return true;
}

bool StringGrid::CancelSizing() {
  const int col = std::exchange(d->sizingCol, -1);
  if (col < 0) return false;
  SizeCol(col, d->sizingOld);
  return true;
}

bool StringGrid::FitColAt(const QPoint& pos) {
  const int col = BorderAt(pos);
  if (col < 0) return false;
  const int width = FittingColWidth(col);
  if (width != d->cols.Size(col)) {
    SizeCol(col, width);
    emit ColWidthsChanged();
  }
  return true;
}

void StringGrid::SizeCol(int col, int width) {
  if (width == d->cols.Size(col)) return;
  d->cols.SetSize(col, width);
  UpdateScrollBars();
  viewport()->update();
}

void StringGrid::ShowSizingCursor(const QPoint& pos) {
  if (!d->userSizedCols) return;
  const bool onBorder = d->sizingCol >= 0 || BorderAt(pos) >= 0;
  if (onBorder == viewport()->testAttribute(Qt::WA_SetCursor)) return;
  if (onBorder) {
    viewport()->setCursor(Qt::SplitHCursor);
  } else {
    viewport()->unsetCursor();
  }
}
