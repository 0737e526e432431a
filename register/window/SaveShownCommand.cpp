#include <QWidget>

#include "BankGrid.h"
#include "ErrorBox.h"
#include "FilterCommand.h"
#include "ProgressDialog.h"
#include "RegisterContext.h"
#include "SaveAsCommand.h"
#include "Storage.h"

namespace {

constexpr std::int32_t kReportEvery = 1 << 14;

// A register of the shown banks alone, in their order, their texts and
// numbers as the register holds them.
BanksStorage ShownRegister(const BanksStorage& storage, const BankGrid& rows, Progress* progress) {
  const std::int32_t shown = rows.ShownBanks();
  const std::int32_t* places = rows.ShownPlaces();
  BanksStorage banks(0);
  banks.Reserve(shown);
  for (std::int32_t row = 0; row < shown; ++row) {
    if (row % kReportEvery == 0) ReportProgress(progress, row, shown);
    banks.Append(storage.Saved(places ? places[row] : row));
  }
  return banks;
}

}  // namespace

Command SaveShownCommand(const RegisterContext& context) {
  Command save;
  save.Text = QStringLiteral("Сохранить показанные…");
  save.Enabled = [context] {
    return context.Storage() && context.Rows->View().Shown() == RegisterView::Kind::Filtered;
  };
  save.Run = [context] {
    HandleErrors([&] {
      const BanksStorage* storage = context.Storage();
      if (!storage) return;
      BanksStorage shown(0);
      {
        ProgressDialog progress(context.Window, QStringLiteral("Сохранение банков…"));
        shown = ShownRegister(*storage, *context.Rows, &progress);
      }
      // Not the register: it stays as unsaved as it was.
      (void)SaveRegisterAs(context.Window, shown, QString());
    });
  };
  return save;
}
