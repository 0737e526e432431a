/*
 * Keeps the shape and the texts of a grid consistent while its counts, sizes, cells and row source
 * change. Geometry setters adjust one of the two axes in the shared Impl and finish with
 * ShapeChanged; writes to a single row go through StoreRow, then refresh and announce just that
 * row. A row's text lies in the store or is made by the row source, and the written set marks the
 * source's rows that the store overrides. The source range, that set and the store therefore have
 * to change together.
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

// Keeps list positions: "23 x 116" gives 23, -1, 116, where -1 makes Axis use the default size. A
// negative number becomes 0, not the default. Repeated separators count as one, so "23,,116" holds
// two sizes.
std::vector<int> ParseSizes(const QString& text) {
  std::vector<int> sizes;
  for (const QString& part :
       text.split(QRegularExpression(QStringLiteral("[\\s,;]+")), Qt::SkipEmptyParts)) {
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
  // Qt no longer clears the viewport before a paint, so painting has to cover every pixel of the
  // exposed area or old pixels stay visible.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  d->SetFont(font());
  // A disabled grid looks like an enabled one, frame and scroll bars included.
  KeepLookWhenDisabled(this);
  UpdateScrollBars();
  InstallCommands();
}

// Defined here, where Impl is a complete type; the header only declares it, and unique_ptr cannot
// delete an incomplete type.
StringGrid::~StringGrid() = default;

int StringGrid::ColCount() const { return d->cols.Count(); }
int StringGrid::RowCount() const { return d->rows.Count(); }
int StringGrid::FixedRows() const { return d->rows.Fixed(); }
int StringGrid::FixedCols() const { return d->cols.Fixed(); }
int StringGrid::Col() const { return d->col; }
int StringGrid::Row() const { return d->row; }
int StringGrid::TopRow() const { return d->rows.First(); }
int StringGrid::LeftCol() const { return d->cols.First(); }

QRect StringGrid::Selection() const {
  // Both corners are inclusive: anchor (4, 7) and current cell (2, 9) give columns 2 to 4 and rows
  // 7 to 9, a width and height of 3.
  return QRect(QPoint(std::min(d->col, d->anchorCol), std::min(d->row, d->anchorRow)),
               QPoint(std::max(d->col, d->anchorCol), std::max(d->row, d->anchorRow)));
}

void StringGrid::SetRowCount(int count) {
  if (count == d->rows.Count()) return;
  count = std::max(count, 1);
  const bool fixedChanged = count <= d->rows.Fixed();
  // Leaves one ordinary row: with 5 fixed rows, a count of 3 makes 2 of them fixed.
  if (fixedChanged) d->rows.SetFixed(count - 1);
  d->rows.SetCount(count);
  d->store.Truncate(count);
  CutRowSource(count);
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
    // Only ever falls until SetRowSource sets it anew, so widening the grid again does not raise
    // it.
    d->sourceCols = std::min(d->sourceCols, count);
    std::vector<std::pair<int, std::string>> cut;
    d->store.ForEach([&](int row, std::string_view text) {
      auto cells = SplitCells(text);
      if (static_cast<int>(cells.size()) > count) {
        cells.resize(static_cast<size_t>(count));
        cut.emplace_back(row, JoinCells(cells));
      }
    });
    // Written back only after ForEach ends, since Set may repack the chunk whose texts ForEach is
    // handing out as views.
    for (const auto& [row, text] : cut) d->store.Set(row, text);
  }
  ShapeChanged();
}

// Rows from `count` on no longer come from the row source.
void StringGrid::CutRowSource(int count) {
  Impl& g = *d;
  // A source on rows 10 to 109 keeps 40 rows when count is 50; at a count of 10 or less none
  // remain and the source is released.
  if (g.sourceFirst + g.sourceCount > count) g.sourceCount = std::max(0, count - g.sourceFirst);
  std::erase_if(g.written, [count](int r) { return r >= count; });
  if (g.sourceCount == 0) {
    g.source.reset();
    g.written.clear();
  }
}

void StringGrid::SetFixedRows(int count) {
  // The upper bound keeps one row scrollable. The clamp needs a row count of at least 1, which
  // SetRowCount maintains.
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
  const bool moved = col != g.col || row != g.row;
  g.col = col;
  g.row = row;
  ShapeChanged();
  // Emitted last, so that a slot reading the grid finds the new cell, selection and view already
  // in place.
  if (moved) emit CurrentCellChanged(col, row);
}

std::string StringGrid::Cells(int col, int row) const {
  if (col < 0 || col >= d->cols.Count() || row < 0 || row >= d->rows.Count()) return {};
  std::string buf;
  return std::string(CellOf(d->RowCells(row, buf), col));
}

void StringGrid::SetCells(int col, int row, std::string_view text) {
  if (col < 0 || col >= d->cols.Count() || row < 0 || row >= d->rows.Count()) return;
  text = UpToNul(text);
  std::string buf;
  std::vector<std::string_view> cells = SplitCells(d->RowCells(row, buf));
  if (cells.size() <= static_cast<size_t>(col)) cells.resize(static_cast<size_t>(col) + 1);
  cells[col] = text;
  // Joined into a string of its own because the store must not be given text that points into
  // itself. Writing column 3 of a row with two cells puts an empty cell between them; clearing the
  // last cell shortens the row.
  const std::string joined = JoinCells(cells);
  StoreRow(row, joined);
  UpdateRow(row);
  grid::NotifyShapeChanged(this, row, row);
}

void StringGrid::SetRowText(int row, std::string_view text) {
  if (row < 0 || row >= d->rows.Count()) return;
  grid::SplitRowText(text, d->cols.Count(), d->scratch);
  StoreRow(row, d->scratch);
  UpdateRow(row);
  grid::NotifyShapeChanged(this, row, row);
}

void StringGrid::SetRowSource(int first, int count, std::shared_ptr<const grid::RowSource> source) {
  Impl& g = *d;
  first = std::max(first, 0);
  // With 100 rows, first 95 and count 10 leave 5 rows, so first + count cannot pass the row count
  // unless count is 0.
  count = source ? std::clamp(count, 0, std::max(0, g.rows.Count() - first)) : 0;
  if (count == 0) source.reset();
  // Rows of the old source outside the new range keep what they showed.
  if (g.source) {
    std::string buf;
    // Has to run while the old source is still installed, as its texts exist nowhere else. Each
    // row copied costs store memory, so ending a large source can be expensive.
    for (int r = g.sourceFirst; r < g.sourceFirst + g.sourceCount; ++r) {
      if ((r >= first && r < first + count) || !g.FromSource(r)) continue;
      const std::string cells(g.RowCells(r, buf));
      StoreRow(r, cells);
    }
  }
  // Texts stored earlier in the new range would otherwise linger beneath the source; with the
  // marks cleared too, its rows all start out unwritten.
  g.store.Clear(first, first + count);
  g.written.clear();
  g.source = std::move(source);
  g.sourceFirst = first;
  g.sourceCount = count;
  g.sourceCols = g.cols.Count();
  ShapeChanged();
}

// Keeps a row's cells (NUL-separated) in the store, over what a source gave.
void StringGrid::StoreRow(int row, std::string_view cells) {
  Impl& g = *d;
  const bool mark = row >= g.sourceFirst && row - g.sourceFirst < g.sourceCount;
  // The mark is needed even for empty cells: the store keeps nothing for a row without text, so
  // only the mark stops the source's text from showing again.
  const bool added = mark && g.written.insert(row).second;
  try {
    g.store.Set(row, cells);
  } catch (...) {
    // Set changes nothing when it throws, so removing a mark added by this call lets the source's
    // text show again. A mark from an earlier write stays, since its text is still stored.
    if (added) g.written.erase(row);
    throw;
  }
}

int StringGrid::DefaultColWidth() const { return d->cols.Default(); }
void StringGrid::SetDefaultColWidth(int width) {
  d->cols.SetDefault(width);
  ShapeChanged();
}
int StringGrid::ColWidth(int col) const { return d->cols.Size(col); }
void StringGrid::SetColWidth(int col, int width) {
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
  // Axis holds explicit sizes in a list reaching up to the highest index set, so sizing row
  // 1000000 alone allocates 1000001 entries and rebuilds all their positions.
  d->rows.SetSize(row, height);
  ShapeChanged();
}

// Entries left at the default are given as plain numbers, so setting this text again pins them and
// they stop following DefaultColWidth.
QString StringGrid::ColWidthsText() const { return d->cols.Text(); }
void StringGrid::SetColWidthsText(const QString& widths) {
  // Replaces the whole list: columns past its end return to the default width, even if SetColWidth
  // had sized them.
  d->cols.SetSizes(ParseSizes(widths));
  ShapeChanged();
}
QString StringGrid::RowHeightsText() const { return d->rows.Text(); }
void StringGrid::SetRowHeightsText(const QString& heights) {
  d->rows.SetSizes(ParseSizes(heights));
  ShapeChanged();
}
