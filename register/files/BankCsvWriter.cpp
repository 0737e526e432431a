#include "BankCsvWriter.h"

#include <csv.h>

#include <charconv>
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

void AppendCsvRowCp1251(std::string& csv, std::string_view name, std::string_view address,
                        std::string_view status, std::int32_t percent, std::int32_t capital) {
  if (NeedsQuotes(name) || NeedsQuotes(address) || NeedsQuotes(status)) {
    // Rare: the quoting path as for any text.
    AppendCsvRow(csv, DecodeCp1251(name), DecodeCp1251(address), DecodeCp1251(status), percent,
                 capital);
    return;
  }
  char numbers[32];
  char* n = std::to_chars(numbers, numbers + 12, percent).ptr;
  *n++ = ',';
  n = std::to_chars(n, n + 12, capital).ptr;
  *n++ = '\r';
  *n++ = '\n';
  const auto digits = static_cast<std::size_t>(n - numbers);
  // Sized once for the whole row, then decoded in place.
  const std::size_t at = csv.size();
  csv.resize(at + Cp1251Utf8Size(name) + Cp1251Utf8Size(address) + Cp1251Utf8Size(status) + 3 +
             digits);
  char* to = csv.data() + at;
  to = DecodeCp1251To(name, to);
  *to++ = ',';
  to = DecodeCp1251To(address, to);
  *to++ = ',';
  to = DecodeCp1251To(status, to);
  *to++ = ',';
  std::memcpy(to, numbers, digits);
}
