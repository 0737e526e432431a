#include "SaveRegister.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <system_error>

#include "BankCsvWriter.h"
#include "BankFields.h"
#include "FileBytes.h"
#include "IoError.h"
#include "Progress.h"
#include "Storage.h"
#include "Text.h"

namespace {

// Banks between two progress reports: a few milliseconds at most.
constexpr std::int32_t kReportEvery = 16384;
// Banks whose texts are asked for before they are read.
constexpr std::int32_t kAhead = 32;
// Bytes built before they are handed on: large writes, yet a file is never
// built whole.
constexpr std::size_t kPiece = std::size_t{4} << 20;
constexpr std::size_t kRecordsInPiece = kPiece / bank_record::kSize;

// The live banks' stored texts, in the store's own encoding: a text kept in
// Windows-1251 goes to a bank file as it is.
template <class Visit>
void ForEachLiveBank(const BanksStorage& storage, Progress* progress, Visit&& visit) {
  const std::int32_t count = storage.Count();
  for (std::int32_t i = 0; i < count; ++i) {
    if (i % kReportEvery == 0) ReportProgress(progress, i, count);
    storage.Prefetch(i + kAhead);
    visit(i, storage.Item(i));
  }
}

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

// One record, every byte written: texts cut at their room, characters the
// code page lacks as "?".
void PutRecord(char* record, const BankView& bank, std::string& encoded) {
  std::memset(record, 0, bank_record::kSize);
  const BankTexts::Stored& stored = bank.Texts();
  const std::string_view texts[3] = {stored.Name, stored.Address, stored.Status};
  for (int f = 0; f < 3; ++f) {
    const bank_record::TextArea area = bank_fields::kAreas[f];
    if (!stored.Utf8) {
      bank_record::PutText(record, area, texts[f]);
      continue;
    }
    const bank_record::TextFit fit = bank_record::EncodeText(texts[f], area, encoded);
    if (fit.Problem != bank_record::TextFit::Fits && fit.Problem != bank_record::TextFit::TooLong)
      encoded = EncodeCp1251(texts[f]);
    bank_record::PutText(record, area, encoded);
  }
  bank_record::PutInteger(record, bank_record::kPercentOffset, bank.GetPercent());
  bank_record::PutInteger(record, bank_record::kCapitalOffset, bank.GetCapital());
}

}  // namespace

UnfitTexts FindUnfitTexts(const BanksStorage& storage, Progress* progress) {
  UnfitTexts unfit;
  std::string encoded;
  ForEachLiveBank(storage, progress, [&](std::int32_t i, const BankView& bank) {
    const BankTexts::Stored& stored = bank.Texts();
    const std::string_view texts[3] = {stored.Name, stored.Address, stored.Status};
    for (int f = 0; f < 3; ++f) {
      const bank_record::TextFit fit =
          FitOf(texts[f], stored.Utf8, bank_fields::kAreas[f], encoded);
      if (fit.Problem == bank_record::TextFit::Fits) continue;
      if (unfit.Count++ == 0) {
        unfit.Row = i + 1;
        unfit.Field = f;
        unfit.Fit = fit;
        unfit.Text = Utf8Of(texts[f], stored.Utf8);
      }
    }
  });
  return unfit;
}

void BuildRegisterFile(const BanksStorage& storage, RegisterFormat format, Progress* progress,
                       const std::function<void(std::string_view)>& put) {
  std::string bytes;
  if (format == RegisterFormat::Csv) {
    bytes.reserve(kPiece + 4096);
    AppendCsvHeader(bytes);
    ForEachLiveBank(storage, progress, [&](std::int32_t, const BankView& bank) {
      const BankTexts::Stored& texts = bank.Texts();
      if (texts.Utf8) {
        AppendCsvRow(bytes, texts.Name, texts.Address, texts.Status, bank.GetPercent(),
                     bank.GetCapital());
      } else {
        AppendCsvRowCp1251(bytes, texts.Name, texts.Address, texts.Status, bank.GetPercent(),
                           bank.GetCapital());
      }
      if (bytes.size() >= kPiece) {
        put(bytes);
        bytes.clear();
      }
    });
    if (!bytes.empty()) put(bytes);
    return;
  }
  // Records are written in place into a piece sized once.
  const auto count = static_cast<std::size_t>(storage.Count());
  bytes.resize(std::min(count, kRecordsInPiece) * bank_record::kSize);
  std::size_t filled = 0;
  std::string encoded;
  ForEachLiveBank(storage, progress, [&](std::int32_t, const BankView& bank) {
    PutRecord(bytes.data() + filled * bank_record::kSize, bank, encoded);
    if (++filled == kRecordsInPiece) {
      put(bytes);
      filled = 0;
    }
  });
  if (filled > 0) put(std::string_view(bytes).substr(0, filled * bank_record::kSize));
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
