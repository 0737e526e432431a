#pragma once
// Replaces the register's banks with those of a bank file of 68-byte records.
#include <filesystem>

class BanksStorage;

// A file that cannot be opened gives the warning "Указанного файла нет" and
// leaves the register untouched. An I/O error while reading leaves the
// register as it was and is thrown (IoError).
void LoadFromFile(BanksStorage& storage, const std::filesystem::path& file);
