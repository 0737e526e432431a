#pragma once
// The register's live banks as a workbook (.xlsx or .ods): a sheet "Банки"
// with the header row in bold, frozen and filtered, percent and capital as
// numbers, columns as wide as their texts; banks past a sheet's last row go
// on in sheets "Банки (2)", "Банки (3)" and so on, each with its header.
// The rows are made and deflated in pieces on every core; the bytes are the
// same whatever the number of cores.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "RegisterFormat.h"

class BanksStorage;
class Progress;

namespace workbook {

// Excel and LibreOffice hold 1,048,576 rows a sheet: the header and these.
inline constexpr std::int32_t kSheetBanks = 1048575;

// "Банки", then "Банки (2)" for sheet 1 and so on.
std::string SheetName(int sheet);

struct Options {
  std::int32_t SheetBanks = kSheetBanks;
  // Threads beside the caller's; -1: one per other core.
  int Helpers = -1;
};

// The workbook's bytes, handed to `put` as they are made (format Xlsx or
// Ods). With a progress, Cancelled may be thrown between pieces.
void Build(const BanksStorage& storage, RegisterFormat format, Progress* progress,
           const std::function<void(std::string_view)>& put, const Options& options = {});

// Writes through a temporary file and a rename, as SaveRegister does: an
// error (IoError) or a stop (Cancelled) leaves the file as it was.
void Save(const BanksStorage& storage, const std::filesystem::path& file, RegisterFormat format,
          Progress* progress = nullptr, const Options& options = {});

}  // namespace workbook
