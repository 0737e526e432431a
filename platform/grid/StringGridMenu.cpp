// Copying the selected cells, selecting all of them, and the context menu
// that offers both.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>
#include <algorithm>
#include <string>
#include <utility>

#include "CellsText.h"
#include "ErrorBox.h"
#include "MessageBox.h"
#include "ProgressDialog.h"
#include "RussianCount.h"
#include "StringGridImpl.h"

namespace {

// All six columns of ten million banks: the text then takes several hundred
// megabytes, and as much again each time a program asks the clipboard for
// it. Beyond this (the grid may have 2^31 rows) a copy is refused, saying
// why.
constexpr int64_t kMaxCopyCells = 60'000'000;

// Rows between two progress reports, unless their text grew by a piece
// first: a row's cells may be long.
constexpr int kReportRows = 1024;
constexpr size_t kReportBytes = size_t{1} << 20;

// What a refused copy says when the window has put no text of its own.
std::string DefaultCopyLimitText(int64_t cells, int64_t limit) {
  return "Выделено ячеек: " + GroupedCount(cells) +
         ".\nНаибольшее число ячеек для копирования: " + GroupedCount(limit) + ".";
}

int64_t CellCount(const QRect& range) { return int64_t{range.width()} * range.height(); }

// The part of a row's NUL-separated cells that holds `count` cells from
// column `first` on.
std::string_view CellRange(std::string_view cells, int first, int count) {
  size_t at = 0;
  for (int i = 0; i < first; ++i) {
    const size_t nul = cells.find('\0', at);
    if (nul == std::string_view::npos) return {};
    at = nul + 1;
  }
  size_t end = at;
  for (int i = 0; i < count; ++i) {
    const size_t nul = cells.find('\0', end);
    if (nul == std::string_view::npos) return cells.substr(at);
    end = nul + 1;
  }
  return cells.substr(at, end - 1 - at);
}

// Plain text kept as the UTF-8 bytes it was built in: no conversion and no
// copy while the window waits, only when a program asks for the text.
class PlainText : public QMimeData {
 public:
  explicit PlainText(std::string text) : text_(std::move(text)) {}
  QStringList formats() const override { return {QStringLiteral("text/plain")}; }
  bool hasFormat(const QString& type) const override { return type == QLatin1String("text/plain"); }

 protected:
  QVariant retrieveData(const QString& type, QMetaType) const override {
    if (type != QLatin1String("text/plain")) return {};
    return QByteArray(text_.data(), qsizetype(text_.size()));
  }

 private:
  std::string text_;
};

}  // namespace

void StringGrid::InstallCommands() {
  // Shortcuts rather than key presses: Qt matches a shortcut also by the
  // Latin key of another layout (Ctrl+С with a Russian layout active).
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

std::string StringGrid::SelectionText(Progress* progress) const {
  const QRect range = Selection();
  CellsText text;
  std::string buffer;
  // Room guessed from a few rows spread over the range: growing a text of
  // many megabytes step by step would copy it over and over.
  const int rows = range.height();
  const int samples = std::min(rows, 64);
  size_t sampled = 0;
  for (int i = 0; i < samples; ++i)
    sampled += d->RowCells(range.top() + int(int64_t{rows} * i / samples), buffer).size() + 1;
  text.Reserve(size_t(double(sampled) / samples * rows * 1.1) + size_t(range.width()) * rows);
  size_t reported = 0;
  for (int row = range.top(); row <= range.bottom(); ++row) {
    text.Row(CellRange(d->RowCells(row, buffer), range.left(), range.width()), range.width());
    if ((row - range.top()) % kReportRows == 0 || text.Text().size() - reported >= kReportBytes) {
      reported = text.Text().size();
      ReportProgress(progress, row - range.top(), rows);
    }
  }
  return text.Take();
}

int64_t StringGrid::MaxCopyCells() { return kMaxCopyCells; }

void StringGrid::SetCopyLimitText(std::function<std::string(int64_t cells, int64_t limit)> text) {
  copyLimitText_ = std::move(text);
}

void StringGrid::CopySelection() {
  const int64_t cells = CellCount(Selection());
  if (cells > kMaxCopyCells) {
    ShowMessageBox(copyLimitText_ ? copyLimitText_(cells, kMaxCopyCells)
                                  : DefaultCopyLimitText(cells, kMaxCopyCells),
                   MessageKind::Information);
    return;
  }
  HandleErrors([&] {
    std::string copied;
    {
      ProgressDialog progress(this, QStringLiteral("Копирование ячеек…"));
      copied = SelectionText(&progress);
    }
    QGuiApplication::clipboard()->setMimeData(new PlainText(std::move(copied)));
  });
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
