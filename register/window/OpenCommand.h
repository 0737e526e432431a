#pragma once
// "Открыть…" of the register window (Ctrl+O anywhere in the window, and an
// entry of the grid's context menu), and files dropped on the window: both
// hand a file's name to the window, which loads it as "Загрузить" does.
#include <QString>
#include <functional>

#include "CommandTable.h"

class QWidget;
struct RegisterContext;

// Enabled once the register exists. The dialog starts in the folder of the
// file box's name; the chosen name goes to the context's Open.
Command OpenCommand(const RegisterContext& context);

// A local file dropped on the window or on one of its edit boxes goes to
// `open` while `allowed()` holds, and is refused otherwise. Other drops (text
// on an edit box) are left to the controls.
void AcceptFileDrops(QWidget* window, std::function<bool()> allowed,
                     std::function<void(const QString&)> open);
