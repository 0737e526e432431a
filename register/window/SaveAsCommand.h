#pragma once
// "Сохранить как…" of the register window: Ctrl+S anywhere in the window,
// and an entry of the grid's context menu.
#include <filesystem>

#include "CommandTable.h"

class BanksStorage;
class QWidget;
struct RegisterContext;

// Enabled once the register exists; the context's Saved runs after it wrote
// a file.
Command SaveAsCommand(const RegisterContext& context);

// Asks for a file, then writes the register's live banks there: as CSV when
// the name ends in ".csv" (any case), as a bank file otherwise; a name
// without an extension gets the chosen type's. For a bank file whose texts
// do not all fit, asks first whether to cut them or save nothing. Long saves
// show "Сохранение банков…" with "Отмена". A write error shows the error
// box; an error or "Отмена" leaves the file as it was. True when the file
// was written.
// What was written: the file, and whether loading it gives the register
// back exactly (CSV, or a bank file where every text fit).
struct SavedFile {
  std::filesystem::path File;
  bool Whole = false;
};
[[nodiscard]] bool SaveRegisterAs(QWidget* parent, const BanksStorage& storage,
                                  SavedFile* saved = nullptr);
