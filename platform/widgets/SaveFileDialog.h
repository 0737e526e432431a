#pragma once
// The "save as" file dialog goes through AskSaveFileName, so that tests can
// choose a file in place of the real dialog.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

struct SaveFileChoice {
  QString File;
  int Type = 0;  // the index of the chosen file type
};

// The file types as "Название (*.ext)"; the suggested name's type is offered
// first (else the first type), and a name typed without an extension gets
// the chosen type's.
using SaveFileDialogHandler = std::function<std::optional<SaveFileChoice>(
    QWidget* parent, const QString& caption, const QString& suggested, const QStringList& types)>;

// Nothing when the user cancels.
std::optional<SaveFileChoice> AskSaveFileName(QWidget* parent, const QString& caption,
                                              const QString& suggested, const QStringList& types);

// Installs a handler and returns the one it replaces; an empty one brings
// back the real dialog.
SaveFileDialogHandler SetSaveFileDialogHandler(SaveFileDialogHandler handler);
