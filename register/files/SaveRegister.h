#pragma once
// Writes the register's live banks, in the register's order, as a bank file
// or as CSV (the workbook formats are written by the books library).
// Placeholders and removed banks are never written.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "BankRecord.h"
#include "RegisterFormat.h"

class BanksStorage;
class Progress;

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

// With a progress, Cancelled may be thrown.
[[nodiscard]] UnfitTexts FindUnfitTexts(const BanksStorage& storage, Progress* progress = nullptr);

// The file's bytes, handed to `put` piece by piece (about a mebibyte each)
// as they are made; texts that do not fit a bank file are cut at their room,
// and characters the code page lacks become "?". With a progress, Cancelled
// may be thrown between pieces.
void BuildRegisterFile(const BanksStorage& storage, RegisterFormat format, Progress* progress,
                       const std::function<void(std::string_view)>& put);

// The whole file's bytes at once.
std::string RegisterAsBankFile(const BanksStorage& storage);
std::string RegisterAsCsv(const BanksStorage& storage);

// Writes a file of `banks` banks through a temporary file and a rename:
// `build` hands the bytes to its `put` piece by piece and says whether to
// keep them; only then is the file synced and renamed into place. An error
// (IoError) or a stop (Cancelled) leaves the file as it was and nothing
// beside it.
void ReplaceFile(const std::filesystem::path& file, std::int64_t banks, Progress* progress,
                 const std::function<bool(const std::function<void(std::string_view)>&)>& build);

// Writes through a temporary file and a rename, piece by piece, reporting
// by banks written; an error (IoError) or a stop (Cancelled) leaves the file
// as it was and nothing beside it.
void SaveRegister(const BanksStorage& storage, const std::filesystem::path& file,
                  RegisterFormat format, Progress* progress = nullptr);

// Saves a bank file as SaveRegister does, in one pass, when every text fits
// it as it is. At the first text that does not, nothing more is written
// (the old file stays, and nothing beside it) and the rest are only
// counted: the result is what FindUnfitTexts gives, Count 0 when saved.
[[nodiscard]] UnfitTexts SaveRegisterIfFits(const BanksStorage& storage,
                                            const std::filesystem::path& file,
                                            Progress* progress = nullptr);
