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

bool Special(char c) {
  return c == ',' || c == ';' || c == '\t' || c == '"' || c == '\r' || c == '\n';
}

// For UTF-8 and Windows-1251 alike: the characters that matter are ASCII.
bool NeedsQuotes(std::string_view text) {
  if (text.empty()) return false;
  if (text.front() == ' ' || text.back() == ' ') return true;
  return std::any_of(text.begin(), text.end(), Special);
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
// only quoted texts hold one) and that UTF-8's length. Odd: a byte that
// makes a text quoted, or whose UTF-8 is not of the length its top bit
// tells (one below 0x80, two above, as for nearly every byte).
struct Cp1251CsvTable {
  std::array<std::uint32_t, 256> Bytes{};
  std::array<std::uint8_t, 256> Length{};
  std::array<std::uint8_t, 256> Odd{};

  Cp1251CsvTable() {
    for (int b = 0; b < 256; ++b) {
      std::string utf8 = DecodeCp1251(std::string(1, static_cast<char>(b)));
      if (b == '"') utf8 = "\"\"";
      std::memcpy(&Bytes[b], utf8.data(), utf8.size());
      Length[b] = static_cast<std::uint8_t>(utf8.size());
      Odd[b] = Special(static_cast<char>(b)) || Length[b] != 1 + (b >> 7);
    }
  }
};

const Cp1251CsvTable& CsvTable() {
  static const Cp1251CsvTable table;
  return table;
}

// Writes four bytes for each character and moves on by its length: the
// caller leaves three bytes of room past the end. Most texts are written in
// one pass that takes each character's length from its top bit, so that the
// next write need not wait for a load from the table; a text with an odd
// byte is written again, by the table's lengths, and quoted if it must be.
char* PutCp1251(const Cp1251CsvTable& table, char* to, std::string_view text) {
  char* const start = to;
  std::uint8_t odd = 0;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    std::memcpy(to, &table.Bytes[b], 4);
    to += 1 + (b >> 7);
    odd |= table.Odd[b];
  }
  if (!odd && (text.empty() || (text.front() != ' ' && text.back() != ' '))) return to;
  const bool quoted = NeedsQuotes(text);
  to = start;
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

char* PutCsvRowCp1251(char* to, std::string_view name, std::string_view address,
                      std::string_view status, std::int32_t percent, std::int32_t capital) {
  const Cp1251CsvTable& table = CsvTable();
  to = PutCp1251(table, to, name);
  *to++ = ',';
  to = PutCp1251(table, to, address);
  *to++ = ',';
  to = PutCp1251(table, to, status);
  *to++ = ',';
  to = std::to_chars(to, to + 11, percent).ptr;
  *to++ = ',';
  to = std::to_chars(to, to + 11, capital).ptr;
  *to++ = '\r';
  *to++ = '\n';
  return to;
}

void AppendCsvRowCp1251(std::string& csv, std::string_view name, std::string_view address,
                        std::string_view status, std::int32_t percent, std::int32_t capital) {
  const std::size_t at = csv.size();
  csv.resize(at + CsvRowMostCp1251(name.size() + address.size() + status.size()));
  const char* end = PutCsvRowCp1251(csv.data() + at, name, address, status, percent, capital);
  csv.resize(static_cast<std::size_t>(end - csv.data()));
}
