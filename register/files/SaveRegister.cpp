#include "SaveRegister.h"

#include <string_view>
#include <system_error>

#include "BankCsvWriter.h"
#include "BankFields.h"
#include "FileBytes.h"
#include "IoError.h"
#include "Storage.h"
#include "Text.h"

namespace {

// The live banks' values. The texts are held here (the getters may return
// copies) and handed on as views.
template <class Visit>
void ForEachLiveBank(const BanksStorage& storage, Visit&& visit) {
  const std::int32_t count = storage.Count();
  for (std::int32_t i = 0; i < count; ++i) {
    const auto bank = storage.Item(i);
    const auto name = bank.GetName();
    const auto address = bank.GetAddress();
    const auto status = bank.GetStatus();
    visit(i, std::string_view(name), std::string_view(address), std::string_view(status), bank.GetPercent(),
          bank.GetCapital());
  }
}

}  // namespace

UnfitTexts FindUnfitTexts(const BanksStorage& storage) {
  UnfitTexts unfit;
  std::string encoded;
  ForEachLiveBank(storage, [&](std::int32_t i, std::string_view name, std::string_view address,
                               std::string_view status, std::int32_t, std::int32_t) {
    const std::string_view texts[3] = {name, address, status};
    for (int f = 0; f < 3; ++f) {
      const bank_record::TextFit fit = bank_record::EncodeText(texts[f], bank_fields::kAreas[f], encoded);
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

std::string RegisterAsBankFile(const BanksStorage& storage) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(storage.Count()) * bank_record::kSize);
  std::string encoded;
  ForEachLiveBank(storage, [&](std::int32_t, std::string_view name, std::string_view address,
                               std::string_view status, std::int32_t percent, std::int32_t capital) {
    const std::string_view texts[3] = {name, address, status};
    bank_record::Bytes record{};
    for (int f = 0; f < 3; ++f) {
      const bank_record::TextArea area = bank_fields::kAreas[f];
      const bank_record::TextFit fit = bank_record::EncodeText(texts[f], area, encoded);
      if (fit.Problem != bank_record::TextFit::Fits && fit.Problem != bank_record::TextFit::TooLong)
        encoded = EncodeCp1251(texts[f]);
      bank_record::PutText(record.data(), area, encoded);  // cut at the room
    }
    bank_record::PutInteger(record.data(), bank_record::kPercentOffset, percent);
    bank_record::PutInteger(record.data(), bank_record::kCapitalOffset, capital);
    bytes.append(record.data(), record.size());
  });
  return bytes;
}

std::string RegisterAsCsv(const BanksStorage& storage) {
  std::string csv;
  AppendCsvHeader(csv);
  ForEachLiveBank(storage, [&](std::int32_t, std::string_view name, std::string_view address,
                               std::string_view status, std::int32_t percent, std::int32_t capital) {
    AppendCsvRow(csv, name, address, status, percent, capital);
  });
  return csv;
}

void SaveRegister(const BanksStorage& storage, const std::filesystem::path& file, RegisterFormat format) {
  const std::string bytes = format == RegisterFormat::Csv ? RegisterAsCsv(storage) : RegisterAsBankFile(storage);
  try {
    WriteFileReplacing(file, bytes);
  } catch (const std::system_error& e) {
    throw IoError::FromErrno(e.code().value());
  }
}
