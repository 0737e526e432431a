#pragma once
// Writes the register's live banks, in the register's order, as a bank file
// or as CSV. Placeholders and removed banks are never written.
#include <cstdint>
#include <filesystem>
#include <string>

#include "BankRecord.h"

class BanksStorage;

enum class RegisterFormat { BankFile, Csv };

// The texts that a bank file cannot hold as they are: too long for their
// room, or with characters that Windows-1251 lacks.
struct UnfitTexts {
  std::int64_t Count = 0;
  // The first of them: its grid row (counted from 1), field and text.
  std::int32_t Row = 0;
  int Field = 0;
  bank_record::TextFit Fit;
  std::string Text;
};

UnfitTexts FindUnfitTexts(const BanksStorage& storage);

// The bank file's bytes; texts that do not fit are cut at their room, and
// characters the code page lacks become "?".
std::string RegisterAsBankFile(const BanksStorage& storage);
std::string RegisterAsCsv(const BanksStorage& storage);

// Writes through a temporary file and a rename; an error (IoError) leaves
// the file as it was.
void SaveRegister(const BanksStorage& storage, const std::filesystem::path& file, RegisterFormat format);
