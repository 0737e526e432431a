#include "CsvToBankFile.h"

#include <array>

#include "BankCsvReader.h"
#include "BankFields.h"
#include "Text.h"
#include "TextFitMessage.h"

namespace {

constexpr std::size_t kFlushBytes = std::size_t{1} << 20;

// The UTF-8 prefix of the first n characters of a text known to encode one
// byte per character.
std::string_view FirstCharacters(std::string_view utf8, std::size_t n) {
  std::size_t pos = 0;
  for (std::size_t k = 0; k < n && pos < utf8.size(); ++k) pos += Utf8CharacterLength(utf8, pos);
  return utf8.substr(0, pos);
}

}  // namespace

CsvBanks BanksFromCsv(std::string_view csv, bool cut, const AcceptedRow& accepted,
                      const RecordsFlush& flush) {
  CsvBanks banks;
  std::string encoded;
  // Room for every record at once, instead of growing (and copying) a file
  // of a million records step by step: at most one per line.
  if (flush) {
    banks.Records.reserve(kFlushBytes + bank_record::kSize);
  } else {
    banks.Records.reserve(static_cast<std::size_t>(MostBanksIn(csv)) * bank_record::kSize);
  }
  const auto sink = [&](const CsvRow& row, CsvIssues& problems) {
    const std::int64_t before = problems.Count;
    bank_record::Bytes record{};
    const std::array<std::string_view, 3> texts = {row.Name, row.Address, row.Status};
    std::array<std::string_view, 3> kept = texts;
    for (std::size_t f = 0; f < 3; ++f) {
      const bank_record::TextArea area = bank_fields::kAreas[f];
      const bank_record::TextFit fit = bank_record::EncodeText(texts[f], area, encoded);
      if (fit.Problem == bank_record::TextFit::TooLong && cut) {
        banks.Warnings.Add(row.Line, bank_fields::kTitles[f],
                           TextFitMessage(fit, area, texts[f]) + "; текст обрезан");
        kept[f] = FirstCharacters(texts[f], area.Room);
      } else if (fit.Problem == bank_record::TextFit::TooLong) {
        problems.Add(row.Line, bank_fields::kTitles[f],
                     TextFitMessage(fit, area, texts[f]) +
                         ": сократите текст или обрежьте его ключом --cut");
        continue;
      } else if (fit.Problem != bank_record::TextFit::Fits) {
        problems.Add(row.Line, bank_fields::kTitles[f], TextFitMessage(fit, area, texts[f]));
        continue;
      }
      bank_record::PutText(record.data(), area, encoded);
    }
    if (problems.Count != before || !row.NumbersRead) return;
    bank_record::PutInteger(record.data(), bank_record::kPercentOffset, row.Percent);
    bank_record::PutInteger(record.data(), bank_record::kCapitalOffset, row.Capital);
    // After the first problem the file will not be written; only checking goes on.
    if (problems.Empty()) {
      banks.Records.append(record.data(), record.size());
      if (flush && banks.Records.size() >= kFlushBytes) {
        flush(banks.Records);
        banks.Records.clear();
      }
    }
    if (accepted)
      accepted(bank_record::Fields{std::string(kept[0]), std::string(kept[1]), std::string(kept[2]),
                                   row.Percent, row.Capital});
  };
  CsvReading reading = ReadBankCsv(csv, sink);
  banks.Rows = reading.Rows;
  banks.Errors = std::move(reading.Problems);
  if (!banks.Errors.Empty()) {
    banks.Records.clear();
  } else if (flush && !banks.Records.empty()) {
    flush(banks.Records);
    banks.Records.clear();
  }
  return banks;
}
