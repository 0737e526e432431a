/*
 * Searches the shown banks for a text and moves the grid to the hit. The dialog supplies a new
 * search through its callback, while the repeat commands reuse the last one; both run Find, which
 * searches from the current cell, selects the hit and reports it. One Finder, owned by the window,
 * keeps the dialog, the last search and the repeat actions for all three commands.
 */
#include "FindCommand.h"

#include <QAction>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "Announcer.h"
#include "BankFields.h"
#include "BankGrid.h"
#include "BankSearch.h"
#include "ErrorBox.h"
#include "FindDialog.h"
#include "MessageBox.h"
#include "ProgressDialog.h"
#include "RegisterContext.h"
#include "Storage.h"
#include "StringGrid.h"

namespace {

// The last search and the dialog, shared by the three commands.
class Finder : public QObject {
 public:
  explicit Finder(const RegisterContext& context) : QObject(context.Window), context_(context) {}

  void OpenDialog() {
    // The repeat actions are added once, when the dialog is made, so Repeats must have been called
    // before the first opening for the keys to work there.
    if (!dialog_) {
      dialog_ = new FindDialog(context_.Window,
                               [this](const CellSearch& s, bool down) { Find(s, down); });
      // The dialog is a window of its own: F3 and Shift+F3 work in it too.
      dialog_->addActions(again_);
    }
    dialog_->Open();
  }

  // "Найти далее" and "Найти ранее", once made.
  void Repeats(QAction* action) { again_.append(action); }

  // With no search made yet there is nothing to repeat, so the dialog opens instead.
  void Again(bool down) {
    if (last_)
      Find(*last_, down);
    else
      OpenDialog();
  }

 private:
  void Find(const CellSearch& search, bool down) {
    const BanksStorage* storage = context_.Storage();
    if (!storage) return;
    // Stored before searching, so a search that finds nothing can be repeated too. Coming from
    // Again, search is the stored value itself and is assigned to itself.
    last_ = search;
    const BankGrid& rows = *context_.Rows;
    StringGrid* grid = context_.Grid;
    HandleErrors([&] {
      // The search goes on from the current cell, among the banks shown;
      // the № column counts as before the first field.
      const BankCell from{rows.SearchPlace(grid->Row()), grid->Col() - 1};
      // Declared outside the block so that the progress dialog is gone before a message box
      // appears or the grid moves.
      CellFound found;
      {
        ProgressDialog progress(
            dialog_ && dialog_->isVisible() ? static_cast<QWidget*>(dialog_) : context_.Window,
            QStringLiteral("Поиск…"));
        found = FindCell(*storage, rows.ShownBanks(), search, from, down, &progress,
                         rows.ShownPlaces());
      }
      if (!found.Hit) {
        // Empties the line that may still describe an earlier hit.
        if (dialog_) dialog_->SetResult(QString());
        ShowMessageBox("Не удаётся найти \"" + search.Text + "\"", MessageKind::Information);
        return;
      }
      // Hit->Bank counts the shown rows from 0, so bank 0 lands in the first data row. Fields
      // shift likewise: field 2 is grid column 3, after "№".
      const int row = found.Hit->Bank + BankGrid::kFirstRow;
      grid->SetCurrentCell(found.Hit->Field + 1, row);
      // The hit is in view now; the dialog is not to cover it.
      if (dialog_ && dialog_->isVisible()) {
        const QRect cell = grid->CellRect(found.Hit->Field + 1, row);
        // The cell's rectangle is relative to the viewport, while the dialog compares it with its
        // own frame on the screen, hence the mapping to global coordinates.
        dialog_->KeepClearOf(QRect(grid->viewport()->mapToGlobal(cell.topLeft()), cell.size()));
      }
      QString text = QStringLiteral("Найдено: строка %1, %2")
                         .arg(row)
                         .arg(QString::fromUtf8(bank_fields::kTitles[found.Hit->Field]));
      // The wrap is named by direction: a downward search goes on from the start, an upward one
      // from the end.
      if (found.Wrapped)
        text += down ? QStringLiteral(" (поиск продолжен с начала)")
                     : QStringLiteral(" (поиск продолжен с конца)");
      if (dialog_) dialog_->SetResult(text);
      Announce(context_.Window, text);
    });
  }

  const RegisterContext context_;
  QPointer<FindDialog> dialog_;
  QList<QAction*> again_;
  std::optional<CellSearch> last_;
};

}  // namespace

std::vector<Command> FindCommands(const RegisterContext& context) {
  auto* finder = new Finder(context);
  const auto registered = [context] { return context.Storage() != nullptr; };
  Command find;
  find.Text = QStringLiteral("Найти…");
  find.Keys = {QKeySequence(Qt::CTRL | Qt::Key_F)};
  find.Enabled = registered;
  find.Run = [finder] { finder->OpenDialog(); };
  Command next;
  next.Text = QStringLiteral("Найти далее");
  next.Keys = {QKeySequence(Qt::Key_F3)};
  next.Enabled = registered;
  next.Run = [finder] { finder->Again(true); };
  // Hands the finished action to the finder, which adds it to the dialog when that is made.
  next.Made = [finder](QAction* action) { finder->Repeats(action); };
  Command previous;
  previous.Text = QStringLiteral("Найти ранее");
  previous.Keys = {QKeySequence(Qt::SHIFT | Qt::Key_F3)};
  previous.Enabled = registered;
  previous.Run = [finder] { finder->Again(false); };
  previous.Made = [finder](QAction* action) { finder->Repeats(action); };
  return {find, next, previous};
}
