#include "PastedBanks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "BankFields.h"
#include "CsvEncoding.h"
#include "CsvHeader.h"
#include "CsvNumber.h"
#include "CsvRegisterLoad.h"
#include "RussianCount.h"
#include "Text.h"
#include "TextFitMessage.h"

namespace {

constexpr std::string_view kNumberTitle = "№";

struct Row {
  std::int64_t Line = 0;  // where it begins
  std::vector<std::string> Cells;
};

// Splits the text into rows as spreadsheets write it: a cell that begins
// with a quote runs to the quote that closes it, doubled quotes inside
// standing for one, and may hold tabs and line ends.
class Rows {
 public:
  explicit Rows(std::string_view text) : text_(text) {}

  bool Next(Row& row) {
    if (at_ >= text_.size()) return false;
    row.Line = line_;
    row.Cells.assign(1, std::string());
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '"' && row.Cells.back().empty() && !quotedCellDone_) {
        ReadQuoted(row.Cells.back());
        continue;
      }
      ++at_;
      if (c == '\t') {
        row.Cells.emplace_back();
        quotedCellDone_ = false;
      } else if (c == '\n' || c == '\r') {
        if (c == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
        ++line_;
        quotedCellDone_ = false;
        return true;
      } else {
        row.Cells.back() += c;
      }
    }
    quotedCellDone_ = false;
    return true;
  }

 private:
  void ReadQuoted(std::string& cell) {
    const std::size_t begin = at_;
    std::string value;
    std::int64_t breaks = 0;
    for (std::size_t i = at_ + 1; i < text_.size(); ++i) {
      const char c = text_[i];
      if (c == '"') {
        if (i + 1 < text_.size() && text_[i + 1] == '"') {
          value += '"';
          ++i;
          continue;
        }
        // Closed: what follows up to the cell's end is kept as it stands.
        cell = std::move(value);
        at_ = i + 1;
        line_ += breaks;
        quotedCellDone_ = true;
        return;
      }
      if (c == '\n' || (c == '\r' && (i + 1 == text_.size() || text_[i + 1] != '\n'))) ++breaks;
      value += c;
    }
    // Never closed: the quote is a character of the cell, as spreadsheets take it.
    cell += '"';
    at_ = begin + 1;
    quotedCellDone_ = true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::int64_t line_ = 1;
  bool quotedCellDone_ = false;
};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Cells up to the last that holds anything.
std::size_t Filled(const std::vector<std::string>& cells) {
  std::size_t n = cells.size();
  while (n > 0 && cells[n - 1].empty()) --n;
  return n;
}

// A row number as the grid shows it in its № column.
bool IsRowNumber(std::string_view cell) {
  cell = Trimmed(cell);
  return !cell.empty() && cell.size() <= 10 &&
         std::all_of(cell.begin(), cell.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

PastedBanks ReadPastedBanks(std::string_view text) {
  PastedBanks pasted;
  CsvIssues& problems = pasted.Problems;
  Rows rows(text);
  Row row;
  bool first = true;
  bool numbered = false;  // the header's first column is the grid's №
  CsvLayout layout;
  layout.Columns = 5;
  for (std::size_t f = 0; f < 5; ++f) layout.ColumnOf[f] = f;
  bool headed = false;
  std::string encoded;
  while (rows.Next(row)) {
    std::size_t filled = Filled(row.Cells);
    if (filled == 0) continue;  // an empty line, the trailing one too
    if (first) {
      first = false;
      const bool titled = std::any_of(row.Cells.begin(), row.Cells.end(),
                                      [](const std::string& c) { return CsvTitleField(c) >= 0; });
      if (titled) {
        std::vector<std::string> cells(row.Cells.begin(),
                                       row.Cells.begin() + static_cast<std::ptrdiff_t>(filled));
        if (Trimmed(cells[0]) == kNumberTitle) {
          numbered = true;
          cells.erase(cells.begin());
        }
        const CsvHeader header = ReadHeaderCells(cells);
        if (!header.Problem.empty()) {
          problems.Add(row.Line, {}, header.Problem);
          return pasted;
        }
        layout = header.Layout;
        headed = true;
        continue;
      }
    }
    std::size_t skip = 0;
    if (numbered) {
      skip = 1;
    } else if (!headed && filled == 6 && IsRowNumber(row.Cells[0])) {
      skip = 1;  // rows of the grid copied with their №
    }
    const std::size_t columns = layout.Columns + skip;
    if (row.Cells.size() < columns || filled > columns) {
      const std::size_t n = row.Cells.size() < columns ? row.Cells.size() : filled;
      problems.Add(row.Line, {},
                   RussianCount(static_cast<std::int64_t>(n - std::min(n, skip)), "ячейка",
                                "ячейки", "ячеек") +
                       ", а нужно " + std::to_string(layout.Columns));
      continue;
    }
    const auto cell = [&](std::size_t field) -> const std::string& {
      return row.Cells[skip + layout.ColumnOf[field]];
    };
    bank_record::Fields bank;
    for (std::size_t f = 0; f < 3; ++f) {
      const std::string& value = cell(f);
      encoded.clear();
      // Clipboard text comes as UTF-8, but nothing stops a program from
      // putting other bytes there.
      const std::size_t stray = FirstNonUtf8(value);
      const std::size_t at =
          stray != std::string_view::npos ? stray : EncodeCp1251Exact(value, encoded);
      if (at != std::string_view::npos) {
        bank_record::TextFit fit;
        fit.Problem = stray != std::string_view::npos ? bank_record::TextFit::NotUtf8
                                                      : bank_record::TextFit::NotInCodePage;
        fit.At = at;
        problems.Add(row.Line, bank_fields::kTitles[f],
                     TextFitMessage(fit, bank_fields::kAreas[f], value));
      }
    }
    const CsvNumber percent = ParseCsvNumber(cell(bank_fields::Percent), CsvNumberField::Percent);
    const CsvNumber capital = ParseCsvNumber(cell(bank_fields::Capital), CsvNumberField::Capital);
    if (!percent.Problem.empty())
      problems.Add(row.Line, bank_fields::kTitles[bank_fields::Percent], percent.Problem);
    if (!capital.Problem.empty())
      problems.Add(row.Line, bank_fields::kTitles[bank_fields::Capital], capital.Problem);
    if (!problems.Empty()) continue;
    bank.Name = cell(bank_fields::Name);
    bank.Address = cell(bank_fields::Address);
    bank.Status = cell(bank_fields::Status);
    bank.Percent = percent.Value;
    bank.Capital = capital.Value;
    pasted.Banks.push_back(std::move(bank));
  }
  if (!problems.Empty()) pasted.Banks.clear();
  return pasted;
}

namespace {

// The first line that holds anything, without its line end.
std::string_view FirstFilledLine(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    if (line.find_first_not_of(" \t") != std::string_view::npos) return line;
    at = end + 1;
  }
  return {};
}

// Rows a spreadsheet put on the clipboard, as a CSV reader takes them: under
// their own titles, or under the five titles in the grid's order. None for
// what only the row-by-row reading knows: the grid's rows with their №,
// texts that are no UTF-8, a first row with a quoted cell. The text itself
// when it has its titles; else the titles and it, in `built`.
std::optional<std::string_view> AsCsv(std::string_view text, bool& titled, std::string& built) {
  if (FirstNonUtf8(text) != std::string_view::npos) return std::nullopt;
  const std::string_view first = FirstFilledLine(text);
  if (first.empty() || first.find('"') != std::string_view::npos) return std::nullopt;
  std::vector<std::string> cells;
  for (std::size_t at = 0;;) {
    const std::size_t tab = first.find('\t', at);
    cells.emplace_back(first.substr(at, tab == std::string_view::npos ? tab : tab - at));
    if (tab == std::string_view::npos) break;
    at = tab + 1;
  }
  titled = std::any_of(cells.begin(), cells.end(),
                       [](const std::string& c) { return CsvTitleField(c) >= 0; });
  if (titled) {
    if (Trimmed(cells[0]) == kNumberTitle || !ReadHeaderCells(cells).Problem.empty())
      return std::nullopt;
    return text;
  }
  if (Filled(cells) == 6 && IsRowNumber(cells[0])) return std::nullopt;
  built.clear();
  for (const std::string_view title : bank_fields::kTitles) {
    built += title;
    built += '\t';
  }
  built.back() = '\n';
  built += text;
  return built;
}

}  // namespace

PastedRegister ReadPastedRegister(std::string_view text, Progress* progress) {
  PastedRegister pasted;
  bool titled = false;
  std::string built;
  if (const std::optional<std::string_view> csv = AsCsv(text, titled, built)) {
    const CsvLoadResult loaded = LoadFromCsvBytes(pasted.Banks, *csv, progress);
    // Lines as the clipboard's, without the titles put above them.
    const std::int64_t shift = titled ? 0 : 1;
    for (const CsvIssue& problem : loaded.Problems)
      pasted.Problems.Add(problem.Line - shift, problem.Field, problem.What);
    pasted.Problems.Count = loaded.ProblemCount;
    return pasted;
  }
  PastedBanks rows = ReadPastedBanks(text);
  pasted.Problems = std::move(rows.Problems);
  pasted.Banks.Reserve(static_cast<std::int64_t>(rows.Banks.size()));
  for (const bank_record::Fields& bank : rows.Banks)
    pasted.Banks.Add(bank.Name, bank.Address, bank.Status, bank.Percent, bank.Capital);
  return pasted;
}

std::string PastedProblemsMessage(const CsvIssues& problems) {
  std::string text = "Банки из буфера обмена не добавлены: " +
                     RussianCount(problems.Count, "ошибка", "ошибки", "ошибок") + ".";
  return text + CsvIssueLines(problems.First, problems.Count);
}
