/*
 * Saves the register to its current file, by the same WriteRegisterFile that "Сохранить как…"
 * uses. With no current file SaveRegisterAs asks for one, so a first save and a later one both
 * return a SavedFile only after a write.
 */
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
    const std::optional<SavedFile> saved = SaveRegister(
        context.Window, *banks, context.CurrentFile ? context.CurrentFile() : QString());
    if (saved && context.Saved) context.Saved(*saved);
  };
  return save;
}

std::optional<SavedFile> SaveRegister(QWidget* parent, const BanksStorage& storage,
                                      const QString& current) {
  if (current.isEmpty()) return SaveRegisterAs(parent, storage, current);
  return WriteRegisterFile(parent, storage, current);
}
