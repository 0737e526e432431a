#pragma once
// "Недавние файлы" in the grid's context menu: the files last loaded into the
// register or saved from it, newest first, remembered between runs. Choosing
// one hands it to the window as "Открыть…" does; one that is gone is taken
// off the list, and a message box says so.
#include <QString>
#include <functional>

class QWidget;

// Adds the submenu to `grid`'s actions, which its context menu lists.
void AddRecentFilesMenu(QWidget* window, QWidget* grid, std::function<void(const QString&)> open);

// `file`, loaded into or saved from `window`'s register, goes first in the
// list.
void AddRecentFile(QWidget* window, const QString& file);
