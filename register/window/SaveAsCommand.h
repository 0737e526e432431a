#pragma once
// "Сохранить как…" of the register window: Ctrl+S anywhere in the window,
// and an entry of the grid's context menu, which lists the actions added to
// the grid.
#include <functional>

class BanksStorage;
class QAction;
class QWidget;

// The action, disabled until the window enables it; `storage` gives the
// register when the action is triggered, and `saved` runs after it wrote a
// file.
QAction* AddSaveAsAction(QWidget* window, QWidget* grid,
                         std::function<const BanksStorage*()> storage, std::function<void()> saved);

// Asks for a file, then writes the register's live banks there: as CSV when
// the name ends in ".csv" (any case), as a bank file otherwise; a name
// without an extension gets the chosen type's. For a bank file whose texts
// do not all fit, asks first whether to cut them or save nothing. Long saves
// show "Сохранение банков…" with "Отмена". A write error shows the error
// box; an error or "Отмена" leaves the file as it was. True when the file
// was written.
[[nodiscard]] bool SaveRegisterAs(QWidget* parent, const BanksStorage& storage);
