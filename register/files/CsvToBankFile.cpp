#include "CsvToBankFile.h"

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "BankCsvReader.h"
#include "BankFields.h"
#include "Text.h"
#include "TextFitMessage.h"

namespace {

// The UTF-8 prefix of the first n characters of a text known to encode one
// byte per character.
std::string_view FirstCharacters(std::string_view utf8, std::size_t n) {
  std::size_t pos = 0;
  for (std::size_t k = 0; k < n && pos < utf8.size(); ++k) pos += Utf8CharacterLength(utf8, pos);
  return utf8.substr(0, pos);
}

// The records of one piece of the CSV, made on the thread that reads it.
class PieceRecords : public CsvPieceSink {
 public:
  PieceRecords(std::string records, bool cut, bool keepAccepted)
      : Records(std::move(records)), cut_(cut), keepAccepted_(keepAccepted) {
    Records.clear();
  }

  void Row(const CsvRow& row, CsvIssues& problems) override {
    const std::int64_t before = problems.Count;
    bank_record::Bytes record{};
    const std::array<std::string_view, 3> texts = {row.Name, row.Address, row.Status};
    std::array<std::string_view, 3> kept = texts;
    for (std::size_t f = 0; f < 3; ++f) {
      const bank_record::TextArea area = bank_fields::kAreas[f];
      const bank_record::TextFit fit =
          bank_record::PutUtf8Text(record.data(), area, texts[f], encoded_);
      if (fit.Problem == bank_record::TextFit::Fits) continue;
      if (fit.Problem == bank_record::TextFit::TooLong && cut_) {
        Warnings.Add(row.Line, bank_fields::kTitles[f],
                     TextFitMessage(fit, area, texts[f]) + "; текст обрезан");
        kept[f] = FirstCharacters(texts[f], area.Room);
      } else if (fit.Problem == bank_record::TextFit::TooLong) {
        problems.Add(row.Line, bank_fields::kTitles[f],
                     TextFitMessage(fit, area, texts[f]) +
                         ": сократите текст или обрежьте его ключом --cut");
        continue;
      } else {
        problems.Add(row.Line, bank_fields::kTitles[f], TextFitMessage(fit, area, texts[f]));
        continue;
      }
      bank_record::PutText(record.data(), area, encoded_);
    }
    if (problems.Count != before || !row.NumbersRead) return;
    bank_record::PutInteger(record.data(), bank_record::kPercentOffset, row.Percent);
    bank_record::PutInteger(record.data(), bank_record::kCapitalOffset, row.Capital);
    // After the first problem the file will not be written; only checking goes on.
    if (problems.Empty()) Records.append(record.data(), record.size());
    if (keepAccepted_)
      Accepted.push_back(bank_record::Fields{std::string(kept[0]), std::string(kept[1]),
                                             std::string(kept[2]), row.Percent, row.Capital});
  }

  std::string Records;
  CsvIssues Warnings;  // lines counted from the piece's first
  std::vector<bank_record::Fields> Accepted;

 private:
  const bool cut_;
  const bool keepAccepted_;
  std::string encoded_;
};

}  // namespace

CsvBanks BanksFromCsv(std::string_view csv, bool cut, const AcceptedRow& accepted,
                      const RecordsFlush& flush, std::size_t pieceBytes) {
  CsvBanks banks;
  CsvPieceSinks sinks;
  // The records' buffers are used again once handed on: fresh ones would
  // cost a page fault every few kilobytes.
  std::vector<std::string> spare;
  std::mutex spareMutex;
  sinks.Make = [&](std::string_view piece) -> std::unique_ptr<CsvPieceSink> {
    std::string records;
    {
      const std::lock_guard<std::mutex> lock(spareMutex);
      if (!spare.empty()) {
        records = std::move(spare.back());
        spare.pop_back();
      }
    }
    // A record for every 68 bytes of CSV, about as many as rows; more grow it.
    records.reserve(piece.size() + 4096);
    return std::make_unique<PieceRecords>(std::move(records), cut, static_cast<bool>(accepted));
  };
  sinks.Take = [&](CsvPieceSink& sink, std::int64_t lineBase, const CsvIssues& problems) {
    auto& piece = static_cast<PieceRecords&>(sink);
    for (CsvIssue& warning : piece.Warnings.First) {
      if (banks.Warnings.First.size() == CsvIssues::kKept) break;
      warning.Line += lineBase;
      banks.Warnings.First.push_back(std::move(warning));
    }
    banks.Warnings.Count += piece.Warnings.Count;
    if (accepted)
      for (const bank_record::Fields& row : piece.Accepted) accepted(row);
    if (!problems.Empty()) return;
    if (flush) {
      if (!piece.Records.empty()) flush(piece.Records);
      const std::lock_guard<std::mutex> lock(spareMutex);
      spare.push_back(std::move(piece.Records));
    } else if (banks.Records.empty()) {
      banks.Records = std::move(piece.Records);
    } else {
      banks.Records += piece.Records;
    }
  };
  CsvReading reading = ReadBankCsvInPieces(csv, sinks, nullptr, pieceBytes);
  banks.Rows = reading.Rows;
  banks.Errors = std::move(reading.Problems);
  if (!banks.Errors.Empty()) banks.Records.clear();
  return banks;
}
