#include "GridAccessible.h"

#include "StringGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <unordered_map>

// The grid shows itself as a table whose cells are made on demand and kept in
// QAccessible's cache while they lie inside the grid. Cells read their texts
// through the grid's public API at the moment they are asked.
//
// The table's rows are the grid's rows below the fixed ones, so that a
// reader counts the data rows; the fixed rows' cells are the column headers.
// Its children are all cells, the fixed ones first, in the grid's order.

namespace {

class GridAccessible;

class GridCellAccessible : public QAccessibleInterface,
                           public QAccessibleTableCellInterface,
                           public QAccessibleTextInterface {
 public:
  GridCellAccessible(StringGrid* grid, int row, int col) : grid_(grid), row_(row), col_(col) {}

  bool isValid() const override {
    return grid_ && row_ < grid_->RowCount() && col_ < grid_->ColCount();
  }
  QObject* object() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(grid_);
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    // A sorted column's header tells the order, as a reader says it.
    if (t == QAccessible::Description) {
      if (Sorted() == 0) return {};
      return Sorted() > 0 ? QStringLiteral("по возрастанию") : QStringLiteral("по убыванию");
    }
    if (t != QAccessible::Name && t != QAccessible::Value) return {};
    return Text();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect r = grid_->CellRect(col_, row_);
    if (r.isEmpty()) return {};
    return QRect(grid_->viewport()->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override {
    if (isValid() && row_ < grid_->FixedRows()) return QAccessible::ColumnHeader;
    if (isValid() && col_ < grid_->FixedCols()) return QAccessible::RowHeader;
    return QAccessible::Cell;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    s.selectable = role() == QAccessible::Cell;
    s.selected = isSelected();
    s.focusable = s.selectable;
    s.focused = grid_->hasFocus() && grid_->Col() == col_ && grid_->Row() == row_;
    s.readOnly = true;
    // A cell counts as shown while its row is: a reader that reads the
    // shown cells of a row then never leaves out a column scrolled aside,
    // such as the row's number.
    s.invisible =
        grid_->CellRect(col_, row_).isEmpty() && grid_->CellRect(grid_->LeftCol(), row_).isEmpty();
    s.disabled = !grid_->isEnabled();
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableCellInterface)
      return static_cast<QAccessibleTableCellInterface*>(this);
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
  }

  // The Text interface: read-only, no caret, no selection.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override {
    const QString all = Text();
    if (end < 0 || end > all.size()) end = static_cast<int>(all.size());
    start = std::clamp(start, 0, end);
    return all.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Text().size()); }
  QRect characterRect(int offset) const override {
    const QString all = Text();
    const QRect cell = rect();
    if (cell.isEmpty() || offset < 0 || offset >= all.size()) return {};
    // Texts are drawn left-aligned, 2 pixels in, vertically centred.
    const QFontMetrics fm(grid_->font());
    const int x = cell.left() + 2 + fm.horizontalAdvance(all.left(offset));
    return QRect(x, cell.center().y() - fm.height() / 2, fm.horizontalAdvance(all.at(offset)),
                 fm.height());
  }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = 0;
    *end = std::max(offset, characterCount());
    // The ARIA name and values of a sorted column's header.
    if (Sorted() == 0) return {};
    return Sorted() > 0 ? QStringLiteral("sort:ascending;") : QStringLiteral("sort:descending;");
  }

  bool isSelected() const override {
    if (!isValid() || role() != QAccessible::Cell) return false;
    return grid_->Selection().contains(col_, row_);
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override;
  int columnIndex() const override { return col_; }
  int rowIndex() const override { return isValid() ? row_ - grid_->FixedRows() : -1; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

  // Where the cell lies in the grid, fixed rows counted.
  int Row() const { return row_; }
  int Col() const { return col_; }

 private:
  QString Text() const {
    return isValid() ? QString::fromStdString(grid_->Cells(col_, row_)) : QString();
  }
  // 1 when this header cell shows an ascending sort, -1 descending, else 0.
  int Sorted() const {
    if (!isValid() || role() != QAccessible::ColumnHeader || grid_->SortIndicatorCol() != col_ ||
        row_ != grid_->FixedRows() - 1)
      return 0;
    return grid_->SortIndicatorOrder() == Qt::AscendingOrder ? 1 : -1;
  }

  QPointer<StringGrid> grid_;
  int row_;
  int col_;
};

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit GridAccessible(StringGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
  ~GridAccessible() override { ClearCells(); }

  StringGrid* Grid() const { return static_cast<StringGrid*>(object()); }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  int childCount() const override {
    return static_cast<int>(
        std::min<int64_t>(static_cast<int64_t>(Grid()->RowCount()) * Grid()->ColCount(), INT_MAX));
  }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    const int cols = Grid()->ColCount();
    return GridCell(index / cols, index % cols);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child || child->role() == QAccessible::Table) return -1;
    auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    if (!cell || cell->table() != this) return -1;
    const auto* ours = static_cast<const GridCellAccessible*>(child);
    const int64_t index = static_cast<int64_t>(ours->Row()) * Grid()->ColCount() + ours->Col();
    return index < INT_MAX ? static_cast<int>(index) : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint p = Grid()->viewport()->mapFromGlobal(QPoint(x, y));
    // Only the few cells in view can be under a point.
    const QRect sel(0, 0, Grid()->ColCount(), Grid()->RowCount());
    for (int r = 0; r < Grid()->RowCount(); ++r) {
      if (r >= Grid()->FixedRows() && r < Grid()->TopRow()) r = Grid()->TopRow();
      const QRect rowRect = Grid()->CellRect(Grid()->FixedCols() > 0 ? 0 : Grid()->LeftCol(), r);
      if (rowRect.isEmpty()) break;
      if (p.y() < rowRect.top() || p.y() > rowRect.bottom()) continue;
      for (int c = 0; c < sel.width(); ++c) {
        if (c >= Grid()->FixedCols() && c < Grid()->LeftCol()) c = Grid()->LeftCol();
        const QRect cr = Grid()->CellRect(c, r);
        if (cr.isEmpty()) break;
        if (cr.contains(p)) return GridCell(r, c);
      }
      break;
    }
    return nullptr;
  }
  QString text(QAccessible::Text t) const override {
    QString s = QAccessibleWidget::text(t);
    // A reader says this once, when the grid takes the focus (Orca 43 drops
    // the table's own focus when a cell's follows at once): where the user
    // is, and the key that leaves the grid, in few words.
    if (t == QAccessible::Description && s.isEmpty()) {
      s = CurrentCellText() + QStringLiteral(". ") +
          (Grid()->TabsMoveCells() ? QStringLiteral("Выход из таблицы: Ctrl+Tab")
                                   : QStringLiteral("Выход из таблицы: Tab"));
    }
    return s;
  }
  // "Название, строка 1: Волга-кредит": the current cell's column header, its
  // row (the fixed column's text, else its number among the data rows) and
  // its text.
  QString CurrentCellText() const {
    const StringGrid* g = Grid();
    const int col = g->Col(), row = g->Row();
    QStringList place;
    if (g->FixedRows() > 0) place << QString::fromStdString(g->Cells(col, 0)).trimmed();
    if (g->FixedCols() > 0) {
      place << QString::fromStdString(g->Cells(0, row)).trimmed();
    } else {
      place << QStringLiteral("строка %1").arg(int64_t{row} - g->FixedRows() + 1);
    }
    place.removeAll(QString());
    const QString text = QString::fromStdString(g->Cells(col, row)).trimmed();
    return place.join(QStringLiteral(", ")) + QStringLiteral(": ") +
           (text.isEmpty() ? QStringLiteral("пусто") : text);
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  // Rows count from the first row below the fixed ones.
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0) return nullptr;
    return GridCell(
        static_cast<int>(std::min<int64_t>(int64_t{row} + Grid()->FixedRows(), INT_MAX)), column);
  }
  // A cell by its place in the grid, fixed rows counted.
  QAccessibleInterface* GridCell(int row, int column) const {
    StringGrid* g = Grid();
    if (row < 0 || column < 0 || row >= g->RowCount() || column >= g->ColCount()) return nullptr;
    const int64_t key = (static_cast<int64_t>(row) << 32) | static_cast<uint32_t>(column);
    auto it = cells_.find(key);
    if (it != cells_.end()) {
      if (QAccessibleInterface* iface = QAccessible::accessibleInterface(it->second)) return iface;
      cells_.erase(it);
    }
    auto* iface = new GridCellAccessible(g, row, column);
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(iface);
    cells_.emplace(key, id);
    return iface;
  }
  int selectedCellCount() const override {
    const QRect s = Grid()->Selection();
    return static_cast<int>(
        std::min<int64_t>(static_cast<int64_t>(s.width()) * s.height(), INT_MAX));
  }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    const QRect s = Grid()->Selection();
    // A huge selection is listed only as far as anyone can read it.
    for (int r = s.top(); r <= s.bottom() && cells.size() < 10000; ++r) {
      for (int c = s.left(); c <= s.right(); ++c) cells << GridCell(r, c);
    }
    return cells;
  }
  QString columnDescription(int column) const override {
    return Grid()->FixedRows() > 0 ? QString::fromStdString(Grid()->Cells(column, 0)) : QString();
  }
  QString rowDescription(int row) const override {
    const int col = HeaderCol();
    return col >= 0 && row >= 0
               ? QString::fromStdString(Grid()->Cells(col, row + Grid()->FixedRows()))
               : QString();
  }
  // The column that names the rows, -1 for none.
  int HeaderCol() const {
    if (Grid()->FixedCols() > 0) return 0;
    return Grid()->RowHeaderCol() < Grid()->ColCount() ? Grid()->RowHeaderCol() : -1;
  }
  int selectedColumnCount() const override { return SelectedColumns().width(); }
  int selectedRowCount() const override { return SelectedRows().height(); }
  int columnCount() const override { return Grid()->ColCount(); }
  int rowCount() const override { return Grid()->RowCount() - Grid()->FixedRows(); }
  QList<int> selectedColumns() const override {
    QList<int> list;
    const QRect s = SelectedColumns();
    for (int c = s.left(); c <= s.right(); ++c) list << c;
    return list;
  }
  // The list of a huge selection goes only as far as anyone can read it; its
  // count stays exact.
  QList<int> selectedRows() const override {
    QList<int> list;
    const QRect s = SelectedRows();
    for (int r = s.top(); r <= s.bottom() && list.size() < 10000; ++r) list << r;
    return list;
  }
  bool isColumnSelected(int column) const override {
    const QRect s = SelectedColumns();
    return column >= s.left() && column <= s.right();
  }
  bool isRowSelected(int row) const override {
    const QRect s = SelectedRows();
    return row >= s.top() && row <= s.bottom();
  }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  // Cells still inside the grid stay valid, so that references a reader
  // holds from before keep working; the others go.
  void modelChange(QAccessibleTableModelChangeEvent*) override {
    const int rows = Grid()->RowCount(), cols = Grid()->ColCount();
    for (auto it = cells_.begin(); it != cells_.end();) {
      const auto* cell =
          static_cast<GridCellAccessible*>(QAccessible::accessibleInterface(it->second));
      if (cell && cell->Row() < rows && cell->Col() < cols) {
        ++it;
        continue;
      }
      if (cell) QAccessible::deleteAccessibleInterface(it->second);
      it = cells_.erase(it);
    }
  }

  void ClearCells() {
    for (const auto& [key, id] : cells_) {
      if (QAccessible::accessibleInterface(id)) QAccessible::deleteAccessibleInterface(id);
    }
    cells_.clear();
  }

 private:
  // A whole row (column) counts as selected only when the selection spans
  // every non-fixed cell of it. Empty when none is. Rows as the table
  // counts them.
  QRect SelectedRows() const {
    const QRect s = Grid()->Selection();
    const bool whole = s.left() == Grid()->FixedCols() && s.right() == Grid()->ColCount() - 1;
    return whole ? s.translated(0, -Grid()->FixedRows()) : QRect();
  }
  QRect SelectedColumns() const {
    const QRect s = Grid()->Selection();
    const bool whole = s.top() == Grid()->FixedRows() && s.bottom() == Grid()->RowCount() - 1;
    return whole ? s : QRect();
  }

  mutable std::unordered_map<int64_t, QAccessible::Id> cells_;
};

// The fixed rows are the column headers, the first fixed column (or else the
// grid's row-header column) the row header, of every cell, a header cell
// included: readers ask the table for a column's header through the cell in
// its first row, and for a row's through the cell in its first column.
QList<QAccessibleInterface*> GridCellAccessible::columnHeaderCells() const {
  QList<QAccessibleInterface*> list;
  if (!isValid()) return list;
  auto* table = static_cast<GridAccessible*>(parent());
  for (int r = 0; table && r < grid_->FixedRows(); ++r) list << table->GridCell(r, col_);
  return list;
}

QList<QAccessibleInterface*> GridCellAccessible::rowHeaderCells() const {
  QList<QAccessibleInterface*> list;
  if (!isValid()) return list;
  auto* table = static_cast<GridAccessible*>(parent());
  const int col = table ? table->HeaderCol() : -1;
  if (col >= 0) list << table->GridCell(row_, col);
  return list;
}

QAccessibleInterface* GridFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("StringGrid") && object && object->isWidgetType()) {
    return new GridAccessible(static_cast<StringGrid*>(object));
  }
  return nullptr;
}

}  // namespace

namespace {

// What changed in a grid since its last event.
struct PendingChange {
  QPointer<StringGrid> grid;  // null once the grid is gone
  bool reset = false;
  int firstRow = INT_MAX;
  int lastRow = -1;
};

QHash<StringGrid*, PendingChange>& Pending() {
  static QHash<StringGrid*, PendingChange> pending;
  return pending;
}

grid::TableEventWatcher watcher = nullptr;

bool Listening() { return watcher || QAccessible::isActive(); }

void Send(QAccessibleTableModelChangeEvent* event) {
  if (watcher) watcher(event);
  if (QAccessible::isActive()) {
    QAccessible::updateAccessibility(event);  // also tells the table
  } else if (QAccessibleInterface* iface = event->accessibleInterface()) {
    // A watcher alone: the table still drops the cells that are gone.
    if (iface->tableInterface()) iface->tableInterface()->modelChange(event);
  }
}

void SendPending(StringGrid* grid) {
  const PendingChange change = Pending().take(grid);
  if (!Listening()) return;
  // A change in the fixed rows changes the headers: the table starts afresh.
  if (change.reset || (change.lastRow >= 0 && change.firstRow < grid->FixedRows())) {
    QAccessibleTableModelChangeEvent event(grid, QAccessibleTableModelChangeEvent::ModelReset);
    Send(&event);
  } else if (change.lastRow >= 0) {
    // In the table's rows, which start below the fixed ones.
    const int fixed = grid->FixedRows();
    QAccessibleTableModelChangeEvent event(grid, QAccessibleTableModelChangeEvent::DataChanged);
    event.setFirstRow(change.firstRow - fixed);
    event.setLastRow(std::min(change.lastRow, grid->RowCount() - 1) - fixed);
    event.setFirstColumn(0);
    event.setLastColumn(grid->ColCount() - 1);
    Send(&event);
  }
}

}  // namespace

// A display of a million rows makes a million calls here: they are gathered
// into one event, sent when the event loop next runs.
void grid::NotifyShapeChanged(StringGrid* grid, int firstRow, int lastRow) {
  if (!Listening()) return;
  auto& pending = Pending();
  auto it = pending.find(grid);
  // An entry whose grid is gone was left by an earlier grid at this address.
  if (it == pending.end() || !it->grid) {
    it = pending.insert(grid, PendingChange{grid});
    QTimer::singleShot(0, grid, [grid] { SendPending(grid); });
  }
  if (firstRow < 0) {
    it->reset = true;
  } else {
    it->firstRow = std::min(it->firstRow, firstRow);
    it->lastRow = std::max(it->lastRow, lastRow < 0 ? firstRow : lastRow);
  }
}

void grid::WatchTableEvents(TableEventWatcher w) { watcher = w; }

void grid::InstallAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(GridFactory);
    return true;
  }();
  (void)installed;
}

void grid::NotifyCurrentCell(StringGrid* grid, int col, int row) {
  if (!QAccessible::isActive() || !grid->hasFocus()) return;
  if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid)) {
    if (QAccessibleInterface* cell = static_cast<GridAccessible*>(iface)->GridCell(row, col)) {
      QAccessibleEvent event(iface, QAccessible::Focus);
      event.setChild(iface->indexOfChild(cell));
      QAccessible::updateAccessibility(&event);
    }
  }
}
