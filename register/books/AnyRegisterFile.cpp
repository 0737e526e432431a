/*
 * Routes a load or a save to the code for its kind of format: workbooks (Xlsx, Ods) go one way,
 * bank files and CSV the other. Loading takes the format from the file's name, while saving uses
 * the format it is passed.
 */
#include "AnyRegisterFile.h"

#include "BookLoad.h"
#include "LoadRegisterFile.h"
#include "MessageBox.h"
#include "SaveRegister.h"
#include "WorkbookWriter.h"

bool LoadAnyRegisterFile(BanksStorage& storage, const std::filesystem::path& file,
                         Progress* progress) {
  const RegisterFormat format = FormatOfName(file);
  if (format != RegisterFormat::Xlsx && format != RegisterFormat::Ods)
    return LoadRegisterFile(storage, file, progress);
  const BookLoadResult result = LoadFromWorkbook(storage, file, format, progress);
  if (!result.Opened) return false;  // its warning is shown
  // Problems found in an opened workbook come back in the result, so their box is shown here.
  if (result.Loaded()) return true;
  ShowMessageBox(BookProblemsMessage(file, result), MessageKind::Warning);
  return false;
}

void SaveAnyRegister(const BanksStorage& storage, const std::filesystem::path& file,
                     RegisterFormat format, Progress* progress) {
  switch (format) {
    case RegisterFormat::BankFile:
    case RegisterFormat::Csv:
      SaveRegister(storage, file, format, progress);
      return;
    case RegisterFormat::Xlsx:
    case RegisterFormat::Ods:
      workbook::Save(storage, file, format, progress);
      return;
  }
}
