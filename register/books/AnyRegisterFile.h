#pragma once
// A register read from or written to a file of any of its formats, chosen
// by the file's name (FormatOfName): what the window and the bankfile tool
// call.
#include <filesystem>

#include "RegisterFormat.h"

class BanksStorage;
class Progress;

// Replaces the register's banks with the file's, all or nothing, as
// LoadRegisterFile does for bank files and CSV: problems shown in one
// Warning box, the register then as it was and the result false; IoError
// and Cancelled thrown with the register as it was.
[[nodiscard]] bool LoadAnyRegisterFile(BanksStorage& storage, const std::filesystem::path& file,
                                       Progress* progress = nullptr);

// Writes the live banks in `format` through a temporary file and a rename,
// as SaveRegister does; IoError or Cancelled leave the file as it was.
void SaveAnyRegister(const BanksStorage& storage, const std::filesystem::path& file,
                     RegisterFormat format, Progress* progress = nullptr);
