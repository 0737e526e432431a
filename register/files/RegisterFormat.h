#pragma once
// The kinds of file a register is read from and written to, told apart by
// the file's name.
#include <filesystem>

enum class RegisterFormat { BankFile, Csv, Xlsx, Ods };

// ".csv", ".xlsx" and ".ods" in any case; any other name is a bank file.
RegisterFormat FormatOfName(const std::filesystem::path& file);
