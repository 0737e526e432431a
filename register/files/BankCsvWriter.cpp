#include "BankCsvWriter.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "BankFields.h"
#include "Text.h"

namespace {

bool NeedsQuotes(std::string_view text) {
  if (text.empty()) return false;
  if (text.front() == ' ' || text.back() == ' ') return true;
  for (const char c : text) {
    if (c == ',' || c == ';' || c == '\t' || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

void AppendText(std::string& csv, std::string_view text) {
  if (!NeedsQuotes(text)) {
    csv += text;
    return;
  }
  // Quoted, every quote doubled: at most twice the text and two quotes.
  const std::size_t at = csv.size();
  csv.resize(at + 2 * text.size() + 2);
  const std::size_t n = csv_write(csv.data() + at, csv.size() - at, text.data(), text.size());
  csv.resize(at + n);
}

void AppendInteger(std::string& csv, std::int32_t value) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  csv.append(digits, end);
}

}  // namespace

void AppendCsvHeader(std::string& csv) {
  for (std::size_t i = 0; i < bank_fields::kTitles.size(); ++i) {
    if (i) csv += ',';
    csv += bank_fields::kTitles[i];
  }
  csv += "\r\n";
}

void AppendCsvRow(std::string& csv, std::string_view name, std::string_view address,
                  std::string_view status, std::int32_t percent, std::int32_t capital) {
  AppendText(csv, name);
  csv += ',';
  AppendText(csv, address);
  csv += ',';
  AppendText(csv, status);
  csv += ',';
  AppendInteger(csv, percent);
  csv += ',';
  AppendInteger(csv, capital);
  csv += "\r\n";
}

namespace {

// Each Windows-1251 byte as CSV holds it: its UTF-8 (a quote doubled, as
// only quoted texts hold one), and whether a text holding it is quoted.
struct Cp1251CsvTable {
  std::array<std::uint32_t, 256> Bytes{};
  std::array<std::uint8_t, 256> Length{};
  std::array<bool, 256> Special{};

  Cp1251CsvTable() {
    for (int b = 0; b < 256; ++b) {
      std::string utf8 = DecodeCp1251(std::string(1, static_cast<char>(b)));
      if (b == '"') utf8 = "\"\"";
      std::memcpy(&Bytes[b], utf8.data(), utf8.size());
      Length[b] = static_cast<std::uint8_t>(utf8.size());
      Special[b] = b == ',' || b == ';' || b == '\t' || b == '"' || b == '\r' || b == '\n';
    }
  }
};

const Cp1251CsvTable& CsvTable() {
  static const Cp1251CsvTable table;
  return table;
}

// The bytes a text takes in CSV; sets `quoted` as NeedsQuotes would.
std::size_t Cp1251CsvSize(const Cp1251CsvTable& table, std::string_view text, bool& quoted) {
  std::size_t size = 0;
  bool special = false;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    size += table.Length[b];
    special |= table.Special[b];
  }
  quoted = special || (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  return quoted ? size + 2 : size;
}

// Writes four bytes for each character and moves on by its length: the
// caller leaves three bytes of room past the end.
char* PutCp1251(const Cp1251CsvTable& table, char* to, std::string_view text, bool quoted) {
  if (quoted) *to++ = '"';
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    std::memcpy(to, &table.Bytes[b], 4);
    to += table.Length[b];
  }
  if (quoted) *to++ = '"';
  return to;
}

}  // namespace

void AppendCsvRowCp1251(std::string& csv, std::string_view name, std::string_view address,
                        std::string_view status, std::int32_t percent, std::int32_t capital) {
  const Cp1251CsvTable& table = CsvTable();
  const std::string_view texts[3] = {name, address, status};
  bool quoted[3];
  char numbers[32];
  char* n = std::to_chars(numbers, numbers + 12, percent).ptr;
  *n++ = ',';
  n = std::to_chars(n, n + 12, capital).ptr;
  *n++ = '\r';
  *n++ = '\n';
  const auto digits = static_cast<std::size_t>(n - numbers);
  // Sized once for the whole row, then decoded in place.
  std::size_t size = 3 + digits;
  for (int f = 0; f < 3; ++f) size += Cp1251CsvSize(table, texts[f], quoted[f]);
  const std::size_t at = csv.size();
  csv.resize(at + size + 3);
  char* to = csv.data() + at;
  for (int f = 0; f < 3; ++f) {
    to = PutCp1251(table, to, texts[f], quoted[f]);
    *to++ = ',';
  }
  std::memcpy(to, numbers, digits);
  csv.resize(at + size);
}
