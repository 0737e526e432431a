#include "BankRowOut.h"

#include <algorithm>
#include <cstring>

#include "BankCsvWriter.h"
#include "BankFields.h"
#include "BankRun.h"
#include "Text.h"

namespace bank_row_out {

namespace {

// Masks[n]: n bytes kept, the rest of 32 cleared.
struct TailMasks {
  alignas(32) unsigned char Masks[33][32] = {};
  constexpr TailMasks() {
    for (std::size_t n = 0; n <= 32; ++n)
      for (std::size_t k = 0; k < n; ++k) Masks[n][k] = 0xFF;
  }
};
constexpr TailMasks kTailMasks;

// A Windows-1251 text put into its area by copies of fixed size, the bytes
// past its end masked off: no call and no branch on its length, which
// differs from bank to bank. The text may be read 32 bytes on.
template <std::size_t Offset, std::size_t Room>
void PutArea(char* record, std::string_view text) {
  static_assert(Room <= 32 && BankRun::kSlack >= 32);
  const std::size_t n = std::min(text.size(), Room);
  unsigned char bytes[32];
  std::memcpy(bytes, text.data(), sizeof bytes);
  const unsigned char* mask = kTailMasks.Masks[n];
  for (std::size_t k = 0; k < sizeof bytes; ++k) bytes[k] &= mask[k];
  record[Offset] = static_cast<char>(n);
  std::memcpy(record + Offset + 1, bytes, Room);
}

}  // namespace

bank_record::TextFit FitOf(std::string_view stored, bool utf8, bank_record::TextArea area,
                           std::string& encoded) {
  if (utf8) return bank_record::EncodeText(stored, area, encoded);
  bank_record::TextFit fit;
  fit.Bytes = stored.size();
  if (fit.Bytes > area.Room) fit.Problem = bank_record::TextFit::TooLong;
  return fit;
}

void NoteUnfit(UnfitTexts& unfit, std::int32_t row, int field, const bank_record::TextFit& fit,
               std::string_view stored, bool utf8) {
  if (unfit.Count++ != 0) return;
  unfit.Row = row;
  unfit.Field = field;
  unfit.Fit = fit;
  unfit.Text.clear();
  BankTexts::AppendUtf8(unfit.Text, stored, utf8);
}

void PutRecord(char* record, const BankView& bank, std::string& encoded, UnfitTexts* unfit,
               std::int32_t row) {
  const BankTexts::Stored& stored = bank.Texts();
  const std::string_view texts[3] = {stored.Name, stored.Address, stored.Status};
  if (!stored.Utf8) {
    // The three areas, their length bytes and the two numbers are all 68
    // bytes: nothing is left to clear.
    using bank_record::kAddress, bank_record::kName, bank_record::kStatus;
    static_assert(3 + kName.Room + kAddress.Room + kStatus.Room + 8 == bank_record::kSize);
    PutArea<kName.Offset, kName.Room>(record, stored.Name);
    PutArea<kAddress.Offset, kAddress.Room>(record, stored.Address);
    PutArea<kStatus.Offset, kStatus.Room>(record, stored.Status);
    if (unfit) {
      for (int f = 0; f < 3; ++f) {
        if (texts[f].size() > bank_fields::kAreas[f].Room)
          NoteUnfit(*unfit, row, f, FitOf(texts[f], false, bank_fields::kAreas[f], encoded),
                    texts[f], false);
      }
    }
  } else {
    std::memset(record, 0, bank_record::kSize);
    for (int f = 0; f < 3; ++f) {
      const bank_record::TextArea area = bank_fields::kAreas[f];
      const bank_record::TextFit fit = FitOf(texts[f], true, area, encoded);
      if (fit.Problem != bank_record::TextFit::Fits) {
        if (unfit) NoteUnfit(*unfit, row, f, fit, texts[f], true);
        if (fit.Problem != bank_record::TextFit::TooLong) encoded = EncodeCp1251(texts[f]);
      }
      bank_record::PutText(record, area, encoded);
    }
  }
  bank_record::PutInteger(record, bank_record::kPercentOffset, bank.GetPercent());
  bank_record::PutInteger(record, bank_record::kCapitalOffset, bank.GetCapital());
}

char* CsvRows::Room(std::size_t most) {
  if (Bytes.size() - Used < most) Bytes.resize(std::max(2 * Bytes.size(), Used + most));
  return Bytes.data() + Used;
}

void CsvRows::Append(std::string_view bytes) {
  if (!bytes.empty()) std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
  Used += bytes.size();
}

void PutCsvRow(CsvRows& rows, const BankView& bank) {
  const BankTexts::Stored& texts = bank.Texts();
  if (!texts.Utf8) {
    char* to =
        rows.Room(CsvRowMostCp1251(texts.Name.size() + texts.Address.size() + texts.Status.size()));
    const char* end = PutCsvRowCp1251(to, texts.Name, texts.Address, texts.Status,
                                      bank.GetPercent(), bank.GetCapital());
    rows.Used = static_cast<std::size_t>(end - rows.Bytes.data());
    return;
  }
  // Typed in: rare enough in a large register to take the way of a string.
  thread_local std::string row;
  row.clear();
  AppendCsvRow(row, texts.Name, texts.Address, texts.Status, bank.GetPercent(), bank.GetCapital());
  rows.Append(row);
}

}  // namespace bank_row_out
