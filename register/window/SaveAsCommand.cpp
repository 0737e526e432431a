/*
 * Saves the register to a file the user names. The command passes the storage and the current file
 * to SaveRegisterAs, which asks for a name and hands it to WriteRegisterFile, where the name picks
 * the format. A bank file is first tried without cutting, and the user is asked only when some
 * text does not fit. An empty result means nothing was written, and then the context's Saved is
 * not called.
 */
#include "SaveAsCommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <string>
#include <utility>

#include "AnyRegisterFile.h"
#include "BankFields.h"
#include "ErrorBox.h"
#include "ProgramSettings.h"
#include "ProgressDialog.h"
#include "QuestionBox.h"
#include "RegisterContext.h"
#include "RussianCount.h"
#include "SaveFileDialog.h"
#include "SaveRegister.h"
#include "TextFitMessage.h"

namespace {

// Both the check of the texts and the writing: "Отмена" in either saves
// nothing.
const QString kSaving = QStringLiteral("Сохранение банков…");

const QStringList kTypes = {QStringLiteral("Файл банков (*.txt)"), QStringLiteral("CSV (*.csv)"),
                            QStringLiteral("Книга Excel (*.xlsx)"),
                            QStringLiteral("Книга OpenDocument (*.ods)")};

// Built from the first text that does not fit, with its row and field, and the count of all such
// texts, so unfit.Count must not be zero here.
std::string CutQuestion(const UnfitTexts& unfit) {
  const std::string field(bank_fields::kTitles[unfit.Field]);
  return "Не все тексты помещаются в файл банков.\n"
         "Первый: банк в строке " +
         std::to_string(unfit.Row) + ", «" + field +
         "»: " + TextFitMessage(unfit.Fit, bank_fields::kAreas[unfit.Field], unfit.Text) +
         ".\n"
         "Всего таких текстов: " +
         GroupedCount(unfit.Count) +
         ".\n\n"
         "Обрезать их по месту в файле (знаки, которых нет в Windows-1251, станут «?») и "
         "сохранить?\n"
         "«Да» - обрезать и сохранить, «Нет» - ничего не сохранять.";
}

}  // namespace

Command SaveAsCommand(const RegisterContext& context) {
  Command save;
  save.Text = QStringLiteral("Сохранить как…");
  save.Keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)};
  save.Enabled = [context] { return context.Storage() != nullptr; };
  save.Run = [context] {
    const BanksStorage* banks = context.Storage();
    if (!banks) return;
    // Without a CurrentFile function the name is empty, and SaveRegisterAs proposes a default.
    const std::optional<SavedFile> saved = SaveRegisterAs(
        context.Window, *banks, context.CurrentFile ? context.CurrentFile() : QString());
    if (saved && context.Saved) context.Saved(*saved);
  };
  return save;
}

std::optional<SavedFile> SaveRegisterAs(QWidget* parent, const BanksStorage& storage,
                                        const QString& current) {
  QString suggested = current;
  if (suggested.isEmpty()) {
    suggested = QStringLiteral("Banks.txt");
    // In the folder that a file dialog last used, if any.
    if (const QString folder = ProgramSettings().Folder();
        !folder.isEmpty() && QFileInfo(folder).isDir())
      suggested = QDir(folder).filePath(suggested);
  }
  const std::optional<SaveFileChoice> choice =
      AskSaveFileName(parent, QStringLiteral("Сохранить как"), suggested, kTypes);
  if (!choice) return std::nullopt;
  // The folder is remembered before the write, so it stays remembered even when the write fails or
  // is cancelled.
  ProgramSettings().SetFolder(QFileInfo(choice->File).absolutePath());
  return WriteRegisterFile(parent, storage, choice->File);
}

std::optional<SavedFile> WriteRegisterFile(QWidget* parent, const BanksStorage& storage,
                                           const QString& name) {
  // Set only after a save call has returned, so an exception caught by HandleErrors leaves it
  // empty.
  std::optional<SavedFile> written;
  HandleErrors([&] {
    // The name decides, not the type left selected: "saved.csv" is CSV.
    const std::string file = QFile::encodeName(name).toStdString();
    const RegisterFormat format = FormatOfName(file);
    if (format == RegisterFormat::BankFile) {
      // One pass when every text fits, as is usual; otherwise the question first.
      UnfitTexts unfit;
      {
        ProgressDialog progress(parent, kSaving);
        unfit = SaveRegisterIfFits(storage, file, &progress);
      }
      if (unfit.Count == 0) {
        written = SavedFile{name, true};
        return;
      }
      if (!AskQuestion(CutQuestion(unfit))) return;
    }
    ProgressDialog progress(parent, kSaving);
    SaveAnyRegister(storage, file, format, &progress);
    // A bank file that gets here has had its texts cut, so it is not whole; of the formats, only
    // CSV counts as whole at this point.
    written = SavedFile{name, format == RegisterFormat::Csv};
  });
  return written;
}
