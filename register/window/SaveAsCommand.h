#pragma once
// "Сохранить как…" of the register window: Ctrl+S anywhere in the window,
// and an entry of the grid's context menu, which lists the actions added to
// the grid.
#include <functional>

class BanksStorage;
class QAction;
class QWidget;

// The action, disabled until the window enables it; `storage` gives the
// register when the action is triggered.
QAction* AddSaveAsAction(QWidget* window, QWidget* grid, std::function<const BanksStorage*()> storage);

// Asks for a file and its type, then writes the register's live banks there.
// For a bank file whose texts do not all fit, asks first whether to cut them
// or save nothing. Long saves show "Сохранение банков…" with "Отмена". A
// write error shows the error box; an error or "Отмена" leaves the file as
// it was.
void SaveRegisterAs(QWidget* parent, const BanksStorage& storage);
