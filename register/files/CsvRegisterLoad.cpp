#include "CsvRegisterLoad.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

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

// The banks of one piece of the file, their texts already in the code page,
// packed into one buffer that is used again for a later piece: building a
// register per piece would touch fresh memory for each, and a page fault
// costs more than the work.
class PieceBanks : public CsvPieceSink {
 public:
  explicit PieceBanks(std::string packed) : Packed(std::move(packed)) { Packed.clear(); }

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
    if (!problems.Empty() || !row.NumbersRead) return;
    const Head head{static_cast<std::uint32_t>(encoded_[0].size()),
                    static_cast<std::uint32_t>(encoded_[1].size()),
                    static_cast<std::uint32_t>(encoded_[2].size()), row.Percent, row.Capital};
    Packed.append(reinterpret_cast<const char*>(&head), sizeof head);
    for (const std::string& text : encoded_) Packed += text;
  }

  // Adds the packed banks to the register, in their order.
  void AddTo(BanksStorage& storage) const {
    std::size_t at = 0;
    while (at < Packed.size()) {
      Head head;
      std::memcpy(&head, Packed.data() + at, sizeof head);
      at += sizeof head;
      const std::string_view name(Packed.data() + at, head.Name);
      const std::string_view address(name.data() + head.Name, head.Address);
      const std::string_view status(address.data() + head.Address, head.Status);
      at += std::size_t{head.Name} + head.Address + head.Status;
      // Kept in the code page, as a bank file's banks are: half the bytes of
      // Cyrillic UTF-8, and a bank file is saved from them by copying.
      storage.AddCp1251(name, address, status, head.Percent, head.Capital);
    }
  }

  std::string Packed;

 private:
  struct Head {
    std::uint32_t Name, Address, Status;
    std::int32_t Percent, Capital;
  };
  std::string encoded_[3];
};

}  // namespace

bool OpensOrWarns(const std::filesystem::path& file) {
  RecordFile probe(1);
  if (probe.Open(file) == 0) return true;
  ShowMessageBox("Указанного файла нет", MessageKind::Warning);
  return false;
}

CsvLoadResult LoadFromCsvFile(BanksStorage& storage, const std::filesystem::path& file,
                              Progress* progress, std::size_t pieceBytes) {
  CsvLoadResult result;
  if (!OpensOrWarns(file)) {
    result.Opened = false;
    return result;
  }
  std::unique_ptr<FileView> view;
  try {
    view = std::make_unique<FileView>(file);
  } catch (const std::system_error& e) {
    throw IoError::FromErrno(e.code().value());
  }
  return LoadFromCsvBytes(storage, view->Bytes(), progress, pieceBytes);
}

CsvLoadResult LoadFromCsvBytes(BanksStorage& storage, std::string_view bytes, Progress* progress,
                               std::size_t pieceBytes) {
  CsvLoadResult result;
  // Built aside, so that a problem or a cancel leaves the register whole.
  BanksStorage loaded(0);
  loaded.Reserve(MostBanksIn(bytes));
  std::vector<std::string> spare;
  std::mutex spareMutex;
  CsvPieceSinks sinks;
  sinks.Make = [&](std::string_view piece) -> std::unique_ptr<CsvPieceSink> {
    std::string packed;
    {
      const std::lock_guard<std::mutex> lock(spareMutex);
      if (!spare.empty()) {
        packed = std::move(spare.back());
        spare.pop_back();
      }
    }
    packed.reserve(piece.size());
    return std::make_unique<PieceBanks>(std::move(packed));
  };
  sinks.Take = [&](CsvPieceSink& sink, std::int64_t, const CsvIssues& problems) {
    auto& piece = static_cast<PieceBanks&>(sink);
    if (problems.Empty()) piece.AddTo(loaded);
    const std::lock_guard<std::mutex> lock(spareMutex);
    spare.push_back(std::move(piece.Packed));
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
  return text + CsvIssueLines(result.Problems, result.ProblemCount);
}
