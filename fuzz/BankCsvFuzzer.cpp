// The bankfile conversions on arbitrary bytes, taken both as CSV and as a
// bank file. Nothing may crash; whatever from-csv writes must decode, as
// loading decodes, to exactly the rows it accepted; and any bank file's CSV
// must convert back to the records that loading reads from it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "BankFileToCsv.h"
#include "BankRecord.h"
#include "CsvToBankFile.h"
#include "FuzzChecks.h"

namespace {

bool Same(const bank_record::Fields& a, const bank_record::Fields& b) {
  return a.Name == b.Name && a.Address == b.Address && a.Status == b.Status && a.Percent == b.Percent &&
         a.Capital == b.Capital;
}

void FromCsv(std::string_view bytes, bool cut) {
  std::vector<bank_record::Fields> accepted;
  const CsvBanks banks = BanksFromCsv(bytes, cut, [&](const bank_record::Fields& row) { accepted.push_back(row); });
  if (!cut) FUZZ_CHECK(banks.Warnings.Empty());
  FUZZ_CHECK(banks.Errors.First.size() <= CsvIssues::kKept);
  FUZZ_CHECK(banks.Errors.Count >= static_cast<std::int64_t>(banks.Errors.First.size()));
  FUZZ_CHECK(banks.Errors.Count == 0 || !banks.Errors.First.empty());
  for (const CsvIssue& issue : banks.Errors.First) FUZZ_CHECK(issue.Line >= 1 && !issue.What.empty());
  if (!banks.Errors.Empty()) {
    FUZZ_CHECK(banks.Records.empty());
    return;
  }
  FUZZ_CHECK(banks.Rows == static_cast<std::int64_t>(accepted.size()));
  FUZZ_CHECK(banks.Records.size() == accepted.size() * bank_record::kSize);
  for (std::size_t k = 0; k < accepted.size(); ++k) {
    const bank_record::Fields loaded = bank_record::Decode(banks.Records.data() + k * bank_record::kSize);
    FUZZ_CHECK(Same(loaded, accepted[k]));
  }
}

void ToCsvAndBack(std::string_view bytes) {
  std::string csv;
  const std::size_t tail = BankFileToCsv(bytes, csv);
  FUZZ_CHECK(tail == bytes.size() % bank_record::kSize);
  FUZZ_CHECK(Utf8Characters(csv) >= 0);
  const CsvBanks back = BanksFromCsv(csv, false);
  FUZZ_CHECK(back.Errors.Empty());
  // The records as loading reads them, their unused bytes zero.
  std::string expected;
  for (std::size_t k = 0; k < bytes.size() / bank_record::kSize; ++k) {
    const char* record = bytes.data() + k * bank_record::kSize;
    const auto normal = bank_record::Encode(
        bank_record::TextBytes(record, bank_record::kName), bank_record::TextBytes(record, bank_record::kAddress),
        bank_record::TextBytes(record, bank_record::kStatus), bank_record::IntegerAt(record, bank_record::kPercentOffset),
        bank_record::IntegerAt(record, bank_record::kCapitalOffset));
    expected.append(normal.data(), normal.size());
  }
  FUZZ_CHECK(back.Records == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FromCsv(bytes, false);
  FromCsv(bytes, true);
  ToCsvAndBack(bytes);
  return 0;
}
