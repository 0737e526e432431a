/*
 * Routes each request for a file to open through one replaceable handler, kept for the life of the
 * process, which starts out as the real Qt dialog.
 */
#include "OpenFileDialog.h"

#include <QFileDialog>
#include <utility>

#include "FocusReports.h"

namespace {

std::optional<QString> RealDialog(QWidget* parent, const QString& caption, const QString& folder,
                                  const QStringList& types) {
  QFileDialog dialog(parent, caption, folder);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(types);
  // Qt's own dialog speaks the programs' Russian whatever the desktop's
  // language; a native one would follow the desktop.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (ExecWithFocusReports(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  return dialog.selectedFiles().front();
}

OpenFileDialogHandler& CurrentHandler() {
  static OpenFileDialogHandler handler = RealDialog;
  return handler;
}

}  // namespace

std::optional<QString> AskOpenFileName(QWidget* parent, const QString& caption,
                                       const QString& folder, const QStringList& types) {
  // Called through a copy, so a handler that installs another one while it runs does not destroy
  // the function object it is running in.
  OpenFileDialogHandler handler = CurrentHandler();
  return handler(parent, caption, folder, types);
}

OpenFileDialogHandler SetOpenFileDialogHandler(OpenFileDialogHandler handler) {
  // Keeps the stored handler callable: calling an empty std::function would throw.
  if (!handler) handler = RealDialog;
  return std::exchange(CurrentHandler(), std::move(handler));
}
