#include "SaveRegister.h"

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
// Bytes built before they are handed on; a file is never built whole.
constexpr std::size_t kPiece = std::size_t{1} << 20;

// The live banks' values. The texts are held here (the getters may return
// copies) and handed on as views.
template <class Visit>
void ForEachLiveBank(const BanksStorage& storage, Progress* progress, Visit&& visit) {
  const std::int32_t count = storage.Count();
  for (std::int32_t i = 0; i < count; ++i) {
    if (i % kReportEvery == 0) ReportProgress(progress, i, count);
    storage.Prefetch(i + kAhead);
    const auto bank = storage.Item(i);
    const auto name = bank.GetName();
    const auto address = bank.GetAddress();
    const auto status = bank.GetStatus();
    visit(i, std::string_view(name), std::string_view(address), std::string_view(status),
          bank.GetPercent(), bank.GetCapital());
  }
}

}  // namespace

UnfitTexts FindUnfitTexts(const BanksStorage& storage, Progress* progress) {
  UnfitTexts unfit;
  std::string encoded;
  ForEachLiveBank(storage, progress,
                  [&](std::int32_t i, std::string_view name, std::string_view address,
                      std::string_view status, std::int32_t, std::int32_t) {
                    const std::string_view texts[3] = {name, address, status};
                    for (int f = 0; f < 3; ++f) {
                      const bank_record::TextFit fit =
                          bank_record::EncodeText(texts[f], bank_fields::kAreas[f], encoded);
                      if (fit.Problem == bank_record::TextFit::Fits) continue;
                      if (unfit.Count++ == 0) {
                        unfit.Row = i + 1;
                        unfit.Field = f;
                        unfit.Fit = fit;
                        unfit.Text = texts[f];
                      }
                    }
                  });
  return unfit;
}

void BuildRegisterFile(const BanksStorage& storage, RegisterFormat format, Progress* progress,
                       const std::function<void(std::string_view)>& put) {
  std::string bytes;
  bytes.reserve(kPiece + 4096);
  const auto handOn = [&](bool last) {
    if (bytes.size() >= kPiece || (last && !bytes.empty())) {
      put(bytes);
      bytes.clear();
    }
  };
  if (format == RegisterFormat::Csv) {
    AppendCsvHeader(bytes);
    ForEachLiveBank(storage, progress,
                    [&](std::int32_t, std::string_view name, std::string_view address,
                        std::string_view status, std::int32_t percent, std::int32_t capital) {
                      AppendCsvRow(bytes, name, address, status, percent, capital);
                      handOn(false);
                    });
  } else {
    std::string encoded;
    ForEachLiveBank(storage, progress,
                    [&](std::int32_t, std::string_view name, std::string_view address,
                        std::string_view status, std::int32_t percent, std::int32_t capital) {
                      const std::string_view texts[3] = {name, address, status};
                      bank_record::Bytes record{};
                      for (int f = 0; f < 3; ++f) {
                        const bank_record::TextArea area = bank_fields::kAreas[f];
                        const bank_record::TextFit fit =
                            bank_record::EncodeText(texts[f], area, encoded);
                        if (fit.Problem != bank_record::TextFit::Fits &&
                            fit.Problem != bank_record::TextFit::TooLong)
                          encoded = EncodeCp1251(texts[f]);
                        bank_record::PutText(record.data(), area, encoded);  // cut at the room
                      }
                      bank_record::PutInteger(record.data(), bank_record::kPercentOffset, percent);
                      bank_record::PutInteger(record.data(), bank_record::kCapitalOffset, capital);
                      bytes.append(record.data(), record.size());
                      handOn(false);
                    });
  }
  handOn(true);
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
