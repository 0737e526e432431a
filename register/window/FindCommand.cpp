/*
 * Searches the register's banks from the grid's current cell and moves the grid to the hit. The
 * constructor makes three actions whose searches all end in Find: the dialog calls it with new
 * terms, Again with those kept in last_. The storage is asked for through a callback at each
 * search, so no pointer to it is kept in between.
 */
#include "FindCommand.h"

#include <QAction>
#include <QWidget>

#include "Announcer.h"
#include "ErrorBox.h"
#include "FindDialog.h"
#include "MessageBox.h"
#include "ProgressDialog.h"
#include "Storage.h"
#include "StringGrid.h"

namespace {

const char* const kColumns[] = {"Название", "Адрес", "Статус", "Проценты", "Капитал"};

}  // namespace

FindCommand::FindCommand(QWidget* window, StringGrid* grid,
                         std::function<const BanksStorage*()> storage)
    : QObject(window), window_(window), grid_(grid), storage_(std::move(storage)) {
  const auto add = [&](const QString& text, QKeySequence key, auto slot) {
    auto* action = new QAction(text, window);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setShortcutVisibleInContextMenu(true);
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, slot);
    // The window makes the shortcut work wherever the focus is in it; the grid lists the action in
    // its context menu.
    window->addAction(action);
    grid->addAction(action);
    // Again takes the first action of this list for "Найти…", so that one has to be added first.
    actions_.append(action);
  };
  add(QStringLiteral("Найти…"), QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
    // Made at the first use and then shown again, so its boxes keep what was typed.
    if (!dialog_)
      dialog_ = new FindDialog(window_, [this](const CellSearch& s, bool down) { Find(s, down); });
    dialog_->Open();
  });
  add(QStringLiteral("Найти далее"), QKeySequence(Qt::Key_F3), [this] { Again(true); });
  add(QStringLiteral("Найти ранее"), QKeySequence(Qt::SHIFT | Qt::Key_F3),
      [this] { Again(false); });
}

void FindCommand::SetEnabled(bool on) {
  for (QAction* action : actions_) action->setEnabled(on);
}

void FindCommand::Again(bool down) {
  if (last_)
    Find(*last_, down);
  else
    actions_.first()->trigger();
}

void FindCommand::Find(const CellSearch& search, bool down) {
  const BanksStorage* storage = storage_();
  if (!storage) return;
  // Kept before the search runs, so F3 also repeats a search that found nothing or was broken off
  // by an exception.
  last_ = search;
  HandleErrors([&] {
    // The rows that show banks; the № column counts as before the first field.
    const std::int32_t banks = std::min<std::int32_t>(storage->Count(), grid_->RowCount() - 1);
    // Grid rows and columns are one higher than bank and field numbers: row 5, column 2 is bank 4,
    // field 1 («Адрес»). The hit is converted back the same way below.
    const BankCell from{grid_->Row() - 1, grid_->Col() - 1};
    CellFound found;
    {
      // The inner block closes the progress dialog before a message box or the result is shown.
      ProgressDialog progress(
          dialog_ && dialog_->isVisible() ? static_cast<QWidget*>(dialog_) : window_,
          QStringLiteral("Поиск…"));
      found = FindCell(*storage, banks, search, from, down, &progress);
    }
    if (!found.Hit) {
      // Clears the text of an earlier hit, which would otherwise stay in the dialog beside the
      // message.
      if (dialog_) dialog_->SetResult(QString());
      ShowMessageBox("Не удаётся найти \"" + search.Text + "\"", MessageKind::Information);
      return;
    }
    const int row = found.Hit->Bank + 1;
    grid_->SetCurrentCell(found.Hit->Field + 1, row);
    QString text = QStringLiteral("Найдено: строка %1, %2")
                       .arg(row)
                       .arg(QString::fromUtf8(kColumns[found.Hit->Field]));
    if (found.Wrapped)
      text += down ? QStringLiteral(" (поиск продолжен с начала)")
                   : QStringLiteral(" (поиск продолжен с конца)");
    if (dialog_) dialog_->SetResult(text);
    Announce(window_, text);
  });
}
