#include "SaveRegister.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <system_error>
#include <vector>

#include "BankCsvWriter.h"
#include "BankFields.h"
#include "FileBytes.h"
#include "IoError.h"
#include "Progress.h"
#include "Storage.h"
#include "TaskCrew.h"
#include "Text.h"

namespace {

// Banks of one piece, built on any core, and between two progress reports:
// a few milliseconds of work.
constexpr std::int32_t kPieceBanks = 16384;
// Banks whose texts are asked for before they are read.
constexpr std::int32_t kAhead = 32;

// How a stored text fits its area, as EncodeText tells it of the text's
// UTF-8; Windows-1251 bytes only need their number checked.
bank_record::TextFit FitOf(std::string_view stored, bool utf8, bank_record::TextArea area,
                           std::string& encoded) {
  if (utf8) return bank_record::EncodeText(stored, area, encoded);
  bank_record::TextFit fit;
  fit.Bytes = stored.size();
  if (fit.Bytes > area.Room) fit.Problem = bank_record::TextFit::TooLong;
  return fit;
}

std::string Utf8Of(std::string_view stored, bool utf8) {
  std::string text;
  BankTexts::AppendUtf8(text, stored, utf8);
  return text;
}

// One record, every byte written: a text kept in Windows-1251 copied as it
// is, texts cut at their room, characters the code page lacks as "?". With
// `unfit`, the texts that do not fit as they are go on its count, the first
// of them kept (`row` counted from 1).
void PutRecord(char* record, const BankView& bank, std::string& encoded, UnfitTexts* unfit,
               std::int32_t row) {
  std::memset(record, 0, bank_record::kSize);
  const BankTexts::Stored& stored = bank.Texts();
  const std::string_view texts[3] = {stored.Name, stored.Address, stored.Status};
  for (int f = 0; f < 3; ++f) {
    const bank_record::TextArea area = bank_fields::kAreas[f];
    const bank_record::TextFit fit = FitOf(texts[f], stored.Utf8, area, encoded);
    if (unfit && fit.Problem != bank_record::TextFit::Fits && unfit->Count++ == 0) {
      unfit->Row = row;
      unfit->Field = f;
      unfit->Fit = fit;
      unfit->Text = Utf8Of(texts[f], stored.Utf8);
    }
    if (!stored.Utf8) {
      bank_record::PutText(record, area, texts[f]);
      continue;
    }
    if (fit.Problem != bank_record::TextFit::Fits && fit.Problem != bank_record::TextFit::TooLong)
      encoded = EncodeCp1251(texts[f]);
    bank_record::PutText(record, area, encoded);
  }
  bank_record::PutInteger(record, bank_record::kPercentOffset, bank.GetPercent());
  bank_record::PutInteger(record, bank_record::kCapitalOffset, bank.GetCapital());
}

void PutCsvRow(std::string& csv, const BankView& bank) {
  const BankTexts::Stored& texts = bank.Texts();
  if (texts.Utf8) {
    AppendCsvRow(csv, texts.Name, texts.Address, texts.Status, bank.GetPercent(),
                 bank.GetCapital());
  } else {
    AppendCsvRowCp1251(csv, texts.Name, texts.Address, texts.Status, bank.GetPercent(),
                       bank.GetCapital());
  }
}

// The live banks in pieces of kPieceBanks, each made by `make(first, end,
// result)` on any core and handed to `use(piece, result)` here, in order.
// The banks' texts lie anywhere in memory after a sort, so the work waits
// mostly for memory, and two cores wait at once. Progress is reported here
// before each piece, as a bank-by-bank pass would report it, so a stop comes
// at the same points; while only the other core works the window paints.
template <class Result, class Make, class Use>
void InPieces(const BanksStorage& storage, Progress* progress, Make&& make, Use&& use) {
  const std::int32_t count = storage.Count();
  const std::size_t pieces = (static_cast<std::size_t>(count) + kPieceBanks - 1) / kPieceBanks;
  std::vector<Result> results(pieces);
  std::vector<Result> spare;  // results used, their memory kept
  std::mutex spareMutex;
  TaskCrew crew(
      pieces,
      [&](std::size_t k) {
        Result result{};
        {
          const std::lock_guard<std::mutex> lock(spareMutex);
          if (!spare.empty()) {
            result = std::move(spare.back());
            spare.pop_back();
          }
        }
        const auto first = static_cast<std::int32_t>(k * kPieceBanks);
        make(first, std::min(count, first + kPieceBanks), result);
        results[k] = std::move(result);
      },
      TaskCrew::HelpersFor(pieces));
  for (std::size_t k = 0; k < pieces; ++k) {
    const auto first = static_cast<std::int32_t>(k * kPieceBanks);
    ReportProgress(progress, first, count);
    crew.WaitFor(k, [&] { ReportWithoutStop(progress, first, count); });
    use(k, results[k]);
    const std::lock_guard<std::mutex> lock(spareMutex);
    spare.push_back(std::move(results[k]));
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
      [&](std::int32_t first, std::int32_t end, Records& piece) {
        piece.Unfit = UnfitTexts{};
        // Every byte of every record is written: no need to clear them first.
        piece.Bytes.resize(static_cast<std::size_t>(end - first) * bank_record::kSize);
        std::string encoded;
        for (std::int32_t i = first; i < end; ++i) {
          storage.Prefetch(i + kAhead);
          PutRecord(piece.Bytes.data() + static_cast<std::size_t>(i - first) * bank_record::kSize,
                    storage.Item(i), encoded, unfit ? &piece.Unfit : nullptr, i + 1);
        }
      },
      [&](std::size_t, Records& piece) {
        if (unfit) {
          if (unfit->Count == 0 && piece.Unfit.Count != 0) {
            *unfit = piece.Unfit;
          } else {
            unfit->Count += piece.Unfit.Count;
          }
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
      [&](std::int32_t first, std::int32_t end, UnfitTexts& part) {
        part = UnfitTexts{};
        std::string encoded;
        for (std::int32_t i = first; i < end; ++i) {
          storage.Prefetch(i + kAhead);
          const BankView bank = storage.Item(i);
          const BankTexts::Stored& stored = bank.Texts();
          const std::string_view texts[3] = {stored.Name, stored.Address, stored.Status};
          for (int f = 0; f < 3; ++f) {
            const bank_record::TextFit fit =
                FitOf(texts[f], stored.Utf8, bank_fields::kAreas[f], encoded);
            if (fit.Problem == bank_record::TextFit::Fits) continue;
            if (part.Count++ == 0) {
              part.Row = i + 1;
              part.Field = f;
              part.Fit = fit;
              part.Text = Utf8Of(texts[f], stored.Utf8);
            }
          }
        }
      },
      [&](std::size_t, UnfitTexts& part) {
        if (unfit.Count == 0 && part.Count != 0) {
          unfit = part;
        } else {
          unfit.Count += part.Count;
        }
      });
  return unfit;
}

void BuildRegisterFile(const BanksStorage& storage, RegisterFormat format, Progress* progress,
                       const std::function<void(std::string_view)>& put) {
  const auto use = [&](std::size_t, std::string& bytes) {
    if (!bytes.empty()) put(bytes);
  };
  if (format == RegisterFormat::Csv) {
    InPieces<std::string>(
        storage, progress,
        [&](std::int32_t first, std::int32_t end, std::string& csv) {
          csv.clear();
          if (first == 0) AppendCsvHeader(csv);
          for (std::int32_t i = first; i < end; ++i) {
            storage.Prefetch(i + kAhead);
            PutCsvRow(csv, storage.Item(i));
          }
        },
        use);
    if (storage.Count() == 0) {
      std::string header;
      AppendCsvHeader(header);
      put(header);
    }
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

void SaveRegister(const BanksStorage& storage, const std::filesystem::path& file,
                  RegisterFormat format, Progress* progress) {
  try {
    FileReplacer out(file);
    BuildRegisterFile(storage, format, progress, [&](std::string_view piece) { out.Write(piece); });
    // The last chance to stop: the old file is still in place.
    ReportProgress(progress, storage.Count(), storage.Count());
    // The sync runs beside; the window keeps painting meanwhile.
    out.Commit([&] { ReportWithoutStop(progress, storage.Count(), storage.Count()); });
  } catch (const std::system_error& e) {
    throw IoError::FromErrno(e.code().value());
  }
}

UnfitTexts SaveRegisterIfFits(const BanksStorage& storage, const std::filesystem::path& file,
                              Progress* progress) {
  UnfitTexts unfit;
  try {
    FileReplacer out(file);
    BuildBankFile(
        storage, progress, [&](std::string_view piece) { out.Write(piece); }, &unfit);
    if (unfit.Count != 0) return unfit;  // the temporary file goes, the old file stays
    ReportProgress(progress, storage.Count(), storage.Count());
    out.Commit([&] { ReportWithoutStop(progress, storage.Count(), storage.Count()); });
  } catch (const std::system_error& e) {
    throw IoError::FromErrno(e.code().value());
  }
  return unfit;
}
