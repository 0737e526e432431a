// Drawing a StringGrid: only the rows and columns in view.
#include "StringGridImpl.h"

#include <QPainter>
#include <algorithm>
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
  const double ascent = g.exactMetrics.ascent();
  const double lineHeight = g.exactMetrics.ascent() + g.exactMetrics.descent();
  const QColor fixedLine = Blend(pal.color(QPalette::Button), pal.color(QPalette::ButtonText), 0.4);
  const QColor dataLine = Blend(pal.color(QPalette::Base), pal.color(QPalette::Text), 0.25);

  // The columns and rows in view (index, start): the fixed ones, then from
  // LeftCol and TopRow.
  std::vector<std::pair<int, int>>& cols = g.paintCols;
  std::vector<std::pair<int, int>>& rows = g.paintRows;
  cols.clear();
  rows.clear();
  Impl::ForEachInView(g.cols, vp.width(), [&](int c, int x) { cols.emplace_back(c, x); });
  Impl::ForEachInView(g.rows, vp.height(), [&](int r, int y) { rows.emplace_back(r, y); });
  std::string rowBuf;
  for (const auto& [r, y] : rows) {
    const int h = g.rows.Size(r);
    const std::string_view rowText = g.RowCells(r, rowBuf);
    for (const auto& [c, x] : cols) {
      const int w = g.cols.Size(c);
      const QRect cell(x, y, w, h);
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
      if (!rowText.empty()) {
        const std::string_view text = CellOf(rowText, c);
        if (!text.empty()) {
          p.setPen(textColor);
          QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
          // No text is shown cut without a mark: a number missing its last
          // digits would read as another number.
          const int room = g.TextRoom(c, r, x, vp.width(), canScroll);
          if (!g.SurelyFits(shown, room) && g.metrics.horizontalAdvance(shown) > room)
            shown = g.metrics.elidedText(shown, Qt::ElideRight, room);
          // Drawn at its baseline, centred as a one-line layout would be: a
          // layout per cell costs more than the rest of the frame.
          const double baseline = y + (h - lineHeight) / 2 + ascent;
          const bool clip = lineHeight > h;
          if (clip) {
            p.save();
            p.setClipRect(cell);
          }
          p.drawText(QPointF(x + kTextIndent, baseline), shown);
          if (clip) p.restore();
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
  }
  if (cols.empty() || rows.empty()) return;

  // Lines to the right of and below every cell, drawn a column's or a row's
  // run at a time: those of the fixed cells in their own colour.
  const int xFixedEnd = static_cast<int>(g.cols.Pos(g.cols.Fixed()));
  const int yFixedEnd = static_cast<int>(g.rows.Pos(g.rows.Fixed()));
  const int xEnd = cols.back().second + g.cols.Size(cols.back().first);
  const int yEnd = rows.back().second + g.rows.Size(rows.back().first);
  const bool fixedRowsShown = g.rows.Fixed() > 0 && rows.front().first < g.rows.Fixed();
  const bool dataRowsShown = rows.back().first >= g.rows.Fixed();
  for (const auto& [c, x] : cols) {
    const int lx = x + g.cols.Size(c);
    if (fixedRowsShown) {
      p.setPen(fixedLine);
      p.drawLine(lx, 0, lx, std::min(yEnd, yFixedEnd - 1));
    }
    if (dataRowsShown) {
      p.setPen(c < g.cols.Fixed() ? fixedLine : dataLine);
      p.drawLine(lx, fixedRowsShown ? yFixedEnd : 0, lx, yEnd);
    }
  }
  for (const auto& [r, y] : rows) {
    const int ly = y + g.rows.Size(r);
    const bool fixedRow = r < g.rows.Fixed();
    const int dataFrom = fixedRow ? xEnd + 1 : cols.front().first < g.cols.Fixed() ? xFixedEnd : 0;
    if (dataFrom > 0) {
      p.setPen(fixedLine);
      p.drawLine(0, ly, std::min(xEnd, dataFrom - 1), ly);
    }
    if (dataFrom <= xEnd) {
      p.setPen(dataLine);
      p.drawLine(dataFrom, ly, xEnd, ly);
    }
  }
}

// ---------------------------------------------------------------------------
