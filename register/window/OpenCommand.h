#pragma once
// "Открыть…" of the register window (Ctrl+O anywhere in the window, and an
// entry of the grid's context menu), and files dropped on the window: both
// hand a file's name to the window, which loads it as "Загрузить" does.
#include <QString>
#include <functional>

class QAction;
class QWidget;

// The action, disabled until the window enables it. The dialog starts in
// the folder of `current()`'s name; the chosen name goes to `open`.
QAction* AddOpenAction(QWidget* window, QWidget* grid, std::function<QString()> current,
                       std::function<void(const QString&)> open);

// A local file dropped on the window or on one of its edit boxes goes to
// `open` while `allowed()` holds, and is refused otherwise. Other drops (text
// on an edit box) are left to the controls.
void AcceptFileDrops(QWidget* window, std::function<bool()> allowed,
                     std::function<void(const QString&)> open);
