#include "CsvRegisterLoad.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include "BankCsvReader.h"
#include "BankFields.h"
#include "FileBytes.h"
#include "IoError.h"
#include "MessageBox.h"
#include "RecordFile.h"
#include "RussianCount.h"
#include "Storage.h"
#include "Text.h"
#include "TextFitMessage.h"

namespace {

// Problems shown in the box; the rest are counted.
constexpr std::size_t kShownInBox = 10;

// The banks of one piece of the file.
class PieceBanks : public CsvPieceSink {
 public:
  explicit PieceBanks(std::string_view piece) : Banks(0) { Banks.Reserve(MostBanksIn(piece)); }

  void Row(const CsvRow& row, CsvIssues& problems) override {
    const std::string_view texts[3] = {row.Name, row.Address, row.Status};
    for (std::size_t f = 0; f < 3; ++f) {
      encoded_[f].clear();
      const std::size_t at = EncodeCp1251Exact(texts[f], encoded_[f]);
      if (at == std::string_view::npos) continue;
      bank_record::TextFit fit;
      fit.Problem = bank_record::TextFit::NotInCodePage;
      fit.At = at;
      problems.Add(row.Line, bank_fields::kTitles[f],
                   TextFitMessage(fit, bank_fields::kAreas[f], texts[f]));
    }
    // Kept in the code page, as a bank file's banks are: half the bytes of
    // Cyrillic UTF-8, and a bank file is saved from them by copying.
    if (problems.Empty() && row.NumbersRead)
      Banks.AddCp1251(encoded_[0], encoded_[1], encoded_[2], row.Percent, row.Capital);
  }

  BanksStorage Banks;

 private:
  std::string encoded_[3];
};

}  // namespace

CsvLoadResult LoadFromCsvFile(BanksStorage& storage, const std::filesystem::path& file,
                              Progress* progress, std::size_t pieceBytes) {
  CsvLoadResult result;
  {
    // Opened as the bank-file loader opens, so that the same files are
    // refused with the same warning.
    RecordFile probe(1);
    if (probe.Open(file) != 0) {
      ShowMessageBox("Указанного файла нет", MessageKind::Warning);
      result.Opened = false;
      return result;
    }
  }
  std::string_view bytes;
  std::unique_ptr<FileView> view;
  try {
    view = std::make_unique<FileView>(file);
  } catch (const std::system_error& e) {
    throw IoError::FromErrno(e.code().value());
  }
  bytes = view->Bytes();

  // Built aside, so that a problem or a cancel leaves the register whole.
  BanksStorage loaded(0);
  bool first = true;
  CsvPieceSinks sinks;
  sinks.Make = [](std::string_view piece) -> std::unique_ptr<CsvPieceSink> {
    return std::make_unique<PieceBanks>(piece);
  };
  sinks.Take = [&](CsvPieceSink& sink, std::int64_t, const CsvIssues&) {
    BanksStorage& banks = static_cast<PieceBanks&>(sink).Banks;
    if (first) {
      loaded = std::move(banks);
      first = false;
    } else {
      loaded.AppendAll(banks);
    }
  };
  CsvReading reading = ReadBankCsvInPieces(bytes, sinks, progress, pieceBytes);
  result.ProblemCount = reading.Problems.Count;
  result.Problems = std::move(reading.Problems.First);
  if (result.ProblemCount != 0) return result;
  result.Banks = loaded.Count();
  storage = std::move(loaded);
  return result;
}

std::string CsvProblemsMessage(const std::filesystem::path& file, const CsvLoadResult& result) {
  std::string text = "Файл «" + file.filename().string() +
                     "» не загружен, банки остались прежними: " +
                     RussianCount(result.ProblemCount, "ошибка", "ошибки", "ошибок") + ".";
  const std::size_t shown = std::min(result.Problems.size(), kShownInBox);
  for (std::size_t i = 0; i < shown; ++i) {
    const CsvIssue& problem = result.Problems[i];
    text += "\nСтрока " + std::to_string(problem.Line);
    if (!problem.Field.empty()) text += ", " + problem.Field;
    text += ": " + problem.What;
  }
  const std::int64_t rest = result.ProblemCount - static_cast<std::int64_t>(shown);
  if (rest > 0) text += "\nи ещё " + std::to_string(rest);
  return text;
}
