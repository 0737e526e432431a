#pragma once
// Replaces the register's banks with those of a bank file of 68-byte records.
#include <cstddef>
#include <filesystem>

class BanksStorage;
class Progress;
class RecordSource;

#include "BankRecord.h"

inline constexpr std::size_t kBankFileRecordSize = bank_record::kSize;

// A file that cannot be opened (an empty name included) gives the warning
// "Указанного файла нет" and leaves the register untouched. An I/O error
// while reading leaves the register as it was and is thrown (IoError).
// The name is the system's path: its native bytes are opened unchanged.
// With a progress, the load reports as it reads and may be told to stop:
// Cancelled is thrown and the register left as it was. True when the
// register's banks were replaced.
[[nodiscard]] bool LoadFromFile(BanksStorage& storage, const std::filesystem::path& file,
                                Progress* progress = nullptr);

// The reading part of LoadFromFile, from an open source of 68-byte records:
// reads every record, closes the source, and only then replaces the
// register's content. Whatever the source throws leaves the register as it
// was and goes on to the caller.
void LoadFromRecords(BanksStorage& storage, RecordSource& records, Progress* progress = nullptr);
