#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <functional>
#include <optional>

#include "Announcer.h"
#include "BankCommands.h"
#include "BankGrid.h"
#include "EditBankDialog.h"
#include "ErrorBox.h"
#include "RegisterContext.h"
#include "RegisterHistory.h"
#include "RegisterSteps.h"
#include "Storage.h"
#include "StringGrid.h"

namespace {

// A double click on a cell edits its bank. It acts on the cell under its
// first press, which made that cell current: the press may scroll a row
// shown in part into view, and the second press then lands elsewhere.
class DoubleClicks : public QObject {
 public:
  DoubleClicks(StringGrid* grid, std::function<void()> edit)
      : QObject(grid), grid_(grid), edit_(std::move(edit)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
      return false;
    auto* click = static_cast<QMouseEvent*>(event);
    if (click->button() != Qt::LeftButton) return false;
    if (event->type() == QEvent::MouseButtonPress) {
      pressed_ = grid_->CellUnder(click->position().toPoint());
      return false;
    }
    if (!pressed_ || *pressed_ != QPoint(grid_->Col(), grid_->Row())) return false;
    pressed_.reset();
    edit_();
    return true;
  }

 private:
  StringGrid* grid_;
  std::function<void()> edit_;
  std::optional<QPoint> pressed_;
};

void EditCurrentBank(const RegisterContext& context) {
  // Once: a key that reached the grid behind an open dialog asks nothing.
  if (QApplication::activeModalWidget()) return;
  BanksStorage* storage = context.Storage();
  if (!storage) return;
  const std::optional<std::int32_t> place = context.Rows->BankInRow(context.Grid->Row());
  if (!place) return;
  const BankView bank = storage->Item(*place);
  const std::optional<TypedBank> changed =
      AskChangedBank(context.Window, TypedBank{bank.GetName(), bank.GetAddress(), bank.GetStatus(),
                                               bank.GetPercent(), bank.GetCapital()});
  if (!changed) return;
  HandleErrors([&] {
    context.History->Do(ChangeBankStep(*storage, *place, changed->Name, changed->Address,
                                       changed->Status, changed->Percent, changed->Capital),
                        QStringLiteral("Изменение банка…"));
    Announce(context.Window, QStringLiteral("Банк в строке %1 изменён").arg(context.Grid->Row()));
  });
}

}  // namespace

Command EditBankCommand(const RegisterContext& context) {
  Command edit;
  edit.Text = QStringLiteral("Изменить банк…");
  edit.Keys = {QKeySequence(Qt::Key_F2), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
  edit.KeysReach = Qt::WidgetShortcut;
  edit.Run = [context] { EditCurrentBank(context); };
  context.Grid->viewport()->installEventFilter(
      new DoubleClicks(context.Grid, [context] { EditCurrentBank(context); }));
  return edit;
}
