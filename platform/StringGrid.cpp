#include "StringGrid.h"

#include "Application.h"
#include "FormLook.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <climits>
#include <unordered_map>

namespace {

// One axis of the grid (rows or columns): how many, how many fixed, their
// sizes and which one is the first scrollable one shown. Positions are 64-bit
// because a count times a size goes far past 2^31; each cell is followed by a
// one-pixel line, counted in its position step.
class Axis {
 public:
  Axis(int count, int fixed, int defaultSize)
      : count_(count), fixed_(fixed), first_(fixed), default_(defaultSize) {
    prefix_.push_back(0);
  }

  int Count() const { return count_; }
  int Fixed() const { return fixed_; }
  int First() const { return first_; }
  int Default() const { return default_; }

  void SetCount(int count) { count_ = count; }
  void SetFixed(int fixed) { fixed_ = fixed; }
  void SetFirst(int first) { first_ = first; }

  int Size(int i) const {
    return i >= 0 && i < static_cast<int>(sizes_.size()) && sizes_[i] >= 0 ? sizes_[i] : default_;
  }
  int ExplicitCount() const { return static_cast<int>(sizes_.size()); }

  void SetDefault(int size) {
    default_ = std::max(0, size);
    Rebuild();
  }
  void SetSize(int i, int size) {
    if (i < 0) return;
    if (i >= static_cast<int>(sizes_.size())) {
      if (size < 0) return;
      sizes_.resize(static_cast<size_t>(i) + 1, -1);
    }
    sizes_[i] = std::max(0, size);
    Rebuild();
  }
  void SetSizes(std::vector<int> sizes) {
    sizes_ = std::move(sizes);
    Rebuild();
  }

  // The pixel offset of the start of index i from the start of index 0.
  int64_t Pos(int64_t i) const {
    const int64_t e = static_cast<int64_t>(sizes_.size());
    if (i <= e) return prefix_[static_cast<size_t>(std::max<int64_t>(i, 0))];
    return prefix_.back() + (i - e) * (static_cast<int64_t>(default_) + 1);
  }
  // The index whose cell (or line after it) holds pixel p.
  int64_t IndexAt(int64_t p) const {
    if (p < 0) return -1;
    if (p < prefix_.back()) {
      return std::upper_bound(prefix_.begin(), prefix_.end(), p) - prefix_.begin() - 1;
    }
    return static_cast<int64_t>(sizes_.size()) + (p - prefix_.back()) / (static_cast<int64_t>(default_) + 1);
  }
  // The smallest index whose start lies at or after pixel p.
  int64_t FirstAtOrAfter(int64_t p) const {
    if (p <= 0) return 0;
    if (p <= prefix_.back()) {
      return std::lower_bound(prefix_.begin(), prefix_.end(), p) - prefix_.begin();
    }
    const int64_t step = static_cast<int64_t>(default_) + 1;
    return static_cast<int64_t>(sizes_.size()) + (p - prefix_.back() + step - 1) / step;
  }

  // The last value that First may take when `avail` pixels show the
  // scrollable part: the end of the last cell then stays in view.
  int MaxFirst(int64_t avail) const {
    const int64_t f = FirstAtOrAfter(Pos(count_) - 1 - avail);
    return static_cast<int>(std::clamp<int64_t>(f, fixed_, std::max(fixed_, count_ - 1)));
  }
  // The first value that shows index i whole (or from its start, when it
  // cannot fit), changing First as little as possible.
  int FirstShowing(int i, int64_t avail) const {
    if (i < fixed_) return first_;
    if (i < first_) return i;
    const int64_t f = FirstAtOrAfter(Pos(static_cast<int64_t>(i) + 1) - 1 - avail);
    return static_cast<int>(std::clamp<int64_t>(std::max<int64_t>(f, first_), fixed_, i));
  }
  // How many scrollable cells from First fit whole into `avail` pixels.
  int FullyShown(int64_t avail) const {
    const int64_t last = FirstAtOrAfter(Pos(first_) + avail + 2) - 1;
    return static_cast<int>(std::clamp<int64_t>(last - first_, 0, count_ - first_));
  }

  QString Text() const {
    QStringList parts;
    for (size_t i = 0; i < sizes_.size(); ++i) parts << QString::number(Size(static_cast<int>(i)));
    return parts.join(' ');
  }

 private:
  void Rebuild() {
    std::vector<int64_t> prefix(sizes_.size() + 1);
    for (size_t i = 0; i < sizes_.size(); ++i) {
      prefix[i + 1] = prefix[i] + (sizes_[i] >= 0 ? sizes_[i] : default_) + 1;
    }
    prefix_ = std::move(prefix);
  }

  int count_;
  int fixed_;
  int first_;
  int default_;
  std::vector<int> sizes_;      // explicit sizes; -1 = the default
  std::vector<int64_t> prefix_;  // prefix_[i] = Pos(i) for i <= sizes_.size()
};

// The texts of the rows that were written, in chunks of rows so that a grid
// of billions of rows costs only what its written rows need. The texts of a
// chunk's rows lie in one buffer, so a row costs its text and 8 bytes, not a
// heap block of its own. A row's cells are one text, separated by NUL,
// trailing empty cells left out.
class RowStore {
 public:
  static constexpr int kChunkBits = 12;
  static constexpr int kChunkSize = 1 << kChunkBits;

  std::string_view Find(int row) const {
    const size_t c = static_cast<size_t>(row) >> kChunkBits;
    if (row < 0 || c >= chunks_.size() || !chunks_[c]) return {};
    const Chunk& chunk = *chunks_[c];
    const int i = row & (kChunkSize - 1);
    return std::string_view(chunk.text).substr(chunk.offset[i], chunk.length[i]);
  }

  // Throws std::bad_alloc, changing nothing, when memory runs out. `text`
  // must not point into the store.
  void Set(int row, std::string_view text) {
    const size_t c = static_cast<size_t>(row) >> kChunkBits;
    if (text.empty() && (c >= chunks_.size() || !chunks_[c])) return;
    if (text.size() > kMaxText) throw std::bad_alloc();
    if (c >= chunks_.size()) chunks_.resize(c + 1);
    if (!chunks_[c]) chunks_[c] = std::make_unique<Chunk>();
    Chunk& chunk = *chunks_[c];
    const int i = row & (kChunkSize - 1);
    uint32_t old = chunk.length[i];
    if (text.size() <= old) {
      // Fits where the old text was.
      std::copy(text.begin(), text.end(), chunk.text.begin() + chunk.offset[i]);
    } else {
      if (chunk.text.size() + text.size() > kMaxText) {
        chunk.Compact(i);
        old = 0;
      }
      if (chunk.text.size() + text.size() > kMaxText) throw std::bad_alloc();
      const size_t at = chunk.text.size();
      chunk.text.append(text);
      chunk.offset[i] = static_cast<uint32_t>(at);
    }
    chunk.length[i] = static_cast<uint32_t>(text.size());
    chunk.garbage += old;
    chunk.garbage -= std::min<size_t>(old, text.size());
    if (chunk.garbage > 65536 && chunk.garbage > chunk.text.size() / 2) chunk.Compact(-1);
  }

  // Drops every row from `count` on.
  void Truncate(int count) {
    const size_t c = static_cast<size_t>(count) >> kChunkBits;
    if (c >= chunks_.size()) return;
    if (Chunk* chunk = chunks_[c].get()) {
      for (int i = count & (kChunkSize - 1); i < kChunkSize; ++i) {
        chunk->garbage += chunk->length[i];
        chunk->length[i] = 0;
      }
      if (chunk->garbage > chunk->text.size() / 2) chunk->Compact(-1);
    }
    chunks_.resize(c + 1);
  }

  // Calls f(row, text) for each row with a text.
  template <class F>
  void ForEach(F f) const {
    for (size_t c = 0; c < chunks_.size(); ++c) {
      if (!chunks_[c]) continue;
      for (int i = 0; i < kChunkSize; ++i) {
        if (chunks_[c]->length[i] > 0) f(static_cast<int>((c << kChunkBits) + i), Find(static_cast<int>((c << kChunkBits) + i)));
      }
    }
  }

 private:
  static constexpr size_t kMaxText = UINT32_MAX;

  struct Chunk {
    std::string text;
    uint32_t offset[kChunkSize] = {};
    uint32_t length[kChunkSize] = {};
    size_t garbage = 0;

    // Packs the live texts together, leaving out row `skip`, about to be
    // rewritten. Keeps the chunk as it was if memory runs out.
    void Compact(int skip) {
      size_t live = 0;
      for (int i = 0; i < kChunkSize; ++i) live += i == skip ? 0 : length[i];
      std::string packed;
      packed.reserve(live);
      for (int i = 0; i < kChunkSize; ++i) {
        if (i == skip) continue;
        const uint32_t at = static_cast<uint32_t>(packed.size());
        packed.append(text, offset[i], length[i]);
        offset[i] = at;
      }
      if (skip >= 0) length[skip] = 0;
      text = std::move(packed);
      garbage = 0;
    }
  };

  std::vector<std::unique_ptr<Chunk>> chunks_;
};

std::string_view CellOf(std::string_view row, int col) {
  size_t start = 0;
  for (int i = 0; i < col; ++i) {
    const size_t nul = row.find('\0', start);
    if (nul == std::string::npos) return {};
    start = nul + 1;
  }
  const size_t end = row.find('\0', start);
  return row.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::vector<std::string_view> SplitCells(std::string_view row) {
  std::vector<std::string_view> cells;
  if (row.empty()) return cells;
  size_t start = 0;
  while (true) {
    const size_t nul = row.find('\0', start);
    if (nul == std::string::npos) {
      cells.push_back(row.substr(start));
      return cells;
    }
    cells.push_back(row.substr(start, nul - start));
    start = nul + 1;
  }
}

std::string JoinCells(const std::vector<std::string_view>& cells) {
  size_t n = cells.size();
  while (n > 0 && cells[n - 1].empty()) --n;
  std::string row;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) row.push_back('\0');
    row.append(cells[i]);
  }
  return row;
}

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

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

struct StringGrid::Impl {
  Axis cols{5, 1, 64};
  Axis rows{5, 1, 24};
  RowStore store;
  bool tabsMoveCells = false;
  int col = 1, row = 1;              // the current cell
  int anchorCol = 1, anchorRow = 1;  // the other corner of the selection
  bool dragging = false;
  std::string scratch;
};

// ---------------------------------------------------------------------------
// Accessibility: the grid shows itself as a table whose cells are made on
// demand and kept in QAccessible's cache until the grid's shape changes.

namespace {

class GridAccessible;

class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  GridCellAccessible(StringGrid* grid, int row, int col) : grid_(grid), row_(row), col_(col) {}

  bool isValid() const override { return grid_ && row_ < grid_->RowCount() && col_ < grid_->ColCount(); }
  QObject* object() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(grid_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value)) return {};
    return QString::fromStdString(grid_->Cells(col_, row_));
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
    s.invisible = grid_->CellRect(col_, row_).isEmpty();
    s.disabled = !grid_->isEnabled();
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
  }

  bool isSelected() const override {
    if (!isValid() || role() != QAccessible::Cell) return false;
    return grid_->Selection().contains(col_, row_);
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override;
  int columnIndex() const override { return col_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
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
    return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(Grid()->RowCount()) * Grid()->ColCount(), INT_MAX));
  }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    const int cols = Grid()->ColCount();
    return cellAt(index / cols, index % cols);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child || child->role() == QAccessible::Table) return -1;
    auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    if (!cell || cell->table() != this) return -1;
    const int64_t index = static_cast<int64_t>(cell->rowIndex()) * Grid()->ColCount() + cell->columnIndex();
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
        if (cr.contains(p)) return cellAt(r, c);
      }
      break;
    }
    return nullptr;
  }
  QString text(QAccessible::Text t) const override {
    QString s = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && s.isEmpty()) s = Grid()->objectName();
    return s;
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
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
    return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(s.width()) * s.height(), INT_MAX));
  }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    const QRect s = Grid()->Selection();
    // A huge selection is listed only as far as anyone can read it.
    for (int r = s.top(); r <= s.bottom() && cells.size() < 10000; ++r) {
      for (int c = s.left(); c <= s.right(); ++c) cells << cellAt(r, c);
    }
    return cells;
  }
  QString columnDescription(int column) const override {
    return Grid()->FixedRows() > 0 ? QString::fromStdString(Grid()->Cells(column, 0)) : QString();
  }
  QString rowDescription(int row) const override {
    return Grid()->FixedCols() > 0 ? QString::fromStdString(Grid()->Cells(0, row)) : QString();
  }
  int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
  int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
  int columnCount() const override { return Grid()->ColCount(); }
  int rowCount() const override { return Grid()->RowCount(); }
  // A whole row or column counts as selected only when the selection spans
  // every non-fixed cell of it.
  QList<int> selectedColumns() const override {
    QList<int> list;
    const QRect s = Grid()->Selection();
    if (s.top() == Grid()->FixedRows() && s.bottom() == Grid()->RowCount() - 1) {
      for (int c = s.left(); c <= s.right(); ++c) list << c;
    }
    return list;
  }
  QList<int> selectedRows() const override {
    QList<int> list;
    const QRect s = Grid()->Selection();
    if (s.left() == Grid()->FixedCols() && s.right() == Grid()->ColCount() - 1) {
      for (int r = s.top(); r <= s.bottom() && list.size() < 10000; ++r) list << r;
    }
    return list;
  }
  bool isColumnSelected(int column) const override { return selectedColumns().contains(column); }
  bool isRowSelected(int row) const override {
    const QRect s = Grid()->Selection();
    return s.left() == Grid()->FixedCols() && s.right() == Grid()->ColCount() - 1 && row >= s.top() &&
           row <= s.bottom();
  }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override { ClearCells(); }

  void ClearCells() {
    for (const auto& [key, id] : cells_) {
      if (QAccessible::accessibleInterface(id)) QAccessible::deleteAccessibleInterface(id);
    }
    cells_.clear();
  }

 private:
  mutable std::unordered_map<int64_t, QAccessible::Id> cells_;
};

QList<QAccessibleInterface*> GridCellAccessible::columnHeaderCells() const {
  QList<QAccessibleInterface*> list;
  if (!isValid()) return list;
  auto* table = parent() ? parent()->tableInterface() : nullptr;
  for (int r = 0; table && r < grid_->FixedRows() && r != row_; ++r) list << table->cellAt(r, col_);
  return list;
}

QList<QAccessibleInterface*> GridCellAccessible::rowHeaderCells() const {
  QList<QAccessibleInterface*> list;
  if (!isValid()) return list;
  auto* table = parent() ? parent()->tableInterface() : nullptr;
  for (int c = 0; table && c < grid_->FixedCols() && c != col_; ++c) list << table->cellAt(row_, c);
  return list;
}

QAccessibleInterface* GridFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("StringGrid") && object && object->isWidgetType()) {
    return new GridAccessible(static_cast<StringGrid*>(object));
  }
  return nullptr;
}

// Cells cached by the table interface go stale when the grid changes shape.
void NotifyShapeChanged(StringGrid* grid) {
  if (!QAccessible::isActive()) return;
  QAccessibleTableModelChangeEvent event(grid, QAccessibleTableModelChangeEvent::ModelReset);
  QAccessible::updateAccessibility(&event);
}

}  // namespace

// ---------------------------------------------------------------------------

StringGrid::StringGrid(QWidget* parent) : QAbstractScrollArea(parent), d(std::make_unique<Impl>()) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(GridFactory);
    return true;
  }();
  (void)factoryInstalled;
  setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  verticalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setSingleStep(1);
  viewport()->setAutoFillBackground(false);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // A disabled grid looks like an enabled one, frame and scroll bars included.
  KeepLookWhenDisabled(this);
  UpdateScrollBars();
}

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
  return QRect(QPoint(std::min(d->col, d->anchorCol), std::min(d->row, d->anchorRow)),
               QPoint(std::max(d->col, d->anchorCol), std::max(d->row, d->anchorRow)));
}

void StringGrid::SetRowCount(int count) {
  if (count == d->rows.Count()) return;
  count = std::max(count, 1);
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
  const bool moved = col != g.col || row != g.row;
  g.col = col;
  g.row = row;
  ShapeChanged();
  if (moved) emit CurrentCellChanged(col, row);
}

std::string StringGrid::Cells(int col, int row) const {
  if (col < 0 || col >= d->cols.Count() || row < 0 || row >= d->rows.Count()) return {};
  return std::string(CellOf(d->store.Find(row), col));
}

void StringGrid::SetCells(int col, int row, std::string_view text) {
  if (col < 0 || col >= d->cols.Count() || row < 0 || row >= d->rows.Count()) return;
  text = UpToNul(text);
  std::vector<std::string_view> cells = SplitCells(d->store.Find(row));
  if (cells.size() <= static_cast<size_t>(col)) cells.resize(static_cast<size_t>(col) + 1);
  cells[col] = text;
  const std::string joined = JoinCells(cells);
  d->store.Set(row, joined);
  UpdateRow(row);
}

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
    if (ch == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    lineStart = i + 1;
  }
  // A last line without a break.
  if (lines < cols && i > lineStart) endLine(i);
  d->store.Set(row, joined);
  UpdateRow(row);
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

// ---------------------------------------------------------------------------
// Geometry

namespace {
int64_t Avail(const Axis& axis, int viewportSize) { return viewportSize - axis.Pos(axis.Fixed()); }
}  // namespace

QRect StringGrid::CellRect(int col, int row) const {
  if (col < 0 || row < 0 || col >= d->cols.Count() || row >= d->rows.Count()) return {};
  if (col >= d->cols.Fixed() && col < d->cols.First()) return {};
  if (row >= d->rows.Fixed() && row < d->rows.First()) return {};
  const QSize vp = viewport()->size();
  auto start = [](const Axis& a, int i) {
    return i < a.Fixed() ? a.Pos(i) : a.Pos(a.Fixed()) + a.Pos(i) - a.Pos(a.First());
  };
  const int64_t x = start(d->cols, col);
  const int64_t y = start(d->rows, row);
  if (x >= vp.width() || y >= vp.height()) return {};
  return QRect(static_cast<int>(x), static_cast<int>(y), d->cols.Size(col), d->rows.Size(row));
}

// Keeps the current cell, the selection and the first shown cells inside
// the grid after any change of its shape, and fits the scroll bars to it.
void StringGrid::ShapeChanged() {
  Impl& g = *d;
  auto clampTo = [](int v, const Axis& a) { return std::clamp(v, a.Fixed(), a.Count() - 1); };
  const int col = clampTo(g.col, g.cols), row = clampTo(g.row, g.rows);
  g.anchorCol = clampTo(g.anchorCol, g.cols);
  g.anchorRow = clampTo(g.anchorRow, g.rows);
  g.cols.SetFirst(clampTo(g.cols.First(), g.cols));
  g.rows.SetFirst(clampTo(g.rows.First(), g.rows));
  NotifyShapeChanged(this);
  UpdateScrollBars();
  viewport()->update();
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
  g.rows.SetFirst(std::min(g.rows.First(), maxTop));
  g.cols.SetFirst(std::min(g.cols.First(), maxLeft));
  updating_ = true;
  QScrollBar* v = verticalScrollBar();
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
  if (row >= a.Fixed() && row < a.First()) return;
  const int64_t y = row < a.Fixed() ? a.Pos(row) : a.Pos(a.Fixed()) + a.Pos(row) - a.Pos(a.First());
  if (y >= viewport()->height()) return;
  viewport()->update(0, static_cast<int>(y), viewport()->width(), a.Size(row) + 1);
}

void StringGrid::scrollContentsBy(int, int) {
  if (updating_) return;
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
  const QColor fixedLine = pal.color(QPalette::Dark);
  const QColor dataLine = pal.color(QPalette::Midlight).darker(115);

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
  int64_t y = 0;
  for (int r = 0; r < g.rows.Count() && y < vp.height(); ++r) {
    if (r == g.rows.Fixed()) r = g.rows.First();
    if (r >= g.rows.Count()) break;
    const int h = g.rows.Size(r);
    const std::string_view rowText = g.store.Find(r);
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
      // Lines to the right of and below every cell.
      p.setPen(fixed ? fixedLine : dataLine);
      p.drawLine(x + w, cell.top(), x + w, cell.bottom() + 1);
      p.drawLine(x, cell.bottom() + 1, x + w, cell.bottom() + 1);
      if (!rowText.empty()) {
        const std::string_view text = CellOf(rowText, c);
        if (!text.empty()) {
          p.setPen(textColor);
          const QRect textRect = cell.adjusted(2, 0, 0, 0);
          p.save();
          p.setClipRect(cell);
          p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
          p.restore();
        }
      }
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
// Selection and input

void StringGrid::SetCurrentCell(int col, int row) { MoveTo(col, row, false); }

void StringGrid::MoveTo(int col, int row, bool extend) {
  Impl& g = *d;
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
  if (changed) emit CurrentCellChanged(col, row);
  if (QAccessible::isActive() && hasFocus()) {
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(this)) {
      if (QAccessibleInterface* cell = iface->tableInterface()->cellAt(row, col)) {
        QAccessibleEvent event(iface, QAccessible::Focus);
        event.setChild(iface->indexOfChild(cell));
        QAccessible::updateAccessibility(&event);
      }
    }
  }
}

// The cell under a point of the viewport; a point past the last cell gives
// the nearest one, and a point in the fixed part gives -1 on that axis.
QPoint StringGrid::CellAt(const QPoint& pos) const {
  auto index = [](const Axis& a, int p) -> int {
    const int64_t fixedEnd = a.Pos(a.Fixed());
    if (p < fixedEnd) return -1;
    const int64_t i = a.IndexAt(a.Pos(a.First()) + p - fixedEnd);
    return static_cast<int>(std::clamp<int64_t>(i, a.Fixed(), a.Count() - 1));
  };
  return QPoint(index(d->cols, pos.x()), index(d->rows, pos.y()));
}

void StringGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  setFocus(Qt::MouseFocusReason);
  const QPoint cell = CellAt(event->position().toPoint());
  if (cell.x() < 0 || cell.y() < 0) return;
  d->dragging = true;
  MoveTo(cell.x(), cell.y(), event->modifiers() & Qt::ShiftModifier);
}

void StringGrid::mouseMoveEvent(QMouseEvent* event) {
  if (!d->dragging || !(event->buttons() & Qt::LeftButton)) return;
  const QPoint pos = event->position().toPoint();
  QPoint cell = CellAt(pos);
  // Dragging above or left of the scrolled part reaches one cell further.
  if (cell.x() < 0) cell.setX(d->cols.First() - 1);
  if (cell.y() < 0) cell.setY(d->rows.First() - 1);
  if (pos.y() >= viewport()->height()) cell.setY(d->row + 1);
  if (pos.x() >= viewport()->width()) cell.setX(d->col + 1);
  MoveTo(cell.x(), cell.y(), true);
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) d->dragging = false;
  QAbstractScrollArea::mouseReleaseEvent(event);
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
  Impl& g = *d;
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const int page = std::max(1, g.rows.FullyShown(Avail(g.rows, viewport()->height())));
  int col = g.col, row = g.row;
  switch (event->key()) {
    case Qt::Key_Left: col = std::max(g.cols.Fixed(), col - 1); break;
    case Qt::Key_Right: col = std::min(g.cols.Count() - 1, col + 1); break;
    case Qt::Key_Up: row = std::max(g.rows.Fixed(), row - 1); break;
    case Qt::Key_Down: row = std::min(g.rows.Count() - 1, row + 1); break;
    case Qt::Key_PageUp: row = static_cast<int>(std::max<int64_t>(g.rows.Fixed(), int64_t{row} - page)); break;
    case Qt::Key_PageDown:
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
    default: return QAbstractScrollArea::keyPressEvent(event);
  }
  MoveTo(col, row, shift);
}

// Tab walks the cells row by row and wraps round, never leaving the grid.
void StringGrid::TabStep(bool forward) {
  const Impl& g = *d;
  int col = g.col, row = g.row;
  if (forward) {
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
  return true;
}

bool StringGrid::TabsMoveCells() const { return d->tabsMoveCells; }
void StringGrid::SetTabsMoveCells(bool on) { d->tabsMoveCells = on; }

bool StringGrid::event(QEvent* event) {
  // With TabsMoveCells, Tab and Shift+Tab (with or without Ctrl) stay in
  // the grid; otherwise they move the focus on as everywhere else.
  const bool tabs = d->tabsMoveCells;
  if (tabs && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      TabStep(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
      return true;
    }
  }
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) viewport()->update();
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
  if (event->type() == QEvent::FontChange || event->type() == QEvent::EnabledChange) viewport()->update();
  QAbstractScrollArea::changeEvent(event);
}
