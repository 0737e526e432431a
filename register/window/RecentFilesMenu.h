#pragma once
// "Недавние файлы", a submenu: the files last loaded into the
// register or saved from it, newest first, remembered between runs. Choosing
// one hands it to the window as "Открыть…" does; one that is gone is taken
// off the list, and a message box says so.
#include <QString>

#include "CommandTable.h"

class QWidget;
struct RegisterContext;

// The submenu, enabled while the list has a file; a file chosen goes to the
// context's Open.
Command RecentFilesCommand(const RegisterContext& context);

// `file`, loaded into or saved from `window`'s register, goes first in the
// list.
void AddRecentFile(QWidget* window, const QString& file);
