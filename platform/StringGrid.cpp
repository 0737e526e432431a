/*
 * Keeps a grid of text cells in a Qt scroll area. The Impl object holds both axes, the current
 * cell, the selection anchor and a row store with one NUL-joined string per row. Setters change
 * Impl first and refresh afterwards: a new text goes through UpdateRow and an accessibility
 * notice, new counts or sizes through ShapeChanged. Changing the fixed rows or columns also sends
 * the current cell and the view home.
 */
#include "StringGrid.h"

#include "FormLook.h"
#include "GridAccessible.h"
#include "StringGridImpl.h"

#include <QRegularExpression>
#include <QScrollBar>
#include <algorithm>

using grid::CellOf;
using grid::JoinCells;
using grid::SplitCells;
using grid::UpToNul;

namespace {

// A part that is no number becomes -1 and keeps its place, so the sizes after it do not shift;
// negative numbers become 0. "10, x; -3" gives 10, -1, 0.
std::vector<int> ParseSizes(const QString& text) {
  std::vector<int> sizes;
  for (const QString& part : text.split(QRegularExpression(QStringLiteral("[\\s,;]+")), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int v = part.toInt(&ok);
    sizes.push_back(ok ? std::max(0, v) : -1);
  }
  return sizes;
}

}  // namespace

StringGrid::StringGrid(QWidget* parent) : QAbstractScrollArea(parent), d(std::make_unique<Impl>()) {
  grid::InstallAccessibility();
  setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  verticalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setSingleStep(1);
  viewport()->setAutoFillBackground(false);
  // Qt no longer clears the viewport before a paint, so the paint code has to cover each pixel it
  // is asked for.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // A disabled grid looks like an enabled one, frame and scroll bars included.
  KeepLookWhenDisabled(this);
  UpdateScrollBars();
  InstallCommands();
}

// Defined here because destroying the unique_ptr needs the complete Impl type.
StringGrid::~StringGrid() = default;

int StringGrid::ColCount() const { return d->cols.Count(); }
int StringGrid::RowCount() const { return d->rows.Count(); }
int StringGrid::FixedRows() const { return d->rows.Fixed(); }
int StringGrid::FixedCols() const { return d->cols.Fixed(); }
int StringGrid::Col() const { return d->col; }
int StringGrid::Row() const { return d->row; }
int StringGrid::TopRow() const { return d->rows.First(); }
int StringGrid::LeftCol() const { return d->cols.First(); }

// The rectangle counts cells, not pixels, and includes both corners. The anchor may lie on any
// side of the current cell: anchor (3,1) and current (1,4) give columns 1 to 3, rows 1 to 4.
QRect StringGrid::Selection() const {
  return QRect(QPoint(std::min(d->col, d->anchorCol), std::min(d->row, d->anchorRow)),
               QPoint(std::max(d->col, d->anchorCol), std::max(d->row, d->anchorRow)));
}

void StringGrid::SetRowCount(int count) {
  if (count == d->rows.Count()) return;
  count = std::max(count, 1);
  // At least one row must stay unfixed: with 2 fixed rows, a count of 2 leaves 1 fixed. The fixed
  // number is lowered before the count, so it stays below the count throughout.
  const bool fixedChanged = count <= d->rows.Fixed();
  if (fixedChanged) d->rows.SetFixed(count - 1);
  d->rows.SetCount(count);
  d->store.Truncate(count);
  if (fixedChanged) {
    HomeCurrentCell();
  } else {
    ShapeChanged();
  }
}

void StringGrid::SetColCount(int count) {
  if (count == d->cols.Count()) return;
  count = std::max(count, 1);
  if (count <= d->cols.Fixed()) d->cols.SetFixed(count - 1);
  const bool shrinking = count < d->cols.Count();
  d->cols.SetCount(count);
  if (shrinking) {
    // The shortened rows are collected first and stored after the walk, so the store is not
    // changed while ForEach runs over it. Cells cut off are gone: widening the grid later shows
    // them empty.
    std::vector<std::pair<int, std::string>> cut;
    d->store.ForEach([&](int row, std::string_view text) {
      auto cells = SplitCells(text);
      if (static_cast<int>(cells.size()) > count) {
        cells.resize(static_cast<size_t>(count));
        cut.emplace_back(row, JoinCells(cells));
      }
    });
    for (const auto& [row, text] : cut) d->store.Set(row, text);
  }
  ShapeChanged();
}

void StringGrid::SetFixedRows(int count) {
  d->rows.SetFixed(std::clamp(count, 0, d->rows.Count() - 1));
  HomeCurrentCell();
}

void StringGrid::SetFixedCols(int count) {
  d->cols.SetFixed(std::clamp(count, 0, d->cols.Count() - 1));
  HomeCurrentCell();
}

// A change of the fixed rows or columns starts the grid afresh: the current
// cell and the view go to the first cell that is not fixed.
void StringGrid::HomeCurrentCell() {
  Impl& g = *d;
  const int col = g.cols.Fixed(), row = g.rows.Fixed();
  g.anchorCol = col;
  g.anchorRow = row;
  g.cols.SetFirst(col);
  g.rows.SetFirst(row);
  // Compared before the current cell is overwritten; the signal goes out last, when its receivers
  // find the grid already in its new state.
  const bool moved = col != g.col || row != g.row;
  g.col = col;
  g.row = row;
  ShapeChanged();
  if (moved) emit CurrentCellChanged(col, row);
}

// Outside the grid the answer is an empty string, the same as for an empty cell.
std::string StringGrid::Cells(int col, int row) const {
  if (col < 0 || col >= d->cols.Count() || row < 0 || row >= d->rows.Count()) return {};
  return std::string(CellOf(d->store.Find(row), col));
}

void StringGrid::SetCells(int col, int row, std::string_view text) {
  if (col < 0 || col >= d->cols.Count() || row < 0 || row >= d->rows.Count()) return;
  // NUL separates the cells of a stored row, so one inside the text would shift the cells after
  // it.
  text = UpToNul(text);
  std::vector<std::string_view> cells = SplitCells(d->store.Find(row));
  // Setting column 2 of a row that holds just a pads it to a, empty, c.
  if (cells.size() <= static_cast<size_t>(col)) cells.resize(static_cast<size_t>(col) + 1);
  cells[col] = text;
  // The views still point into the stored row, so the new row is built as a separate string before
  // Set replaces the old one.
  const std::string joined = JoinCells(cells);
  d->store.Set(row, joined);
  UpdateRow(row);
  grid::NotifyShapeChanged(this, row, row);
}

// Replaces the whole row: columns that get no line become empty. With three columns, "a\r\n\r\nb"
// gives a, one blank, b; with two, b is dropped.
void StringGrid::SetRowText(int row, std::string_view text) {
  if (row < 0 || row >= d->rows.Count()) return;
  // One pass: lines end at CR, LF or CR LF; the text ends at its first NUL.
  const int cols = d->cols.Count();
  std::string& joined = d->scratch;  // reused: no allocation per row
  joined.clear();
  int lines = 0;
  size_t lineStart = 0;
  const size_t n = text.size();
  size_t i = 0;
  auto endLine = [&](size_t lineEnd) {
    if (lines > 0) joined.push_back('\0');
    // An empty line is kept as one blank, so its cell is not empty.
    if (lineEnd == lineStart) {
      joined.push_back(' ');
    } else {
      joined.append(text.data() + lineStart, lineEnd - lineStart);
    }
    ++lines;
  };
  for (; i < n && lines < cols; ++i) {
    const char ch = text[i];
    if (ch == '\0') break;
    if (ch != '\r' && ch != '\n') continue;
    endLine(i);
    // Steps over the LF of a CR LF pair, which would otherwise count as a second, empty line.
    if (ch == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    lineStart = i + 1;
  }
  // A last line without a break.
  if (lines < cols && i > lineStart) endLine(i);
  d->store.Set(row, joined);
  UpdateRow(row);
  grid::NotifyShapeChanged(this, row, row);
}

int StringGrid::DefaultColWidth() const { return d->cols.Default(); }
void StringGrid::SetDefaultColWidth(int width) {
  d->cols.SetDefault(width);
  ShapeChanged();
}
int StringGrid::ColWidth(int col) const { return d->cols.Size(col); }
void StringGrid::SetColWidth(int col, int width) {
  // A column outside the grid is ignored, without a refresh.
  if (col < 0 || col >= d->cols.Count()) return;
  d->cols.SetSize(col, width);
  ShapeChanged();
}
int StringGrid::DefaultRowHeight() const { return d->rows.Default(); }
void StringGrid::SetDefaultRowHeight(int height) {
  d->rows.SetDefault(height);
  ShapeChanged();
}
int StringGrid::RowHeight(int row) const { return d->rows.Size(row); }
void StringGrid::SetRowHeight(int row, int height) {
  if (row < 0 || row >= d->rows.Count()) return;
  d->rows.SetSize(row, height);
  ShapeChanged();
}

QString StringGrid::ColWidthsText() const { return d->cols.Text(); }
void StringGrid::SetColWidthsText(const QString& widths) {
  d->cols.SetSizes(ParseSizes(widths));
  ShapeChanged();
}
QString StringGrid::RowHeightsText() const { return d->rows.Text(); }
void StringGrid::SetRowHeightsText(const QString& heights) {
  d->rows.SetSizes(ParseSizes(heights));
  ShapeChanged();
}
