/*
 * Applies and removes the filter on the banks the grid shows, through three commands that share
 * one Filterer. Conditions come from the dialog's boxes or from the current cell, and both go
 * through Apply, which parses them, filters the view and reports how many banks are shown. The
 * view keeps the filter in force, so the dialog and ByValue read the current conditions from there
 * rather than from a copy of their own.
 */
#include "FilterCommand.h"

#include <QPointer>
#include <QWidget>
#include <string>

#include "Announcer.h"
#include "BankFields.h"
#include "BankFilter.h"
#include "BankGrid.h"
#include "ErrorBox.h"
#include "FilterDialog.h"
#include "Numbers.h"
#include "RegisterContext.h"
#include "ShownCountText.h"
#include "Storage.h"
#include "StringGrid.h"

namespace {

// The dialog, shared by the commands.
class Filterer : public QObject {
 public:
  explicit Filterer(const RegisterContext& context) : QObject(context.Window), context_(context) {}

  void OpenDialog() {
    // The dialog is made on first use and then kept. Its reset callback applies five empty boxes,
    // so it takes the same path as "Применить".
    if (!dialog_)
      dialog_ = new FilterDialog(
          context_.Window, [this](const FilterDialog::Boxes& boxes) { Apply(boxes); },
          [this] { Apply({}); });
    // The boxes say what holds now.
    dialog_->SetBoxes(context_.Rows->View().Filter().Boxes());
    // Clears the refusal and the count left from an earlier use, which need not match the boxes
    // just filled in.
    dialog_->SetRefusal(-1, QString());
    dialog_->SetResult(QString());
    dialog_->Open();
  }

  // The current cell's value as its column's condition, the others kept.
  void ByValue() {
    const BanksStorage* storage = context_.Storage();
    const int col = context_.Grid->Col();
    const std::optional<std::int32_t> place = context_.Rows->BankInRow(context_.Grid->Row());
    // Column 0 is "№" and has no condition; a row without a bank gives no place. Both checks must
    // precede Item and the index col - 1 below.
    if (!storage || !place || col < 1 || col > BankFilter::kFields) return;
    const BankView bank = storage->Item(*place);
    const std::string value = col == 1   ? bank.GetName()
                              : col == 2 ? bank.GetAddress()
                              : col == 3 ? bank.GetStatus()
                              : col == 4 ? FormatInteger(bank.GetPercent())
                                         : FormatInteger(bank.GetCapital());
    FilterDialog::Boxes boxes = context_.Rows->View().Filter().Boxes();
    // Boxes count from 0: for the percent in grid column 4 this replaces boxes[3]. An earlier
    // condition on the same column is lost, while the other four stay.
    boxes[col - 1] = BankFilter::EqualBox(value);
    if (dialog_) dialog_->SetBoxes(boxes);
    Apply(boxes);
  }

  void Apply(const FilterDialog::Boxes& boxes) {
    HandleErrors([&] {
      const BanksStorage* storage = context_.Storage();
      if (!storage) return;
      BankFilter filter;
      int field = -1;
      std::string why;
      // The filter is built in a local, so a box that cannot be read returns from here with the
      // view untouched. On refusal, field picks the title and the box to mark, and why gives the
      // reason.
      if (!filter.SetBoxes(boxes, &field, &why)) {
        // Nothing applied while a box cannot be read.
        const QString line =
            QString::fromUtf8(bank_fields::kTitles[field]) + ": " + QString::fromStdString(why);
        if (dialog_) dialog_->SetRefusal(field, line);
        // Announced from the dialog while it is visible, otherwise from the register window, since
        // ByValue can get here with no dialog open.
        Announce(dialog_ && dialog_->isVisible() ? static_cast<QWidget*>(dialog_) : context_.Window,
                 line);
        return;
      }
      if (dialog_) dialog_->SetRefusal(-1, QString());
      // Over the dialog when it is open, which then takes no second
      // "Применить" while the first runs.
      QWidget* from = dialog_ && dialog_->isVisible() ? static_cast<QWidget*>(dialog_) : nullptr;
      if (!context_.Rows->ShowFiltered(filter, from)) return;  // "Отмена": the view as it was
      // Read after ShowFiltered has succeeded, so the counts are those of the new filter.
      const RegisterView& view = context_.Rows->View();
      const QString result = QString::fromStdString(ShownBanksText(view.Banks(), view.Live()));
      if (dialog_) dialog_->SetResult(result);
      Announce(dialog_ && dialog_->isVisible() ? static_cast<QWidget*>(dialog_) : context_.Window,
               result);
    });
  }

  void End() {
    HandleErrors([&] {
      // The view is switched back first and the grid's rows are then shown from it; the counts
      // announced below are read after both.
      context_.Rows->View().ShowAll();
      context_.Rows->Show();
      if (dialog_) {
        dialog_->SetBoxes({});
        dialog_->SetResult(QString());
      }
      Announce(context_.Window,
               QStringLiteral("Фильтр снят. ") +
                   QString::fromStdString(ShownBanksText(context_.Rows->View().Banks(),
                                                         context_.Rows->View().Live())));
    });
  }

 private:
  const RegisterContext context_;
  // A QPointer turns null if the window deletes the dialog, which is why each use tests it first.
  QPointer<FilterDialog> dialog_;
};

}  // namespace

std::vector<Command> FilterCommands(const RegisterContext& context) {
  // The window owns the filterer as its QObject parent. The commands capture the bare pointer, so
  // they must not run after the window is gone.
  auto* filterer = new Filterer(context);
  const auto registered = [context] { return context.Storage() != nullptr; };
  const auto filtered = [context] {
    return context.Storage() && context.Rows->View().Shown() == RegisterView::Kind::Filtered;
  };
  Command open;
  open.Text = QStringLiteral("Фильтр…");
  open.Keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)};
  open.Enabled = registered;
  open.Run = [filterer] { filterer->OpenDialog(); };
  Command byValue;
  byValue.Text = QStringLiteral("Отобрать по значению");
  byValue.KeysReach = Qt::WidgetShortcut;
  // Checks the same conditions as ByValue, which repeats them for itself.
  byValue.Enabled = [context] {
    const int col = context.Grid->Col();
    return context.Storage() && col >= 1 && col <= BankFilter::kFields &&
           context.Rows->BankInRow(context.Grid->Row()).has_value();
  };
  byValue.Run = [filterer] { filterer->ByValue(); };
  Command end;
  end.Text = QStringLiteral("Снять фильтр");
  end.Enabled = filtered;
  end.Run = [filterer] { filterer->End(); };
  return {open, byValue, end};
}
