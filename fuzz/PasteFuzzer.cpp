// Banks pasted from a clipboard, on arbitrary text. Nothing may crash; the
// banks are given only without problems; and the banks given, copied as
// the grid copies cells and pasted again, read back as themselves.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CellsText.h"
#include "CsvHeader.h"
#include "FuzzChecks.h"
#include "PastedBanks.h"

namespace {

bool Same(const bank_record::Fields& a, const bank_record::Fields& b) {
  return a.Name == b.Name && a.Address == b.Address && a.Status == b.Status &&
         a.Percent == b.Percent && a.Capital == b.Capital;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const PastedBanks pasted = ReadPastedBanks(text);
  FUZZ_CHECK(pasted.Problems.First.size() <= CsvIssues::kKept);
  FUZZ_CHECK(pasted.Problems.Count >= static_cast<std::int64_t>(pasted.Problems.First.size()));
  for (const CsvIssue& issue : pasted.Problems.First) FUZZ_CHECK(issue.Line >= 1);
  if (!pasted.Problems.Empty()) {
    FUZZ_CHECK(pasted.Banks.empty());
    FUZZ_CHECK(!PastedProblemsMessage(pasted).empty());
    return 0;
  }
  // Copied as the grid copies them, with a header first so that no bank is
  // taken for one.
  CellsText copy;
  for (const std::string_view title : {"Название", "Адрес", "Статус", "Проценты", "Капитал"})
    copy.AddCell(title);
  copy.EndRow();
  for (const bank_record::Fields& bank : pasted.Banks) {
    for (const std::string& cell : {bank.Name, bank.Address, bank.Status,
                                    std::to_string(bank.Percent), std::to_string(bank.Capital)})
      copy.AddCell(cell);
    copy.EndRow();
  }
  const PastedBanks again = ReadPastedBanks(copy.Text());
  FUZZ_CHECK(again.Problems.Empty());
  FUZZ_CHECK(again.Banks.size() == pasted.Banks.size());
  for (std::size_t i = 0; i < again.Banks.size(); ++i)
    FUZZ_CHECK(Same(again.Banks[i], pasted.Banks[i]));
  return 0;
}
