/*
 * Picks the loader by the file's name and turns a CSV load's outcome into a plain yes or no,
 * putting any problems it returned into one box.
 */
#include "LoadRegisterFile.h"

#include <string>

#include "CatchFile.h"
#include "CsvRegisterLoad.h"
#include "MessageBox.h"

bool IsCsvName(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  // The dot is counted, so ".CSV" passes; a file named just ".csv" has an empty extension and
  // loads as a bank file.
  if (extension.size() != 4 || extension[0] != '.') return false;
  std::string lower;
  for (const char c : extension.substr(1))
    lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  return lower == "csv";
}

bool LoadRegisterFile(BanksStorage& storage, const std::filesystem::path& file,
                      Progress* progress) {
  if (!IsCsvName(file)) return LoadFromFile(storage, file, progress);
  const CsvLoadResult result = LoadFromCsvFile(storage, file, progress);
  if (!result.Opened) return false;  // its warning is shown
  if (result.ProblemCount == 0) return true;
  ShowMessageBox(CsvProblemsMessage(file, result), MessageKind::Warning);
  return false;
}
