/*
 * Asks for a file name to save under and makes sure it ends up with an extension. AskSaveFileName
 * runs the handler held by CurrentHandler, which is RealDialog until SetSaveFileDialogHandler
 * replaces it, and then completes the name itself, so a substituted handler gets the same
 * treatment as the dialog. SuffixOf links the file types to extensions in both places.
 */
#include "SaveFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <utility>

#include "FocusReports.h"

namespace {

// "CSV (*.csv)" gives "csv".
QString SuffixOf(const QString& type) {
  // Takes the first pattern only: "(*.png *.jpg)" gives "png", and "(*)" gives an empty string,
  // which stands for no extension.
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("\\(\\*\\.(\\w+)")).match(type);
  return match.hasMatch() ? match.captured(1) : QString();
}

std::optional<SaveFileChoice> RealDialog(QWidget* parent, const QString& caption,
                                         const QString& suggested, const QStringList& types) {
  QFileDialog dialog(parent, caption);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(types);
  // The proposed file's type is the one selected, so that its folder shows
  // its kind of file; the first type otherwise.
  QString type = types.value(0);
  // Case is ignored, so "A.CSV" selects "CSV (*.csv)". There is no break: of several matching
  // types the last wins.
  for (const QString& each : types)
    if (SuffixOf(each).compare(QFileInfo(suggested).suffix(), Qt::CaseInsensitive) == 0)
      type = each;
  dialog.selectNameFilter(type);
  dialog.setDefaultSuffix(SuffixOf(type));
  dialog.selectFile(suggested);
  // The default suffix does not follow the filter by itself; without this, changing the type would
  // still add the earlier extension.
  QObject::connect(&dialog, &QFileDialog::filterSelected,
                   [&dialog](const QString& type) { dialog.setDefaultSuffix(SuffixOf(type)); });
  // Russian whatever the desktop's language, and the same dialog as "Открыть…".
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const bool accepted =
      ExecWithFocusReports(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  if (!accepted) return std::nullopt;
  // indexOf gives -1 for a filter not in the list; max turns that into 0, so Type is never
  // negative.
  return SaveFileChoice{
      dialog.selectedFiles().front(),
      static_cast<int>(std::max<qsizetype>(0, types.indexOf(dialog.selectedNameFilter())))};
}

// Returned by reference so that the setter can replace it; the static is built on first use.
SaveFileDialogHandler& CurrentHandler() {
  static SaveFileDialogHandler handler = RealDialog;
  return handler;
}

}  // namespace

std::optional<SaveFileChoice> AskSaveFileName(QWidget* parent, const QString& caption,
                                              const QString& suggested, const QStringList& types) {
  // A copy, so that a handler which installs another one while it runs does not destroy itself.
  SaveFileDialogHandler handler = CurrentHandler();
  std::optional<SaveFileChoice> choice = handler(parent, caption, suggested, types);
  // "bank" with "CSV (*.csv)" becomes "bank.csv", while "bank.txt" stays. value() gives an empty
  // string for an index out of range, and then nothing is added.
  if (choice && QFileInfo(choice->File).suffix().isEmpty()) {
    const QString suffix = SuffixOf(types.value(choice->Type));
    if (!suffix.isEmpty()) choice->File += QLatin1Char('.') + suffix;
  }
  return choice;
}

SaveFileDialogHandler SetSaveFileDialogHandler(SaveFileDialogHandler handler) {
  if (!handler) handler = RealDialog;
  return std::exchange(CurrentHandler(), std::move(handler));
}
