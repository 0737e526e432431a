#pragma once
// A grid of text cells with fixed header rows and columns, drawn and scrolled
// by itself so that it stays fast at any row count (up to 2147483647 rows;
// cells never assigned cost nothing).
#include <QAbstractScrollArea>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grid {
class RowSource;
}
class Progress;
class QHelpEvent;

class StringGrid : public QAbstractScrollArea {
  Q_OBJECT
  // Settable from a Designer form with stdset="0" properties.
  Q_PROPERTY(int ColCount READ ColCount WRITE SetColCount)
  Q_PROPERTY(int RowCount READ RowCount WRITE SetRowCount)
  Q_PROPERTY(int FixedCols READ FixedCols WRITE SetFixedCols)
  Q_PROPERTY(int FixedRows READ FixedRows WRITE SetFixedRows)
  Q_PROPERTY(int DefaultColWidth READ DefaultColWidth WRITE SetDefaultColWidth)
  Q_PROPERTY(int DefaultRowHeight READ DefaultRowHeight WRITE SetDefaultRowHeight)
  // Space-separated pixel sizes, first column (row) first: "23 111 116".
  Q_PROPERTY(QString ColWidths READ ColWidthsText WRITE SetColWidthsText)
  Q_PROPERTY(QString RowHeights READ RowHeightsText WRITE SetRowHeightsText)
  Q_PROPERTY(bool TabsMoveCells READ TabsMoveCells WRITE SetTabsMoveCells)
  Q_PROPERTY(int RowHeaderCol READ RowHeaderCol WRITE SetRowHeaderCol)
  Q_PROPERTY(bool UserSizedCols READ UserSizedCols WRITE SetUserSizedCols)

 public:
  explicit StringGrid(QWidget* parent = nullptr);
  ~StringGrid() override;

  int ColCount() const;
  void SetColCount(int count);

  int RowCount() const;
  // The row-count rule: the same count changes nothing; a count below 1 is
  // taken as 1; a count not above the fixed rows first makes the fixed rows
  // count - 1 (so a count of 1 turns the header row into an ordinary row).
  // The texts of rows cut off are dropped.
  void SetRowCount(int count);

  int FixedRows() const;
  void SetFixedRows(int count);
  int FixedCols() const;
  void SetFixedCols(int count);

  // The text of one cell (UTF-8); empty for a cell never written. Writes
  // outside the grid are ignored; a text ends at its first NUL.
  std::string Cells(int col, int row) const;
  void SetCells(int col, int row, std::string_view text);

  // The row-text rule: the row is emptied, then the text is cut into lines
  // at CR, LF or CR LF, ending at its first NUL; line k goes to column k, an
  // empty line giving " "; lines past the last column are dropped.
  void SetRowText(int row, std::string_view text);

  // Rows first .. first + count - 1 (those below the row count) read as if
  // SetRowText had given each the text of the source's row 0, 1, ... now;
  // the texts are made only when a row is read or drawn, so the source must
  // keep giving the same texts until it is replaced or its rows are cut off
  // or written. Cells and rows written afterwards override the source's.
  // A null source (or count 0) ends a source; rows that a source showed
  // outside the new range keep their texts.
  void SetRowSource(int first, int count, std::shared_ptr<const grid::RowSource> source);

  int DefaultColWidth() const;
  void SetDefaultColWidth(int width);
  int ColWidth(int col) const;
  void SetColWidth(int col, int width);
  // Off (the default): columns keep the widths they are given, and a press on a
  // title's border is a click on the title. On: dragging a title's border
  // (within a few pixels of it) widens or narrows that column, a double click on
  // the border fits the column to the widest text of the rows in view (and the
  // title), and a click elsewhere on the title still sorts (HeaderClicked).
  // Escape during a drag gives the column its old width back.
  void SetUserSizedCols(bool on);
  bool UserSizedCols() const;
  // The width a column would need to show the text of every row now in view
  // (and its title) whole; 0 for a column outside the grid.
  int FittingColWidth(int col) const;
  // The narrowest a user can make a column.
  static constexpr int kMinUserColWidth = 6;
  int DefaultRowHeight() const;
  void SetDefaultRowHeight(int height);
  int RowHeight(int row) const;
  void SetRowHeight(int row, int height);

  QString ColWidthsText() const;
  void SetColWidthsText(const QString& widths);
  QString RowHeightsText() const;
  void SetRowHeightsText(const QString& heights);

  // When on, Tab and Shift+Tab move the current cell through the rows and
  // never leave the grid; when off (the default) they move the focus on.
  bool TabsMoveCells() const;
  void SetTabsMoveCells(bool on);

  // The column whose cell names its row for a screen reader, wherever the
  // view has scrolled (a row number, say); -1 (the default) for none. The
  // fixed columns name the rows when there are any.
  int RowHeaderCol() const;
  void SetRowHeaderCol(int col);

  // The current cell and the selected range (anchor to current).
  int Col() const;
  int Row() const;
  void SetCurrentCell(int col, int row);
  // The first row shown below the fixed rows.
  int TopRow() const;
  // The first column shown right of the fixed columns.
  int LeftCol() const;
  // The selected range in cell coordinates (x = column, y = row).
  QRect Selection() const;
  // Where a cell lies in the viewport; empty when it is scrolled out of view.
  QRect CellRect(int col, int row) const;
  // The cell (x = column, y = row) drawn at a viewport position, none for
  // the space beside or below the cells.
  std::optional<QPoint> CellUnder(const QPoint& pos) const;
  // A cell's text does not fit when it is wider than the part of the cell
  // that the user sees, or can scroll into view: it is drawn cut with «…»
  // and shown whole as the cell's tooltip (the accessible text is whole).
  bool IsCut(int col, int row) const { return CutText(col, row).has_value(); }

  // The selected cells as lines of tab-separated cells (CellsText.h). With
  // a progress, Cancelled may be thrown.
  std::string SelectionText(Progress* progress = nullptr) const;
  // Ctrl+C, Ctrl+Insert, "Копировать": the selected cells to the clipboard,
  // a long copy showing its progress with "Отмена". Beyond MaxCopyCells an
  // Information box says why nothing was copied.
  void CopySelection();
  static int64_t MaxCopyCells();
  // The text of that box, for the number of cells selected and the limit;
  // the window can name what it offers instead. Without one the box gives
  // both numbers alone.
  void SetCopyLimitText(std::function<std::string(int64_t cells, int64_t limit)> text);
  // Ctrl+A, "Выделить всё": every cell but the fixed ones.
  void SelectAll();

  // An arrow in the header cell of `col` showing the order the rows are
  // sorted in, also told to screen readers; col -1 (the default) shows none.
  void SetSortIndicator(int col, Qt::SortOrder order);
  int SortIndicatorCol() const;
  Qt::SortOrder SortIndicatorOrder() const;

 signals:
  void CurrentCellChanged(int col, int row);
  // A left click on a cell of the fixed rows, at that cell's column (not
  // one on a title's border while UserSizedCols is on).
  void HeaderClicked(int col);
  // A column's width was changed by the user's drag or double click: once a
  // drag ends, not at each step of it.
  void ColWidthsChanged();
  // The current cell or the selected range may have moved (a key, a click,
  // a drag, SelectAll, SetCurrentCell); sent also when neither did.
  void SelectionMoved();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool event(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void ShapeChanged();
  void StoreRow(int row, std::string_view cells);
  void CutRowSource(int count);
  void HomeCurrentCell();
  void UpdateScrollBars();
  void UpdateRow(int row);
  void MoveTo(int col, int row, bool extend);
  void TabStep(bool forward);
  QPoint CellAt(const QPoint& pos) const;
  void InstallCommands();
  void ShowMenu(const QPoint& globalPos);
  QPoint MenuPlace() const;
  // Column sizing by the mouse (StringGridColumns.cpp); each returns whether
  // it took the event.
  int BorderAt(const QPoint& pos) const;
  bool StartSizing(const QPoint& pos);
  bool ContinueSizing(const QPoint& pos, Qt::MouseButtons buttons);
  bool EndSizing();
  bool CancelSizing();
  bool FitColAt(const QPoint& pos);
  void SizeCol(int col, int width);
  void ShowSizingCursor(const QPoint& pos);
  // Cut texts (StringGridCutCells.cpp).
  bool CanScrollCols() const;
  std::optional<QString> CutText(int col, int row) const;
  bool ShowCutText(QHelpEvent* event);

  struct Impl;
  std::unique_ptr<Impl> d;
  bool updating_ = false;
  std::function<std::string(int64_t cells, int64_t limit)> copyLimitText_;
};
