#pragma once
// The register filled from a CSV file, as "Загрузить" does it for a name
// ending in .csv: the same reader as bankfile from-csv, but texts of any
// length are kept, since the register has no rooms.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "CsvIssues.h"

class BanksStorage;
class Progress;

struct CsvLoadResult {
  std::vector<CsvIssue> Problems;  // the first CsvIssues::kKept of them
  std::int64_t ProblemCount = 0;   // all of them; 0 when the banks were loaded
  std::int64_t Banks = 0;          // the banks loaded
  // false: the file could not be opened; the warning "Указанного файла нет"
  // was shown, as LoadFromFile shows it, and the register is unchanged.
  bool Opened = true;
};

// Whether a file can be opened as the bank-file loader opens it; when not,
// shows its warning "Указанного файла нет", so that every kind of file is
// refused alike.
[[nodiscard]] bool OpensOrWarns(const std::filesystem::path& file);

// Replaces the register's banks with those of a CSV file, all or nothing:
// with any problem the register stays as it was. Texts are converted to the
// register's Windows-1251; a character that it lacks is a problem. While
// reading, progress is reported; Cancelled thrown through ReportProgress
// leaves the register unchanged. A file that cannot be read throws IoError,
// as LoadFromFile's read errors do. A large file is read in pieces of
// about `pieceBytes` on all cores.
[[nodiscard]] CsvLoadResult LoadFromCsvFile(BanksStorage& storage,
                                            const std::filesystem::path& file,
                                            Progress* progress = nullptr,
                                            std::size_t pieceBytes = std::size_t{2} << 20);

// The same from bytes already in memory (a CSV file's, or rows pasted from
// a spreadsheet).
[[nodiscard]] CsvLoadResult LoadFromCsvBytes(BanksStorage& storage, std::string_view bytes,
                                             Progress* progress = nullptr,
                                             std::size_t pieceBytes = std::size_t{2} << 20);

// The Warning box's text for a failed load: the first few problems (line,
// field, reason) and how many there are in all.
std::string CsvProblemsMessage(const std::filesystem::path& file, const CsvLoadResult& result);
