/*
 * Turns a stream of sheets, cells and row ends into banks. A sheet starts in Search, where a row's
 * cells are gathered until one row holds all five titles; that row fixes the fields' columns and
 * switches to Rows, where the cells of a row are checked and added as a bank when the row ends.
 * The calls must come in order: BeginSheet, the cells of a row, EndRow, then EndSheet, with Finish
 * after the last sheet. Problems are gathered rather than thrown, and after the first one no more
 * banks are added, though checking goes on.
 */
#include "BookTable.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "BankFields.h"
#include "BookRefusal.h"
#include "CsvHeader.h"
#include "CsvNumber.h"
#include "RussianCount.h"
#include "Text.h"
#include "TextFitMessage.h"

namespace {

// The sheet name this program writes its banks under; more banks than a
// sheet holds go on in "Банки (2)" and so on.
constexpr std::string_view kBanksSheet = "Банки";
// Cells kept of a row while the titles are looked for: a header has five.
constexpr std::size_t kSearchCells = 64;
constexpr std::int64_t kTickEvery = 16384;

std::string Quoted(std::string_view text) { return "«" + std::string(text) + "»"; }

// Fifteen significant digits hide binary rounding: 7.000000000000001 is shown as 7.
std::string Shown(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

// A whole number in the bank's range, or the CSV reader's refusal of it.
CsvNumber Whole(double value, std::string_view shown, CsvNumberField field) {
  // The value must already be whole, as the cast would drop a fraction. NaN fails this test and is
  // refused by the next one.
  if (value >= -2147483648.0 && value <= 2147483647.0)
    return {static_cast<std::int32_t>(value), {}};
  // This bound also keeps the digits printed below within their buffer. A value such as 3000000000
  // passes on to ParseCsvNumber, to be refused in a CSV field's words.
  if (!std::isfinite(value) || std::fabs(value) >= 1e15)
    return {0, Quoted(shown) + " вне диапазона от -2147483648 до 2147483647"};
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.0f", value);
  return ParseCsvNumber(digits, field);
}

// Half the machine's memory.
double MostTextBytes() {
  // Worked out once, in double so that the product can't overflow. If the system doesn't tell its
  // memory, 1e18 in effect lifts the limit.
  static const double most = [] {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && size > 0 ? static_cast<double>(pages) * static_cast<double>(size) / 2
                                 : 1e18;
  }();
  return most;
}

}  // namespace

// A bad cell in a row standing for 1000 rows adds 1000 to Count but one text to First.
void BookProblems::Add(std::string what, std::int64_t times) {
  if (times <= 0) return;
  Count += times;
  if (First.size() < kKept) First.push_back(std::move(what));
}

std::string ColumnLetters(std::int64_t column) {
  std::string letters;
  // Letters have no zero digit, hence the n - 1. Column 27: n = 28 gives B, then n = 1 gives A, so
  // "AB".
  for (std::int64_t n = column + 1; n > 0; n = (n - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters;
}

BookTable::BookTable(std::int64_t mostBanks) : mostBanks_(mostBanks) {}

bool BookTable::BeginSheet(std::string_view name) {
  // Set first, so that after a false return the sheet's cells and row ends are ignored.
  mode_ = Mode::Skip;
  if (done_) return false;
  if (headerFound_) {
    // The continuations must follow in order: if "Банки (4)" or another name comes where "Банки
    // (3)" is due, continuing_ is cleared and no later sheet is read.
    if (!continuing_ || name != std::string(kBanksSheet) + " (" + std::to_string(nextPart_) + ")") {
      continuing_ = false;
      return false;
    }
    ++nextPart_;
  }
  sheet_ = name;
  mode_ = Mode::Search;
  rowCells_.clear();
  strayColumn_ = -1;
  for (auto& kind : kinds_) kind = BookCellKind::Empty;
  return true;
}

void BookTable::Cell(std::int64_t column, std::int64_t repeat, const BookCell& cell) {
  if (cell.Kind == BookCellKind::Empty || repeat <= 0) return;
  if (cell.Kind == BookCellKind::Text && cell.Text.empty()) return;
  if (mode_ == Mode::Search) {
    if (cell.Text.empty()) return;
    // The cap also bounds a cell repeated across a whole sheet's width; titles past the 64th
    // filled cell are not seen.
    for (std::int64_t k = 0; k < repeat && rowCells_.size() < kSearchCells; ++k)
      rowCells_.push_back({column + k, std::string(cell.Text)});
    return;
  }
  if (mode_ != Mode::Rows) return;
  std::int64_t inFields = 0;
  for (std::size_t f = 0; f < 5; ++f) {
    // Column 2 with repeat 3 covers columns 2 to 4: a field at 4 is taken, as 4 - 2 < 3.
    // Subtracting avoids a sum that might overflow.
    if (columns_[f] < column || columns_[f] - column >= repeat) continue;
    ++inFields;
    kinds_[f] = cell.Kind;
    texts_[f].assign(cell.Text);
    numbers_[f] = cell.Number;
  }
  // With fields in columns 0 to 4, a run of 4 from column 3 fills two fields and leaves column 5
  // as the stray. Only the row's first stray is kept.
  if (inFields < repeat && strayColumn_ < 0) {
    // The first column of the run that is no field's.
    std::int64_t c = column;
    while (std::find(std::begin(columns_), std::end(columns_), c) != std::end(columns_)) ++c;
    strayColumn_ = c;
    strayText_.assign(cell.Text);
  }
}

void BookTable::EndRow(std::int64_t row, std::int64_t repeat) {
  if (mode_ == Mode::Search) {
    HeaderRow(row, repeat);
  } else if (mode_ == Mode::Rows) {
    BankRow(row, repeat);
  }
}

void BookTable::HeaderRow(std::int64_t row, std::int64_t repeat) {
  if (rowCells_.empty()) return;
  std::vector<std::string> cells;
  // Flags rather than counts, so a title written twice counts once towards the five.
  int titles[5] = {};
  for (const Found& found : rowCells_) {
    cells.push_back(found.Text);
    const int field = CsvTitleField(found.Text);
    if (field >= 0) titles[field] = 1;
  }
  const int seen = titles[0] + titles[1] + titles[2] + titles[3] + titles[4];
  const std::string where = "Лист " + Quoted(sheet_) + ", строка " + std::to_string(row + 1) + ": ";
  if (seen < 5) {
    // One title alone may be chance; a row with two to four is kept for Finish to mention, the
    // first such row only.
    if (seen >= 2 && candidate_.empty()) candidate_ = where + ReadHeaderCells(cells).Problem;
    rowCells_.clear();
    return;
  }
  const CsvHeader header = ReadHeaderCells(cells);
  if (!header.Problem.empty()) {
    problems_.Add(where + header.Problem);
    // All five titles are there but the header is refused, so reading the whole book ends here.
    done_ = true;
    mode_ = Mode::Skip;
    return;
  }
  // ColumnOf indexes the gathered cells, not the sheet's columns: with empty cells skipped, titles
  // in B to F have indexes 0 to 4 but columns 1 to 5. This must precede the clearing.
  for (std::size_t f = 0; f < 5; ++f) columns_[f] = rowCells_[header.Layout.ColumnOf[f]].Column;
  rowCells_.clear();
  // Only the first header decides whether continuations follow; a continuation's own header just
  // sets its columns, which may be in another order.
  if (!headerFound_) {
    headerFound_ = true;
    continuing_ = sheet_ == kBanksSheet;
    nextPart_ = 2;
  }
  mode_ = Mode::Rows;
  // The titles' row repeated: the copies are rows of banks, and wrong ones.
  if (repeat > 1) {
    for (std::size_t f = 0; f < 5; ++f) {
      kinds_[f] = BookCellKind::Text;
      texts_[f] = bank_fields::kTitles[f];
    }
    BankRow(row + 1, repeat - 1);
  }
}

std::string BookTable::Where(std::int64_t row, std::int64_t column) const {
  return "Лист " + Quoted(sheet_) + ", ячейка " + ColumnLetters(column) + std::to_string(row + 1) +
         ": ";
}

void BookTable::FieldProblem(std::int64_t row, std::size_t field, std::string what,
                             std::int64_t times) {
  problems_.Add(Where(row, columns_[field]) + what, times);
}

// Uses up the row's state: the stray and the kinds are reset here for the next row. Texts and
// numbers stay behind, so they may be read only when the field's kind says that this row set them.
void BookTable::BankRow(std::int64_t row, std::int64_t repeat) {
  const std::int64_t stray = strayColumn_;
  strayColumn_ = -1;
  bool empty = stray < 0;
  for (const BookCellKind kind : kinds_) empty = empty && kind == BookCellKind::Empty;
  if (empty) return;

  const std::int64_t before = problems_.Count;
  if (stray >= 0)
    problems_.Add(Where(row, stray) + Quoted(strayText_) +
                      " — ячейка в столбце без названия: столбцы банков названы в строке "
                      "заголовков, другие должны быть пустыми",
                  repeat);
  std::int32_t numbers[2] = {};
  for (std::size_t f = 0; f < 5; ++f) {
    const BookCellKind kind = kinds_[f];
    kinds_[f] = BookCellKind::Empty;
    const std::string& text = texts_[f];
    if (kind == BookCellKind::NoValue) {
      FieldProblem(row, f,
                   "формула без сохранённого значения: формулы не вычисляются при загрузке; "
                   "пересчитайте и сохраните книгу в табличной программе",
                   repeat);
      continue;
    }
    if (f < 3) {
      // An empty cell's entry in texts_ may be from an earlier row, so it is replaced by an empty
      // text.
      const std::string_view value = kind == BookCellKind::Empty ? std::string_view() : text;
      encoded_[f].clear();
      // npos means that the whole text was encoded; otherwise this is where it doesn't fit.
      const std::size_t at = EncodeCp1251Exact(value, encoded_[f]);
      if (at == std::string_view::npos) continue;
      bank_record::TextFit fit;
      fit.Problem = bank_record::TextFit::NotInCodePage;
      fit.At = at;
      FieldProblem(row, f, TextFitMessage(fit, bank_fields::kAreas[f], value), repeat);
      continue;
    }
    const auto field =
        f == bank_fields::Percent ? CsvNumberField::Percent : CsvNumberField::Capital;
    CsvNumber number;
    switch (kind) {
      case BookCellKind::Empty:
        break;
      case BookCellKind::Text:
        number = ParseCsvNumber(text, field);
        break;
      case BookCellKind::Number: {
        const double value = numbers_[f];
        // NaN differs from itself and is refused here; an infinity equals its floor and is refused
        // by Whole.
        if (value != std::floor(value)) {
          number.Problem = Quoted(text) + " — нужно целое число";
        } else {
          number = Whole(value, text, field);
        }
        break;
      }
      case BookCellKind::Percent: {
        const double percent = numbers_[f] * 100;
        const double whole = std::nearbyint(percent);
        // 0.07 is stored as 0.07000000000000001: a rounding error is no fraction.
        if (!std::isfinite(percent) ||
            std::fabs(percent - whole) > 1e-9 * std::max(1.0, std::fabs(whole))) {
          number.Problem = Quoted(Shown(percent) + "%") + " — нужно целое число";
        } else {
          number = Whole(whole, Shown(whole) + "%", field);
        }
        break;
      }
      case BookCellKind::Date:
        number.Problem = Quoted(text) + " — дата или время, а нужно целое число";
        break;
      case BookCellKind::Boolean:
        number.Problem = Quoted(text) + " — логическое значение, а нужно целое число";
        break;
      case BookCellKind::Error:
        number.Problem = Quoted(text) + " — ошибка в ячейке, а нужно целое число";
        break;
      // Not reached: such a cell was reported before the switch.
      case BookCellKind::NoValue:
        break;
    }
    if (!number.Problem.empty()) {
      FieldProblem(row, f, std::move(number.Problem), repeat);
    } else {
      numbers[f - 3] = number.Value;
    }
  }
  // One problem anywhere in the book means that nothing will be loaded, so later rows are only
  // checked.
  if (problems_.Count != before || !problems_.Empty()) return;
  // Tested for the whole repeat before adding, since one row of the file may stand for millions.
  if (banks_.Count() + repeat > mostBanks_)
    throw BookRefusal("в книге больше " + RussianCount(mostBanks_, "банка", "банков", "банков") +
                      ": столько не поместится в памяти");
  // A long shared text named by every cell is a few bytes in the file and
  // any amount in memory: refused before it takes half the machine's.
  const double texts =
      static_cast<double>(encoded_[0].size() + encoded_[1].size() + encoded_[2].size()) *
      static_cast<double>(repeat);
  if (static_cast<double>(banks_.TextBytes()) + texts > MostTextBytes())
    throw BookRefusal("тексты банков книги не поместятся в памяти");
  for (std::int64_t k = 0; k < repeat; ++k) {
    banks_.AddCp1251(encoded_[0], encoded_[1], encoded_[2], numbers[0], numbers[1]);
    // Counts banks, not rows, so a long repeat also ticks as it is added.
    if (++sinceTick_ == kTickEvery) {
      sinceTick_ = 0;
      if (Tick) Tick();
    }
  }
}

void BookTable::EndSheet() {
  // With a header already found, BeginSheet lets only a continuation into Search, so one that ends
  // there had no titles. Sheets without titles before the first header are passed over silently.
  if (mode_ == Mode::Search && headerFound_ && !done_)
    problems_.Add("Лист " + Quoted(sheet_) +
                  ": нет строки заголовков, а это продолжение листа «Банки»: нужны столбцы "
                  "Название, Адрес, Статус, Проценты, Капитал в любом порядке");
  mode_ = Mode::Skip;
}

void BookTable::Finish() {
  // A refused header has already added its own problem.
  if (headerFound_ || done_) return;
  std::string what =
      "ни на одном листе книги нет строки заголовков: нужны столбцы Название, Адрес, Статус, "
      "Проценты, Капитал в любом порядке, в одной строке";
  if (!candidate_.empty()) what += " (" + candidate_ + ")";
  problems_.Add(std::move(what));
}
