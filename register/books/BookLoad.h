#pragma once
// The register filled from a workbook, .xlsx or .ods, as "Загрузить" does
// it for such a name: all or nothing, like a CSV load, its texts kept in
// the register's Windows-1251 (a character that it lacks is a problem).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "RegisterFormat.h"

class BanksStorage;
class Progress;

struct BookLoadResult {
  std::vector<std::string> Problems;  // the first few: "Лист «Банки», ячейка E12: …"
  std::int64_t ProblemCount = 0;      // all of them; 0 when the banks were loaded
  std::int64_t Banks = 0;             // the banks loaded
  // Why the file could not be read as a workbook at all (not one, damaged,
  // encrypted, too large); empty otherwise.
  std::string Refusal;
  // false: there is no such file; "Указанного файла нет" was shown, as a
  // bank file's or a CSV's load shows it.
  bool Opened = true;

  bool Loaded() const { return Opened && Refusal.empty() && ProblemCount == 0; }
};

// More banks than this are refused: the register counts them in 32 bits.
inline constexpr std::int64_t kMostBookBanks = 2147483647;

// Replaces the register's banks with the workbook's (`format` Xlsx or Ods)
// unless anything is wrong; then the register stays as it was. Progress is
// reported often; Cancelled thrown through it leaves the register as it
// was. A read error of the file throws IoError.
[[nodiscard]] BookLoadResult LoadFromWorkbook(BanksStorage& storage,
                                              const std::filesystem::path& file,
                                              RegisterFormat format, Progress* progress = nullptr,
                                              std::int64_t mostBanks = kMostBookBanks);

// The same from the bytes of a file held in memory, its large parts cut
// into blocks of about `blockBytes` to be parsed on every core.
[[nodiscard]] BookLoadResult LoadFromWorkbookBytes(BanksStorage& storage, std::string_view bytes,
                                                   RegisterFormat format,
                                                   Progress* progress = nullptr,
                                                   std::int64_t mostBanks = kMostBookBanks,
                                                   std::size_t blockBytes = std::size_t{1} << 20);

// The Warning box's text for a load that failed.
std::string BookProblemsMessage(const std::filesystem::path& file, const BookLoadResult& result);
