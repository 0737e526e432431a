#include "SaveRegister.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <system_error>
#include <vector>

#include "BankCsvWriter.h"
#include "BankFields.h"
#include "BankPieces.h"
#include "BankRowOut.h"
#include "BankRun.h"
#include "FileBytes.h"
#include "IoError.h"
#include "Progress.h"
#include "Storage.h"
#include "TaskCrew.h"

namespace {

// Banks of one piece, built on any core, and between two progress reports:
// a few milliseconds of work.
constexpr std::int32_t kPieceBanks = 16384;

// The live banks in pieces of kPieceBanks, each made by `make(banks,
// result)` on any core and handed to `use(piece, result)` here, in order.
template <class Result, class Make, class Use>
void InPieces(const BanksStorage& storage, Progress* progress, Make&& make, Use&& use) {
  const std::int32_t count = storage.Count();
  std::vector<BankPiece> pieces;
  for (std::int32_t first = 0; first < count; first += std::min(kPieceBanks, count - first))
    pieces.push_back({first, first + std::min(kPieceBanks, count - first)});
  PieceCrew crew;
  crew.Helpers = TaskCrew::HelpersFor(pieces.size());
  InBankPieces<Result>(
      storage, pieces, crew, progress,
      [&](std::size_t, const BankRun& banks, Result& out) { make(banks, out); }, use);
}

// A later piece's count added to what came before, whose first text stays
// the first.
void AddUnfit(UnfitTexts& unfit, const UnfitTexts& part) {
  if (unfit.Count == 0 && part.Count != 0) {
    unfit = part;
  } else {
    unfit.Count += part.Count;
  }
}

struct Records {
  std::string Bytes;
  UnfitTexts Unfit;
};

// The bank file piece by piece. With `unfit`, nothing more is handed on
// once a text does not fit as it is; the rest are counted into it.
void BuildBankFile(const BanksStorage& storage, Progress* progress,
                   const std::function<void(std::string_view)>& put, UnfitTexts* unfit) {
  InPieces<Records>(
      storage, progress,
      [&](const BankRun& banks, Records& piece) {
        piece.Unfit = UnfitTexts{};
        // Every byte of every record is written: no need to clear them first.
        piece.Bytes.resize(static_cast<std::size_t>(banks.Count()) * bank_record::kSize);
        std::string encoded;
        for (std::int32_t k = 0; k < banks.Count(); ++k) {
          bank_row_out::PutRecord(
              piece.Bytes.data() + static_cast<std::size_t>(k) * bank_record::kSize, banks.Item(k),
              encoded, unfit ? &piece.Unfit : nullptr, banks.First() + k + 1);
        }
      },
      [&](std::size_t, Records& piece) {
        if (unfit) {
          AddUnfit(*unfit, piece.Unfit);
          if (unfit->Count != 0) return;
        }
        if (!piece.Bytes.empty()) put(piece.Bytes);
      });
}

}  // namespace

UnfitTexts FindUnfitTexts(const BanksStorage& storage, Progress* progress) {
  UnfitTexts unfit;
  InPieces<UnfitTexts>(
      storage, progress,
      [&](const BankRun& banks, UnfitTexts& part) {
        part = UnfitTexts{};
        std::string encoded;
        for (std::int32_t k = 0; k < banks.Count(); ++k) {
          const BankView bank = banks.Item(k);
          const BankTexts::Stored& stored = bank.Texts();
          const std::string_view texts[3] = {stored.Name, stored.Address, stored.Status};
          for (int f = 0; f < 3; ++f) {
            const bank_record::TextFit fit =
                bank_row_out::FitOf(texts[f], stored.Utf8, bank_fields::kAreas[f], encoded);
            if (fit.Problem != bank_record::TextFit::Fits)
              bank_row_out::NoteUnfit(part, banks.First() + k + 1, f, fit, texts[f], stored.Utf8);
          }
        }
      },
      [&](std::size_t, UnfitTexts& part) { AddUnfit(unfit, part); });
  return unfit;
}

void BuildRegisterFile(const BanksStorage& storage, RegisterFormat format, Progress* progress,
                       const std::function<void(std::string_view)>& put) {
  if (format == RegisterFormat::Csv) {
    std::string header;
    AppendCsvHeader(header);
    put(header);
    InPieces<bank_row_out::CsvRows>(
        storage, progress,
        [&](const BankRun& banks, bank_row_out::CsvRows& csv) {
          csv.Used = 0;
          for (std::int32_t k = 0; k < banks.Count(); ++k)
            bank_row_out::PutCsvRow(csv, banks.Item(k));
        },
        [&](std::size_t, bank_row_out::CsvRows& csv) {
          if (csv.Used != 0) put(csv.Rows());
        });
    return;
  }
  BuildBankFile(storage, progress, put, nullptr);
}

std::string RegisterAsBankFile(const BanksStorage& storage) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(storage.Count()) * bank_record::kSize);
  BuildRegisterFile(storage, RegisterFormat::BankFile, nullptr,
                    [&](std::string_view piece) { bytes += piece; });
  return bytes;
}

std::string RegisterAsCsv(const BanksStorage& storage) {
  std::string csv;
  BuildRegisterFile(storage, RegisterFormat::Csv, nullptr,
                    [&](std::string_view piece) { csv += piece; });
  return csv;
}

void ReplaceFile(const std::filesystem::path& file, std::int64_t banks, Progress* progress,
                 const std::function<bool(const std::function<void(std::string_view)>&)>& build) {
  try {
    FileReplacer out(file);
    if (!build([&](std::string_view piece) { out.Write(piece); })) return;
    // The last chance to stop: the old file is still in place.
    ReportProgress(progress, banks, banks);
    // The sync runs beside; the window keeps painting meanwhile.
    out.Commit([&] { ReportWithoutStop(progress, banks, banks); });
  } catch (const std::system_error& e) {
    throw IoError::FromErrno(e.code().value());
  }
}

void SaveRegister(const BanksStorage& storage, const std::filesystem::path& file,
                  RegisterFormat format, Progress* progress) {
  ReplaceFile(file, storage.Count(), progress, [&](const auto& put) {
    BuildRegisterFile(storage, format, progress, put);
    return true;
  });
}

UnfitTexts SaveRegisterIfFits(const BanksStorage& storage, const std::filesystem::path& file,
                              Progress* progress) {
  UnfitTexts unfit;
  ReplaceFile(file, storage.Count(), progress, [&](const auto& put) {
    BuildBankFile(storage, progress, put, &unfit);
    // Otherwise the temporary file goes, the old file stays.
    return unfit.Count == 0;
  });
  return unfit;
}
