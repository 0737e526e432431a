/*
 * Tells a file's format from its extension alone, without opening it.
 */
#include "RegisterFormat.h"

#include <string>

RegisterFormat FormatOfName(const std::filesystem::path& file) {
  // Only the last extension counts: "a.csv.bak" is a BankFile.
  std::string extension = file.extension().string();
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (extension == ".csv") return RegisterFormat::Csv;
  if (extension == ".xlsx") return RegisterFormat::Xlsx;
  if (extension == ".ods") return RegisterFormat::Ods;
  return RegisterFormat::BankFile;
}
