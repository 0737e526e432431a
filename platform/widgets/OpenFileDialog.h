#pragma once
// The "open" file dialog goes through AskOpenFileName, so that tests can
// choose a file in place of the real dialog.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

// `folder` is where the dialog starts; the types are "Название (*.ext)", the
// first offered first.
using OpenFileDialogHandler = std::function<std::optional<QString>(
    QWidget* parent, const QString& caption, const QString& folder, const QStringList& types)>;

// The chosen file, or nothing when the user cancels.
std::optional<QString> AskOpenFileName(QWidget* parent, const QString& caption,
                                       const QString& folder, const QStringList& types);

// Installs a handler and returns the one it replaces; an empty one brings
// back the real dialog.
OpenFileDialogHandler SetOpenFileDialogHandler(OpenFileDialogHandler handler);
