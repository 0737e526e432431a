// Cells whose text does not fit: how much room a text has in view, and the
// tooltip that shows a cut text whole (painting ends it with an ellipsis).
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>
#include <string>

#include "StringGridImpl.h"

using grid::CellOf;

int StringGrid::Impl::TextRoom(int col, int row, int x, int viewportWidth, bool canScroll) const {
  const bool arrow = col == sortCol && row == rows.Fixed() - 1;
  int64_t end = int64_t{x} + cols.Size(col) - (arrow ? grid::kArrowRoom : 0);
  const bool revealable =
      canScroll && col >= cols.Fixed() && cols.Size(col) <= grid::Avail(cols, viewportWidth);
  if (!revealable) end = std::min<int64_t>(end, viewportWidth);
  return static_cast<int>(std::max<int64_t>(0, end - x - grid::kTextIndent));
}

bool StringGrid::Impl::SurelyFits(const QString& text, int room) const {
  float sum = 0;
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    // A tab goes to the next tab stop, wherever that is; other controls
    // are left to shaping too.
    if (u >= advances.size() || u < 0x20 || (u >= 0x7f && u < 0xa0)) return false;
    float& advance = advances[u];
    if (advance < 0) advance = static_cast<float>(exactMetrics.horizontalAdvance(ch));
    sum += advance;
  }
  // Kerning moves a pair by a pixel or so at most.
  return sum + 2 + text.size() * 0.25f <= room;
}

bool StringGrid::CanScrollCols() const {
  return horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

std::optional<QString> StringGrid::CutText(int col, int row) const {
  const QRect cell = CellRect(col, row);
  if (cell.isEmpty()) return std::nullopt;
  std::string buf;
  const std::string_view text = CellOf(d->RowCells(row, buf), col);
  if (text.empty()) return std::nullopt;
  const QString whole = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const int room = d->TextRoom(col, row, cell.x(), viewport()->width(), CanScrollCols());
  if (d->metrics.horizontalAdvance(whole) <= room) return std::nullopt;
  return whole;
}

// The cell drawn at a viewport position, fixed ones included.
std::optional<QPoint> StringGrid::Impl::DrawnCellAt(const QPoint& pos,
                                                    const QSize& viewport) const {
  if (!QRect(QPoint(0, 0), viewport).contains(pos)) return std::nullopt;
  auto find = [](const grid::Axis& axis, int size, int p) {
    int found = -1;
    ForEachInView(axis, size, [&](int i, int start) {
      if (p >= start && p < start + axis.Size(i)) found = i;
    });
    return found;
  };
  const int col = find(cols, viewport.width(), pos.x());
  const int row = find(rows, viewport.height(), pos.y());
  if (col < 0 || row < 0) return std::nullopt;
  return QPoint(col, row);
}

// A cut cell under the pointer shows its whole text; any other place shows
// none.
bool StringGrid::ShowCutText(QHelpEvent* event) {
  const std::optional<QPoint> cell =
      d->DrawnCellAt(viewport()->mapFrom(this, event->pos()), viewport()->size());
  const std::optional<QString> text = cell ? CutText(cell->x(), cell->y()) : std::nullopt;
  if (!text) {
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  // A bank's name is no markup: a text that Qt would take for rich text is
  // shown as it is.
  QString tip = *text;
  if (Qt::mightBeRichText(tip))
    tip = QStringLiteral("<p style='white-space:pre'>") + tip.toHtmlEscaped() +
          QStringLiteral("</p>");
  QToolTip::showText(event->globalPos(), tip, viewport(), CellRect(cell->x(), cell->y()));
  return true;
}
