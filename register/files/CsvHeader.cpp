/*
 * Works out from a header line which separator a CSV file uses and which column holds each bank
 * field, or words a message saying why it can't. ReadCsvHeader splits the line at each candidate
 * separator and keeps the split with the most recognised names, which ColumnsProblem then maps to
 * fields, gathering every complaint into one message. When no cell is a name, NoHeader looks for
 * the likely cause instead. ReadHeaderCells takes cells already split and goes straight to
 * ColumnsProblem. An empty Problem means success; with a problem the layout may be only partly
 * filled.
 */
#include "CsvHeader.h"

#include <vector>

#include "BankFields.h"

namespace {

// The order settles ties: «Название» alone gives one name under each separator, so the comma is
// taken and four columns are reported missing.
constexpr char kSeparators[] = {',', ';', '\t'};
constexpr std::string_view kExpected =
    "нужны столбцы Название, Адрес, Статус, Проценты, Капитал в любом порядке";

std::string_view SeparatorName(char separator) {
  return separator == ',' ? "запятая" : separator == ';' ? "точка с запятой" : "табуляция";
}

// Cells of one line split at `separator`, quotes taken as CSV takes them.
std::vector<std::string> Split(std::string_view line, char separator) {
  // One cell exists from the start, so cells.back() is valid and an empty line gives one empty
  // cell.
  std::vector<std::string> cells(1);
  // A quote opens quoting anywhere in a cell, and one never closed runs to the end of the line,
  // separators included. Split at a comma, "a,""b""",c gives the cells a,"b" and c.
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        cells.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cells.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == separator) {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
  // Passes repeat until one removes nothing, so blanks, tabs and no-break spaces go in any
  // mixture.
  for (bool again = true; again;) {
    again = false;
    if (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
      text.remove_prefix(1), again = true;
    if (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
      text.remove_suffix(1), again = true;
    if (text.substr(0, 2) == kNoBreakSpace) text.remove_prefix(2), again = true;
    // Both bytes are compared, since A0 alone also ends the letter Р (D0 A0).
    if (text.size() >= 2 && text.substr(text.size() - 2) == kNoBreakSpace)
      text.remove_suffix(2), again = true;
  }
  return text;
}

// Lower case for Latin and Russian letters, enough to compare the names.
std::string Folded(std::string_view text) {
  // Each replacement keeps the number of bytes: П (D0 9F) becomes D0 BF, Р (D0 A0) becomes D1 80.
  // NoHeader relies on this when it uses offsets found in folded text on the original line.
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto c = static_cast<unsigned char>(out[i]);
    if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c + 32);
    } else if (c == 0xD0 && i + 1 < out.size()) {
      const auto next = static_cast<unsigned char>(out[i + 1]);
      if (next >= 0x90 && next <= 0x9F) {  // А-П
        out[i + 1] = static_cast<char>(next + 0x20);
      } else if (next >= 0xA0 && next <= 0xAF) {  // Р-Я
        out[i] = static_cast<char>(0xD1);
        out[i + 1] = static_cast<char>(next - 0x20);
      } else if (next == 0x81) {  // Ё
        out[i] = static_cast<char>(0xD1);
        out[i + 1] = static_cast<char>(0x91);
      }
      ++i;
    }
  }
  return out;
}

// Returns the title's index in kTitles, which also indexes ColumnOf, or -1. The whole cell must
// match, case and outer blanks aside: « АДРЕС » gives 1, «Адрес банка» gives -1.
int FieldOf(std::string_view cell) {
  const std::string folded = Folded(Trimmed(cell));
  for (std::size_t f = 0; f < bank_fields::kTitles.size(); ++f) {
    if (folded == Folded(bank_fields::kTitles[f])) return static_cast<int>(f);
  }
  return -1;
}

std::string Quoted(std::string_view text) { return "«" + std::string(text) + "»"; }

std::string Shown(std::string_view line) {
  // Some 60 characters are enough to recognise the line.
  std::size_t at = 0;
  // Each step takes a byte and the continuation bytes after it, so the cut never splits a Cyrillic
  // letter.
  for (int n = 0; n < 60 && at < line.size(); ++n) {
    ++at;
    while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) ++at;
  }
  std::string shown(line.substr(0, at));
  for (char& c : shown) {
    if (c == '\t') c = ' ';
  }
  return Quoted(shown + (at < line.size() ? "…" : ""));
}

// CsvText falls back to Windows-1251 when the bytes are neither marked UTF-16 nor valid UTF-8, so
// that encoding is an assumption the user should hear of.
std::string EncodingNote(CsvEncoding encoding) {
  if (encoding != CsvEncoding::Cp1251) return {};
  return "; файл не в UTF-8 и прочитан как Windows-1251: если он в другой кодировке, сохраните его "
         "в UTF-8";
}

// A first line where no name stands in a cell of its own: find out why.
std::string NoHeader(std::string_view line, CsvEncoding encoding) {
  if (Trimmed(line).empty()) return "нет строки заголовка: " + std::string(kExpected);
  // CsvText knows UTF-16 by its mark alone; without one, the separators and other ASCII characters
  // bring zero bytes into the line.
  if (line.find('\0') != std::string_view::npos)
    return "похоже, файл в UTF-16 без метки порядка байтов (BOM): сохраните его в UTF-8";
  if (line.find("??") != std::string_view::npos)
    return "первая строка " + Shown(line) +
           " не заголовок: вместо букв знаки «?», файл сохранён в кодировке без русских букв; "
           "сохраните его снова "
           "в UTF-8 или Windows-1251";
  // The names joined by something else: say by what.
  const std::string folded = Folded(line);
  // Finds the two leftmost titles; npos is the largest value, so the first hit becomes firstAt. In
  // «Название|Адрес» the first title ends before byte 16 and the second starts at 17, leaving the
  // mark at 16 to report.
  std::size_t firstAt = std::string::npos, firstEnd = 0, secondAt = std::string::npos;
  for (const std::string_view title : bank_fields::kTitles) {
    const std::size_t at = folded.find(Folded(title));
    if (at == std::string::npos) continue;
    if (at < firstAt) {
      secondAt = firstAt;
      firstAt = at;
      firstEnd = at + title.size();
    } else if (at < secondAt) {
      secondAt = at;
    }
  }
  // Titles that touch or overlap have nothing between them to name and get the general message
  // below.
  if (secondAt != std::string::npos && secondAt > firstEnd) {
    const std::string_view between =
        Trimmed(std::string_view(line).substr(firstEnd, secondAt - firstEnd));
    const std::string mark =
        between.empty() ? std::string("пробелами") : "знаком " + Quoted(between);
    return "в первой строке " + Shown(line) + " столбцы разделены " + mark +
           ", а разделитель должен быть запятой, точкой с запятой или табуляцией" +
           EncodingNote(encoding);
  }
  return "первая строка " + Shown(line) + " не заголовок: " + std::string(kExpected) +
         ", через запятую, точку с запятой или табуляцию" + EncodingNote(encoding);
}

std::string List(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
  return out;
}

// What is wrong with the header's cells, empty when each of the five names
// stands once and nothing else does; fills in the columns of the fields.
std::string ColumnsProblem(const std::vector<std::string>& cells, CsvLayout& layout) {
  std::vector<std::string> unknown, unnamed, twice, missing;
  std::array<bool, 5> seen{};
  for (std::size_t column = 0; column < cells.size(); ++column) {
    const int field = FieldOf(cells[column]);
    if (field < 0) {
      if (Trimmed(cells[column]).empty()) {
        unnamed.push_back(std::to_string(column + 1));
      } else {
        unknown.push_back(Quoted(Trimmed(cells[column])));
      }
    } else if (seen[static_cast<std::size_t>(field)]) {
      // The first column with a name keeps the field; a repeat is reported without moving it.
      twice.push_back(Quoted(bank_fields::kTitles[static_cast<std::size_t>(field)]));
    } else {
      seen[static_cast<std::size_t>(field)] = true;
      layout.ColumnOf[static_cast<std::size_t>(field)] = column;
    }
  }
  for (std::size_t f = 0; f < seen.size(); ++f) {
    if (!seen[f]) missing.push_back(Quoted(bank_fields::kTitles[f]));
  }
  // With all four lists empty there are exactly five cells, one for each field, and ColumnOf is
  // complete.
  if (unknown.empty() && unnamed.empty() && twice.empty() && missing.empty()) return {};
  std::vector<std::string> parts;
  if (!unknown.empty())
    parts.push_back((unknown.size() == 1 ? "лишний столбец " : "лишние столбцы ") + List(unknown));
  if (!unnamed.empty())
    parts.push_back((unnamed.size() == 1 ? "столбец " : "столбцы ") + List(unnamed) +
                    " без названия");
  if (!twice.empty()) parts.push_back("дважды " + List(twice));
  if (!missing.empty())
    parts.push_back((missing.size() == 1 ? "нет столбца " : "нет столбцов ") + List(missing));
  return List(parts) + "; " + std::string(kExpected);
}

}  // namespace

CsvHeader ReadCsvHeader(std::string_view line, CsvEncoding encoding) {
  CsvHeader header;
  // The separator under which most cells are names; on a tie the first.
  std::size_t best = 0;
  std::vector<std::string> cells;
  for (const char separator : kSeparators) {
    std::vector<std::string> split = Split(line, separator);
    std::size_t names = 0;
    for (const std::string& cell : split) names += FieldOf(cell) >= 0;
    if (names > best) {
      best = names;
      header.Layout.Separator = separator;
      cells = std::move(split);
    }
  }
  if (best == 0) {
    header.Problem = NoHeader(line, encoding);
    return header;
  }
  while (!cells.empty() && Trimmed(cells.back()).empty()) cells.pop_back();
  // Counted after the blank cells at the end are dropped, so five names followed by ",," still
  // make five columns. Blank cells between names stay and are reported by number.
  header.Layout.Columns = cells.size();
  const std::string problem = ColumnsProblem(cells, header.Layout);
  if (problem.empty()) return header;
  header.Problem = "в заголовке (разделитель — " +
                   std::string(SeparatorName(header.Layout.Separator)) + ") " + problem +
                   EncodingNote(encoding);
  return header;
}

int CsvTitleField(std::string_view cell) { return FieldOf(cell); }

// Unlike ReadCsvHeader, this drops no blank cells at the end: each is reported as a column without
// a name. Layout.Separator is left as it was constructed.
CsvHeader ReadHeaderCells(const std::vector<std::string>& cells) {
  CsvHeader header;
  header.Layout.Columns = cells.size();
  const std::string problem = ColumnsProblem(cells, header.Layout);
  if (!problem.empty()) header.Problem = "в строке заголовков " + problem;
  return header;
}
