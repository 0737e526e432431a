#pragma once
// "Сохранить" of the register window (Ctrl+S anywhere in the window, and an
// entry of the grid's menu): the register back to the file it was last
// loaded from or saved to, in that file's format.
#include <QString>
#include <optional>

#include "CommandTable.h"
#include "SaveAsCommand.h"

class BanksStorage;
class QWidget;
struct RegisterContext;

// Enabled once the register exists; the context's Saved runs after it wrote
// a file.
Command SaveCommand(const RegisterContext& context);

// Writes the register to `current` as WriteRegisterFile does; with no
// current file (empty), asks for one as "Сохранить как…". What was
// written; none when the user cancelled or the write failed.
[[nodiscard]] std::optional<SavedFile> SaveRegister(QWidget* parent, const BanksStorage& storage,
                                                    const QString& current);
