#include "BankCsvWriter.h"

#include <csv.h>

#include <algorithm>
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

namespace {

// The UTF-8 bytes a Windows-1251 text takes in CSV, quotes included.
std::size_t Cp1251CsvSize(std::string_view text, bool quoted) {
  std::size_t size = Cp1251Utf8Size(text);
  if (quoted) size += 2 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '"'));
  return size;
}

char* PutCp1251(char* to, std::string_view text, bool quoted) {
  if (!quoted) return DecodeCp1251To(text, to);
  *to++ = '"';
  // Decoded a run at a time between quotes, each quote doubled.
  for (;;) {
    const std::size_t quote = text.find('"');
    to = DecodeCp1251To(text.substr(0, quote), to);
    if (quote == std::string_view::npos) break;
    *to++ = '"';
    *to++ = '"';
    text.remove_prefix(quote + 1);
  }
  *to++ = '"';
  return to;
}

}  // namespace

void AppendCsvRowCp1251(std::string& csv, std::string_view name, std::string_view address,
                        std::string_view status, std::int32_t percent, std::int32_t capital) {
  const std::string_view texts[3] = {name, address, status};
  const bool quoted[3] = {NeedsQuotes(name), NeedsQuotes(address), NeedsQuotes(status)};
  char numbers[32];
  char* n = std::to_chars(numbers, numbers + 12, percent).ptr;
  *n++ = ',';
  n = std::to_chars(n, n + 12, capital).ptr;
  *n++ = '\r';
  *n++ = '\n';
  const auto digits = static_cast<std::size_t>(n - numbers);
  // Sized once for the whole row, then decoded in place.
  std::size_t size = 3 + digits;
  for (int f = 0; f < 3; ++f) size += Cp1251CsvSize(texts[f], quoted[f]);
  const std::size_t at = csv.size();
  csv.resize(at + size);
  char* to = csv.data() + at;
  for (int f = 0; f < 3; ++f) {
    to = PutCp1251(to, texts[f], quoted[f]);
    *to++ = ',';
  }
  std::memcpy(to, numbers, digits);
}
