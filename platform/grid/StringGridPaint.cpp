// Drawing a StringGrid: only the rows and columns in view.
#include "StringGridImpl.h"

#include <QPainter>
#include <utility>
#include <vector>

using grid::CellOf;
using grid::kArrowRoom;
using grid::kTextIndent;

namespace {

// A colour part of the way from `from` to `to`. Lines drawn so keep their
// contrast with the cells under any palette, dark ones included.
QColor Blend(const QColor& from, const QColor& to, double part) {
  auto mix = [part](int a, int b) { return static_cast<int>(a + (b - a) * part + 0.5); };
  return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                mix(from.blue(), to.blue()));
}

// A small filled triangle at the right of the cell: pointing up for
// ascending, down for descending, as table programs draw it.
void DrawSortArrow(QPainter& p, const QRect& cell, Qt::SortOrder order, const QColor& color) {
  const int cx = cell.right() - 5, cy = cell.center().y();
  const QPolygon up({QPoint(cx - 4, cy + 2), QPoint(cx + 4, cy + 2), QPoint(cx, cy - 2)});
  const QPolygon down({QPoint(cx - 4, cy - 2), QPoint(cx + 4, cy - 2), QPoint(cx, cy + 2)});
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPolygon(order == Qt::AscendingOrder ? up : down);
  p.restore();
}

}  // namespace

void StringGrid::SetSortIndicator(int col, Qt::SortOrder order) {
  if (col == d->sortCol && order == d->sortOrder) return;
  d->sortCol = col;
  d->sortOrder = order;
  viewport()->update();
}

int StringGrid::SortIndicatorCol() const { return d->sortCol; }
Qt::SortOrder StringGrid::SortIndicatorOrder() const { return d->sortOrder; }

void StringGrid::paintEvent(QPaintEvent*) {
  const Impl& g = *d;
  QPainter p(viewport());
  // The same look whether enabled or not.
  QPalette pal = palette();
  pal.setCurrentColorGroup(QPalette::Active);
  const QSize vp = viewport()->size();
  p.fillRect(QRect(QPoint(0, 0), vp), pal.color(QPalette::Base));
  p.setFont(font());

  const QRect sel = Selection();
  const bool focused = hasFocus();
  const bool canScroll = CanScrollCols();
  const QColor fixedLine = Blend(pal.color(QPalette::Button), pal.color(QPalette::ButtonText), 0.4);
  const QColor dataLine = Blend(pal.color(QPalette::Base), pal.color(QPalette::Text), 0.25);

  // The columns in view, left to right: the fixed ones, then from LeftCol.
  std::vector<std::pair<int, int>> cols;  // index, x
  {
    int64_t x = 0;
    for (int c = 0; c < g.cols.Count() && x < vp.width(); ++c) {
      if (c == g.cols.Fixed()) c = g.cols.First();
      if (c >= g.cols.Count()) break;
      cols.emplace_back(c, static_cast<int>(x));
      x += g.cols.Size(c) + 1;
    }
  }
  std::string rowBuf;
  int64_t y = 0;
  for (int r = 0; r < g.rows.Count() && y < vp.height(); ++r) {
    if (r == g.rows.Fixed()) r = g.rows.First();
    if (r >= g.rows.Count()) break;
    const int h = g.rows.Size(r);
    const std::string_view rowText = g.RowCells(r, rowBuf);
    for (const auto& [c, x] : cols) {
      const int w = g.cols.Size(c);
      const QRect cell(x, static_cast<int>(y), w, h);
      const bool fixed = r < g.rows.Fixed() || c < g.cols.Fixed();
      const bool current = c == g.col && r == g.row;
      const bool selected = !fixed && sel.contains(c, r);
      QColor textColor;
      if (fixed) {
        p.fillRect(cell, pal.color(QPalette::Button));
        // A raised edge, like a heading button.
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(cell.topLeft(), cell.topRight());
        p.drawLine(cell.topLeft(), cell.bottomLeft());
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(cell.bottomLeft(), cell.bottomRight());
        p.drawLine(cell.topRight(), cell.bottomRight());
        textColor = pal.color(QPalette::ButtonText);
      } else if (selected) {
        p.fillRect(cell, pal.color(QPalette::Highlight));
        textColor = pal.color(QPalette::HighlightedText);
      } else {
        textColor = pal.color(QPalette::Text);
      }
      const bool arrow = c == g.sortCol && r == g.rows.Fixed() - 1;
      // Lines to the right of and below every cell.
      p.setPen(fixed ? fixedLine : dataLine);
      p.drawLine(x + w, cell.top(), x + w, cell.bottom() + 1);
      p.drawLine(x, cell.bottom() + 1, x + w, cell.bottom() + 1);
      if (!rowText.empty()) {
        const std::string_view text = CellOf(rowText, c);
        if (!text.empty()) {
          p.setPen(textColor);
          QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
          // No text is shown cut without a mark: a number missing its last
          // digits would read as another number.
          const int room = g.TextRoom(c, r, x, vp.width(), canScroll);
          if (g.metrics.horizontalAdvance(shown) > room)
            shown = g.metrics.elidedText(shown, Qt::ElideRight, room);
          const QRect textRect = cell.adjusted(kTextIndent, 0, arrow ? -kArrowRoom : 0, 0);
          p.save();
          p.setClipRect(arrow ? cell.adjusted(0, 0, -kArrowRoom, 0) : cell);
          p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
          p.restore();
        }
      }
      if (arrow) DrawSortArrow(p, cell, g.sortOrder, pal.color(QPalette::ButtonText));
      if (current && focused && !fixed) {
        // Drawn by hand: some styles draw focus frames only after keyboard use.
        QPen pen(pal.color(QPalette::HighlightedText));
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.drawRect(cell.adjusted(1, 1, -2, -2));
      }
    }
    y += h + 1;
  }
}

// ---------------------------------------------------------------------------
