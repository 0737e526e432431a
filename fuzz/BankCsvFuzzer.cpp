// The bankfile conversions on arbitrary bytes, taken both as CSV and as a
// bank file. Nothing may crash; whatever from-csv writes must decode, as
// loading decodes, to exactly the rows it accepted; any bank file's CSV
// must convert back to the records that loading reads from it, in every
// encoding and with every separator the reader takes; every number,
// written in each spreadsheet form, must read back as itself; and reading in
// pieces of any size must give what reading whole gives.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "BankFileToCsv.h"
#include "BankRecord.h"
#include "CsvBytes.h"
#include "CsvEncoding.h"
#include "CsvNumber.h"
#include "CsvToBankFile.h"
#include "FuzzChecks.h"

namespace {

bool Same(const bank_record::Fields& a, const bank_record::Fields& b) {
  return a.Name == b.Name && a.Address == b.Address && a.Status == b.Status &&
         a.Percent == b.Percent && a.Capital == b.Capital;
}

void FromCsv(std::string_view bytes, bool cut) {
  std::vector<bank_record::Fields> accepted;
  const CsvBanks banks =
      BanksFromCsv(bytes, cut, [&](const bank_record::Fields& row) { accepted.push_back(row); });
  if (!cut) FUZZ_CHECK(banks.Warnings.Empty());
  FUZZ_CHECK(banks.Errors.First.size() <= CsvIssues::kKept);
  FUZZ_CHECK(banks.Errors.Count >= static_cast<std::int64_t>(banks.Errors.First.size()));
  FUZZ_CHECK(banks.Errors.Count == 0 || !banks.Errors.First.empty());
  for (const CsvIssue& issue : banks.Errors.First)
    FUZZ_CHECK(issue.Line >= 1 && !issue.What.empty());
  if (!banks.Errors.Empty()) {
    FUZZ_CHECK(banks.Records.empty());
    return;
  }
  FUZZ_CHECK(banks.Rows == static_cast<std::int64_t>(accepted.size()));
  FUZZ_CHECK(banks.Records.size() == accepted.size() * bank_record::kSize);
  for (std::size_t k = 0; k < accepted.size(); ++k) {
    const bank_record::Fields loaded =
        bank_record::Decode(banks.Records.data() + k * bank_record::kSize);
    FUZZ_CHECK(Same(loaded, accepted[k]));
  }
}

bool SameIssues(const CsvIssues& a, const CsvIssues& b) {
  if (a.Count != b.Count || a.First.size() != b.First.size()) return false;
  for (std::size_t i = 0; i < a.First.size(); ++i) {
    if (a.First[i].Line != b.First[i].Line || a.First[i].Field != b.First[i].Field ||
        a.First[i].What != b.First[i].What)
      return false;
  }
  return true;
}

// The first byte chooses a piece size of 1 to 64 bytes: cuts fall anywhere.
void InPieces(std::string_view bytes, bool cut) {
  if (bytes.empty()) return;
  const std::size_t pieceBytes = static_cast<unsigned char>(bytes[0]) % 64 + 1;
  const CsvBanks whole = BanksFromCsv(bytes, cut, {}, {}, std::string_view::npos);
  std::string flushed;
  const CsvBanks pieces = BanksFromCsv(
      bytes, cut, {}, [&](std::string_view r) { flushed += r; }, pieceBytes);
  FUZZ_CHECK(pieces.Rows == whole.Rows);
  FUZZ_CHECK(SameIssues(pieces.Errors, whole.Errors));
  FUZZ_CHECK(SameIssues(pieces.Warnings, whole.Warnings));
  if (whole.Errors.Empty()) FUZZ_CHECK(flushed == whole.Records);
}

std::string Resplit(const std::string& csv, char separator);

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
    const auto normal =
        bank_record::Encode(bank_record::TextBytes(record, bank_record::kName),
                            bank_record::TextBytes(record, bank_record::kAddress),
                            bank_record::TextBytes(record, bank_record::kStatus),
                            bank_record::IntegerAt(record, bank_record::kPercentOffset),
                            bank_record::IntegerAt(record, bank_record::kCapitalOffset));
    expected.append(normal.data(), normal.size());
  }
  FUZZ_CHECK(back.Records == expected);

  // The same CSV as other spreadsheets save it. Its texts come from
  // Windows-1251, so every encoding can hold them.
  const std::string others[] = {csv_bytes::kUtf8Bom + csv, csv_bytes::Utf16Le(csv),
                                csv_bytes::Utf16Be(csv),   csv_bytes::Cp1251(csv),
                                Resplit(csv, ';'),         Resplit(csv, '\t')};
  for (const std::string& other : others) {
    // Windows-1251 bytes that happen to be UTF-8 are read as UTF-8, as they
    // must be.
    if (other != csv && FirstNonUtf8(other) == std::string_view::npos &&
        other == csv_bytes::Cp1251(csv))
      continue;
    const CsvBanks again = BanksFromCsv(other, false);
    FUZZ_CHECK(again.Errors.Empty());
    FUZZ_CHECK(again.Records == expected);
  }
}

// The CSV with another separator: the commas outside quotes replaced, and
// every field holding the new separator already quoted by the writer.
std::string Resplit(const std::string& csv, char separator) {
  std::string out = csv;
  bool quoted = false;
  for (char& c : out) {
    if (c == '"') quoted = !quoted;
    if (!quoted && c == ',') c = separator;
  }
  return out;
}

std::string Grouped(std::uint32_t magnitude, std::string_view mark) {
  std::string digits = std::to_string(magnitude), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += mark;
    out += digits[i];
  }
  return out;
}

// Every int32 in the forms a spreadsheet shows it in.
void NumberForms(std::string_view bytes) {
  if (bytes.size() < 4) return;
  std::int32_t value;
  std::memcpy(&value, bytes.data(), 4);
  const std::string sign = value < 0 ? "-" : "";
  const auto magnitude =
      static_cast<std::uint32_t>(value < 0 ? -static_cast<std::int64_t>(value) : value);
  const std::string forms[] = {
      std::to_string(value), sign + Grouped(magnitude, " "), sign + Grouped(magnitude, "\xC2\xA0"),
      sign + Grouped(magnitude, "'") + ",00", " " + std::to_string(value) + ".0 "};
  for (const std::string& form : forms) {
    const CsvNumber percent = ParseCsvNumber(form + "%", CsvNumberField::Percent);
    FUZZ_CHECK(percent.Problem.empty() && percent.Value == value);
    const CsvNumber capital = ParseCsvNumber(form + " руб.", CsvNumberField::Capital);
    FUZZ_CHECK(capital.Problem.empty() && capital.Value == value);
  }
  // And whatever the bytes are, a number is either read or refused saying why.
  const CsvNumber any = ParseCsvNumber(bytes, CsvNumberField::Capital);
  FUZZ_CHECK(any.Problem.empty() || any.Value == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FromCsv(bytes, false);
  FromCsv(bytes, true);
  InPieces(bytes, false);
  InPieces(bytes, true);
  ToCsvAndBack(bytes);
  NumberForms(bytes);
  return 0;
}
