/*
 * Sends a file to the CSV or the bank-file loader by its name alone, and reduces the CSV loader's
 * detailed result to true or false.
 */
#include "LoadRegisterFile.h"

#include <string>

#include "CatchFile.h"
#include "CsvRegisterLoad.h"
#include "MessageBox.h"
#include "RegisterFormat.h"

bool IsCsvName(const std::filesystem::path& file) {
  return FormatOfName(file) == RegisterFormat::Csv;
}

bool LoadRegisterFile(BanksStorage& storage, const std::filesystem::path& file,
                      Progress* progress) {
  if (!IsCsvName(file)) return LoadFromFile(storage, file, progress);
  const CsvLoadResult result = LoadFromCsvFile(storage, file, progress);
  if (!result.Opened) return false;  // its warning is shown
  if (result.ProblemCount == 0) return true;
  // Only an opened file with problems gets here, so the user sees one box, not two.
  ShowMessageBox(CsvProblemsMessage(file, result), MessageKind::Warning);
  return false;
}
