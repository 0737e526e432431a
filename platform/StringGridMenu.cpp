// Copying the selected cells, selecting all of them, and the context menu
// that offers both.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QShortcut>

#include "CellsText.h"
#include "StringGridImpl.h"

namespace {

// Beyond this the text would take seconds and gigabytes to build (the grid
// may have 2^31 rows); such a copy is refused.
constexpr int64_t kMaxCopyCells = 20'000'000;

int64_t CellCount(const QRect& range) { return int64_t{range.width()} * range.height(); }

}  // namespace

void StringGrid::InstallCommands() {
  // Shortcuts rather than key presses: they also match Ctrl+C typed with a
  // Cyrillic layout active.
  auto add = [this](QList<QKeySequence> keys, auto slot) {
    auto* shortcut = new QShortcut(this);
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, this, slot);
  };
  add({QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)},
      [this] { CopySelection(); });
  add({QKeySequence(Qt::CTRL | Qt::Key_A)}, [this] { SelectAll(); });
  add({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)},
      [this] { ShowMenu(MenuPlace()); });
}

std::string StringGrid::SelectionText() const {
  const QRect range = Selection();
  CellsText text;
  std::string buffer;
  for (int row = range.top(); row <= range.bottom(); ++row) {
    const std::string_view cells = d->RowCells(row, buffer);
    // Walk the row's NUL-separated cells once; cells past its end are empty.
    size_t at = 0;
    for (int col = 0; col <= range.right(); ++col) {
      std::string_view cell;
      if (at <= cells.size()) {
        const size_t nul = cells.find('\0', at);
        const size_t end = nul == std::string_view::npos ? cells.size() : nul;
        cell = cells.substr(at, end - at);
        at = end + 1;
      }
      if (col >= range.left()) text.Cell(cell);
    }
    text.EndRow();
  }
  return text.Take();
}

void StringGrid::CopySelection() const {
  if (CellCount(Selection()) > kMaxCopyCells) {
    QApplication::beep();
    return;
  }
  QGuiApplication::clipboard()->setText(QString::fromStdString(SelectionText()));
}

// The current cell goes to the first cell that is not fixed, the other
// corner of the selection to the last cell.
void StringGrid::SelectAll() {
  d->anchorCol = d->cols.Count() - 1;
  d->anchorRow = d->rows.Count() - 1;
  MoveTo(d->cols.Fixed(), d->rows.Fixed(), true);
}

void StringGrid::contextMenuEvent(QContextMenuEvent* event) {
  ShowMenu(event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : MenuPlace());
  event->accept();
}

// Opened from the keyboard, the menu appears below the current cell, or at
// the top left when that cell is out of view.
QPoint StringGrid::MenuPlace() const {
  const QRect cell = CellRect(d->col, d->row);
  return viewport()->mapToGlobal(cell.isEmpty() ? QPoint(0, 0) : cell.bottomLeft());
}

void StringGrid::ShowMenu(const QPoint& globalPos) {
  // The menu key may also arrive as a context-menu event: one menu is enough.
  if (QApplication::activePopupWidget()) return;
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* copy = menu->addAction(QStringLiteral("Копировать"), this, [this] { CopySelection(); });
  copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  copy->setShortcutVisibleInContextMenu(true);
  copy->setEnabled(CellCount(Selection()) <= kMaxCopyCells);
  QAction* all = menu->addAction(QStringLiteral("Выделить всё"), this, [this] { SelectAll(); });
  all->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  all->setShortcutVisibleInContextMenu(true);
  // Commands that the window put on the grid come after the grid's own.
  const QList<QAction*> added = actions();
  if (!added.isEmpty()) {
    menu->addSeparator();
    menu->addActions(added);
  }
  menu->popup(globalPos);
}
