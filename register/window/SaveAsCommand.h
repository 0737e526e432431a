#pragma once
// "Сохранить как…" of the register window (Ctrl+Shift+S anywhere in the
// window, and an entry of the grid's menu), and the writing of the register
// to a named file that it shares with "Сохранить".
#include <QString>
#include <optional>

#include "CommandTable.h"

class BanksStorage;
class QWidget;
struct RegisterContext;

// Enabled once the register exists; the context's Saved runs after it wrote
// a file.
Command SaveAsCommand(const RegisterContext& context);

// What was written: the file, and whether loading it gives the register
// back exactly (CSV, or a bank file where every text fit).
struct SavedFile {
  QString File;
  bool Whole = false;
};

// Asks for a file, proposing `current` (the file last loaded or saved, if
// any; else "Banks.txt" in the folder a file dialog last used), then writes
// the register there as WriteRegisterFile does. A name without an extension
// gets the chosen type's. What was written; none when the user cancelled or
// the write failed.
[[nodiscard]] std::optional<SavedFile> SaveRegisterAs(QWidget* parent, const BanksStorage& storage,
                                                      const QString& current);

// Writes the register's live banks to `file`: as CSV, a workbook or a bank
// file by the name's extension (FormatOfName). For a bank file whose texts
// do not all fit, asks first whether to cut them or save nothing. Long saves
// show "Сохранение банков…" with "Отмена". A write error shows the error
// box; an error or "Отмена" leaves the file as it was. What was written;
// none otherwise.
[[nodiscard]] std::optional<SavedFile> WriteRegisterFile(QWidget* parent,
                                                         const BanksStorage& storage,
                                                         const QString& file);
