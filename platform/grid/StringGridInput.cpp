// The current cell, the selection, and the mouse and keys that move them.
#include "GridAccessible.h"
#include "StringGridImpl.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

using grid::Avail;
using grid::Axis;

// Passing false collapses the selection to the new cell; out-of-range indices are pulled in by
// MoveTo.
void StringGrid::SetCurrentCell(int col, int row) { MoveTo(col, row, false); }

// Mouse, keys, Tab and SelectAll all change the current cell through here. With `extend` the
// anchor stays, so the selection spans from it to the new cell; a caller that wants another anchor
// sets it first, as SelectAll does.
void StringGrid::MoveTo(int col, int row, bool extend) {
  Impl& g = *d;
  // Fixed cells never become current. The clamps need at least one cell beyond the fixed ones on
  // both axes, else their bounds cross.
  col = std::clamp(col, g.cols.Fixed(), g.cols.Count() - 1);
  row = std::clamp(row, g.rows.Fixed(), g.rows.Count() - 1);
  const bool changed = col != g.col || row != g.row;
  g.col = col;
  g.row = row;
  if (!extend) {
    g.anchorCol = col;
    g.anchorRow = row;
  }
  const QSize vp = viewport()->size();
  g.rows.SetFirst(g.rows.FirstShowing(row, Avail(g.rows, vp.height())));
  g.cols.SetFirst(g.cols.FirstShowing(col, Avail(g.cols, vp.width())));
  UpdateScrollBars();
  viewport()->update();
  // Sent only for a real move, whereas SelectionMoved goes out each time: a plain click on the
  // current cell can still collapse a wider selection.
  if (changed) emit CurrentCellChanged(col, row);
  grid::NotifyCurrentCell(this, col, row);
  emit SelectionMoved();
}

// The cell under a point of the viewport; a point past the last cell gives
// the nearest one, and a point in the fixed part gives -1 on that axis.
QPoint StringGrid::CellAt(const QPoint& pos) const {
  auto index = [](const Axis& a, int p) -> int {
    const int64_t fixedEnd = a.Pos(a.Fixed());
    if (p < fixedEnd) return -1;
    // Undoes the scrolling: with the fixed part ending at 65 and the first scrolled column
    // starting at 195, x = 100 looks up 195 + 100 - 65 = 230 on the unscrolled axis.
    const int64_t i = a.IndexAt(a.Pos(a.First()) + p - fixedEnd);
    return static_cast<int>(std::clamp<int64_t>(i, a.Fixed(), a.Count() - 1));
  };
  return QPoint(index(d->cols, pos.x()), index(d->rows, pos.y()));
}

std::optional<QPoint> StringGrid::CellUnder(const QPoint& pos) const {
  const QPoint cell = CellAt(pos);
  // CellAt gives the nearest cell even for a point past the last one; the rectangle test turns
  // that into no cell.
  if (cell.x() < 0 || cell.y() < 0 || !CellRect(cell.x(), cell.y()).contains(pos))
    return std::nullopt;
  return cell;
}

void StringGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  setFocus(Qt::MouseFocusReason);
  // Tried before the cell lookup, since a title's border lies in the title row and the press would
  // otherwise count as a click on the title.
  if (StartSizing(event->position().toPoint())) return;
  const QPoint cell = CellAt(event->position().toPoint());
  if (cell.y() < 0) {
    const int x = event->position().toPoint().x();
    // CellAt gives -1 over fixed columns. These don't scroll, so x is looked up on the axis
    // directly.
    const int col =
        x < d->cols.Pos(d->cols.Fixed()) ? static_cast<int>(d->cols.IndexAt(x)) : cell.x();
    if (col >= 0 && col < d->cols.Count()) emit HeaderClicked(col);
    return;
  }
  if (cell.x() < 0) return;
  // Set only for a press on a scrollable cell, so that moves after a press on a title or a fixed
  // column select nothing.
  d->dragging = true;
  MoveTo(cell.x(), cell.y(), event->modifiers() & Qt::ShiftModifier);
}

void StringGrid::mouseMoveEvent(QMouseEvent* event) {
  const bool sized = ContinueSizing(event->position().toPoint(), event->buttons());
  // Comes after ContinueSizing, which may just have ended the drag, so the cursor matches the new
  // state.
  ShowSizingCursor(event->position().toPoint());
  if (sized) return;
  if (!d->dragging || !(event->buttons() & Qt::LeftButton)) return;
  const QPoint pos = event->position().toPoint();
  QPoint cell = CellAt(pos);
  // Dragging above or left of the scrolled part reaches one cell further.
  if (cell.x() < 0) cell.setX(d->cols.First() - 1);
  if (cell.y() < 0) cell.setY(d->rows.First() - 1);
  // Past the bottom or right edge the selection grows one cell per move event from the current
  // cell, however far out the pointer is; MoveTo scrolls it into view and stops at the last one.
  if (pos.y() >= viewport()->height()) cell.setY(d->row + 1);
  if (pos.x() >= viewport()->width()) cell.setX(d->col + 1);
  MoveTo(cell.x(), cell.y(), true);
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    d->dragging = false;
    // Must precede ShowSizingCursor, which keeps the resize cursor as long as a column is being
    // sized.
    EndSizing();
    ShowSizingCursor(event->position().toPoint());
  }
  QAbstractScrollArea::mouseReleaseEvent(event);
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && FitColAt(event->position().toPoint())) return;
  QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
  Impl& g = *d;
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  // CancelSizing returns false when no border is being dragged, and Escape then goes on to the
  // base class.
  if (event->key() == Qt::Key_Escape && CancelSizing()) return;
  // At least one row, so that the page keys still move when the view is too low to show a full
  // row.
  const int page = std::max(1, g.rows.FullyShown(Avail(g.rows, viewport()->height())));
  int col = g.col, row = g.row;
  switch (event->key()) {
    case Qt::Key_Left:
      col = std::max(g.cols.Fixed(), col - 1);
      break;
    case Qt::Key_Right:
      col = std::min(g.cols.Count() - 1, col + 1);
      break;
    case Qt::Key_Up:
      row = std::max(g.rows.Fixed(), row - 1);
      break;
    case Qt::Key_Down:
      row = std::min(g.rows.Count() - 1, row + 1);
      break;
    case Qt::Key_PageUp:
      row = static_cast<int>(std::max<int64_t>(g.rows.Fixed(), int64_t{row} - page));
      break;
    case Qt::Key_PageDown:
      // Added in 64 bits: near the top of the int range, row + page would overflow before the
      // limit applied.
      row = static_cast<int>(std::min<int64_t>(g.rows.Count() - 1, int64_t{row} + page));
      break;
    case Qt::Key_Home:
      col = g.cols.Fixed();
      if (ctrl) row = g.rows.Fixed();
      break;
    case Qt::Key_End:
      col = g.cols.Count() - 1;
      if (ctrl) row = g.rows.Count() - 1;
      break;
    default:
      return QAbstractScrollArea::keyPressEvent(event);
  }
  MoveTo(col, row, shift);
}

// Tab walks the cells row by row and wraps round, never leaving the grid.
void StringGrid::TabStep(bool forward) {
  const Impl& g = *d;
  int col = g.col, row = g.row;
  if (forward) {
    // With 5 columns and 5 rows, one of each fixed, (4, 2) steps to (1, 3), and the last cell (4,
    // 4) wraps to (1, 1).
    if (++col >= g.cols.Count()) {
      col = g.cols.Fixed();
      if (++row >= g.rows.Count()) row = g.rows.Fixed();
    }
  } else {
    if (--col < g.cols.Fixed()) {
      col = g.cols.Count() - 1;
      if (--row < g.rows.Fixed()) row = g.rows.Count() - 1;
    }
  }
  MoveTo(col, row, false);
}

bool StringGrid::focusNextPrevChild(bool next) {
  if (!d->tabsMoveCells) return QAbstractScrollArea::focusNextPrevChild(next);
  TabStep(next);
  // True tells Qt that the request was handled, so the focus stays here.
  return true;
}

bool StringGrid::TabsMoveCells() const { return d->tabsMoveCells; }
void StringGrid::SetTabsMoveCells(bool on) { d->tabsMoveCells = on; }
int StringGrid::RowHeaderCol() const { return d->rowHeaderCol; }
void StringGrid::SetRowHeaderCol(int col) { d->rowHeaderCol = std::max(-1, col); }

bool StringGrid::event(QEvent* event) {
  // With TabsMoveCells, Tab and Shift+Tab stay in the grid; otherwise they
  // move the focus on as everywhere else. Ctrl+Tab and Ctrl+Shift+Tab always
  // move the focus on, the way out of a widget that takes Tab itself.
  const Impl& g = *d;
  const bool tabs = g.tabsMoveCells;
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      // Shift+Tab can arrive as Backtab or as Tab with Shift held; both go backwards.
      const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
      if (key->modifiers() & Qt::ControlModifier) {
        // Calls the base class by name: the grid's own override would step a cell instead when
        // tabsMoveCells is on.
        QAbstractScrollArea::focusNextPrevChild(forward);
        return true;
      }
      if (tabs) {
        TabStep(forward);
        return true;
      }
    }
  }
  // The current cell's dotted frame is drawn only with the focus, so gaining or losing it needs a
  // repaint.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) viewport()->update();
  if (event->type() == QEvent::ToolTip) return ShowCutText(static_cast<QHelpEvent*>(event));
  // Escape during a drag of a border ends the drag, whatever it is a
  // shortcut for.
  if (event->type() == QEvent::ShortcutOverride && g.sizingCol >= 0 &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Accepting the override makes Qt send Escape as an ordinary key press, which keyPressEvent
    // turns into CancelSizing.
    event->accept();
    return true;
  }
  if (tabs && event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void StringGrid::changeEvent(QEvent* event) {
  // Renews the metrics and forgets the cached character widths before the repaint; otherwise texts
  // would be fitted by the old font's widths.
  if (event->type() == QEvent::FontChange) d->SetFont(font());
  if (event->type() == QEvent::FontChange || event->type() == QEvent::EnabledChange)
    viewport()->update();
  QAbstractScrollArea::changeEvent(event);
}
