#include "SaveCommand.h"

#include "RegisterContext.h"
#include "SaveAsCommand.h"

Command SaveCommand(const RegisterContext& context) {
  Command save;
  save.Text = QStringLiteral("Сохранить");
  save.Keys = {QKeySequence(Qt::CTRL | Qt::Key_S)};
  save.Enabled = [context] { return context.Storage() != nullptr; };
  save.Run = [context] {
    const BanksStorage* banks = context.Storage();
    if (!banks) return;
    const std::optional<QString> file = SaveRegister(
        context.Window, *banks, context.CurrentFile ? context.CurrentFile() : QString());
    if (file && context.Saved) context.Saved(*file);
  };
  return save;
}

std::optional<QString> SaveRegister(QWidget* parent, const BanksStorage& storage,
                                    const QString& current) {
  if (current.isEmpty()) return SaveRegisterAs(parent, storage, current);
  if (!WriteRegisterFile(parent, storage, current)) return std::nullopt;
  return current;
}
