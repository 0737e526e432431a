// Workbooks read into the register: every kind of cell, the header's place,
// several sheets, and the books that are refused whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "AnyRegisterFile.h"
#include "BookFixtures.h"
#include "BookLoad.h"
#include "MessageRecorder.h"
#include "Progress.h"
#include "ScratchFolder.h"
#include "Storage.h"

namespace {

using namespace book_fixtures;

// The order fixes the columns that the expected texts name: in a sheet with these titles from
// column A, the percents are in D and the capital in E, so a bad percent in the first bank is
// reported at D2.
const std::vector<std::string> kTitles = {"Название", "Адрес", "Статус", "Проценты", "Капитал"};

// A register that already holds one bank, so that a load that replaces it, one that adds to it and
// one that leaves it alone give different contents.
BanksStorage Before() {
  BanksStorage storage(0);
  storage.Add("прежний", "банк", "остаётся", 1, 2);
  return storage;
}

// ItemText joins a bank's five fields with '\r', numbers last, so one string compares a whole
// bank.
std::vector<std::string> Rows(const BanksStorage& storage) {
  std::vector<std::string> rows;
  for (std::int32_t i = 0; i < storage.Count(); ++i) rows.push_back(storage.ItemText(i));
  return rows;
}

// The banks, or the problems, as one text to compare by.
std::string Outcome(const std::string& bytes, RegisterFormat format) {
  // Starts from a register with a bank in it: after a successful load the text must show the
  // book's banks without "прежний".
  BanksStorage storage = Before();
  const BookLoadResult result = LoadFromWorkbookBytes(storage, bytes, format);
  // A refusal concerns the whole book and gives one reason; the prefix keeps it apart from
  // problems found in single cells or sheets, which are returned without one.
  if (!result.Refusal.empty()) return "refused: " + result.Refusal;
  std::string out;
  if (!result.Loaded()) {
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and can't be
    // used in a function that returns a string.
    EXPECT_EQ(Rows(storage), Rows(Before())) << "the register changed";
    for (const std::string& p : result.Problems) out += (out.empty() ? "" : "\n") + p;
    // Fewer problems may be listed than were counted; the true count is then added on a line of
    // its own. Two listed out of 1001 end in "(1001)", while equal numbers add nothing.
    if (result.ProblemCount != static_cast<std::int64_t>(result.Problems.size()))
      out += "\n(" + std::to_string(result.ProblemCount) + ")";
    return out;
  }
  // The count reported is that of the banks now in the register, so the bank held before the load
  // must be neither kept nor counted.
  EXPECT_EQ(result.Banks, storage.Count());
  for (const std::string& row : Rows(storage)) {
    std::string shown = row;
    // '\r' would garble a failure's output on a terminal, so fields are shown with '|'. Banks are
    // parted by '\n', but a bank's own text may hold one too, as in the ods case
    // SpansTabsAndParagraphs.
    for (char& c : shown)
      if (c == '\r') c = '|';
    out += (out.empty() ? "" : "\n") + shown;
  }
  return out;
}

// One row of cells and what Outcome must give for it, either the bank or the problem's text. Label
// also becomes the gtest name, so it must be unique in its table and made of letters and digits.
// gtest finds PrintTo by argument-dependent lookup and prints the label instead of the struct's
// contents.
struct CellCase {
  const char* Label;
  std::string Cells;  // xlsx: the <c> elements of row 2; ods: the cells of the row
  std::string Expected;
  friend void PrintTo(const CellCase& c, std::ostream* out) { *out << c.Label; }
};

// Row 2 below the titles; shared strings 0 "вега", 1 "  два  пробела ",
// 2 a rich text of two runs and a phonetic run.
std::string XlsxRow(const std::string& cells) {
  // A cell with t="s" holds an index into this list, not text: <v>2</v> gives "Север ", its two
  // runs joined and the phonetic run dropped. Reordering the strings changes what the cases below
  // mean.
  return Xlsx(InlineRow(1, kTitles) + "<row r=\"2\">" + cells + "</row>",
              {"вега", "  два  пробела ",
               "<si><r><t>Сев</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">ер </t></r>"
               "<rPh><t>ふりがな</t></rPh></si>"});
}

// The address and status of row 2, the same in nearly all xlsx cases, which vary the name and the
// two numbers. In the expected texts, banks with address and status filled show a capital first
// letter ("Вега|Центр|Частный"), while banks with a name alone keep it as written ("вега|||0|0").
const std::string kCde =
    "<c r=\"B2\" t=\"inlineStr\"><is><t>центр</t></is></c><c r=\"C2\" "
    "t=\"inlineStr\"><is><t>частный</t></is></c>";

std::vector<CellCase> XlsxCases() {
  // Puts the cells together in column order: `a` for A2, then B2 and C2, then `d` for D2 and `e`
  // for E2. An empty `d` or `e` leaves that cell out of the row altogether.
  const auto row = [](const std::string& a, const std::string& d, const std::string& e) {
    return a + kCde + d + e;
  };
  const std::string shared = "<c r=\"A2\" t=\"s\"><v>0</v></c>";
  const std::string five = "<c r=\"D2\"><v>5</v></c>";
  const std::string hundred = "<c r=\"E2\"><v>100</v></c>";
  // The s numbers pick cell styles of the fixture: by the results expected, 1 and 3 are percents,
  // 2 and 4 dates, and 5 a plain number. A percent is stored as a fraction, so 0.3 reads as 30 and
  // 7.0000000000000007E-2 as 7 in spite of its rounding tail, but 0.075 is 7.5% and no whole
  // number. -2147483648 is the lowest value taken; 3000000000 is past the top. Cells without an r
  // attribute take columns in the order they come.
  return {
      {"SharedString", row(shared, five, hundred), "Вега|Центр|Частный|5|100"},
      {"InlineString", row(InlineCell("A2", "вега"), five, hundred), "Вега|Центр|Частный|5|100"},
      {"RichTextRunsJoinedPhoneticLeftOut", row("<c r=\"A2\" t=\"s\"><v>2</v></c>", five, hundred),
       "Север |Центр|Частный|5|100"},
      {"SpacesKeptInSharedString", row("<c r=\"A2\" t=\"s\"><v>1</v></c>", five, hundred),
       "  два  пробела |Центр|Частный|5|100"},
      {"SpacesKeptInInlineString", row(InlineCell("A2", " a  b "), five, hundred),
       " a  b |Центр|Частный|5|100"},
      {"EscapedCharacter", row(InlineCell("A2", "a_x0009_b"), five, hundred),
       "A\tb|Центр|Частный|5|100"},
      {"FormulaString",
       row("<c r=\"A2\" t=\"str\"><f>\"ве\"&amp;\"га\"</f><v>вега</v></c>", five, hundred),
       "Вега|Центр|Частный|5|100"},
      {"NumberAsText", row(shared, InlineCell("D2", "7%"), InlineCell("E2", "150 000")),
       "Вега|Центр|Частный|7|150000"},
      {"NumbersInAnyForm",
       row(shared, "<c r=\"D2\" s=\"5\"><v>7.0</v></c>", "<c r=\"E2\"><v>1.5E+5</v></c>"),
       "Вега|Центр|Частный|7|150000"},
      {"Negative", row(shared, "<c r=\"D2\"><v>-3</v></c>", "<c r=\"E2\"><v>-2147483648</v></c>"),
       "Вега|Центр|Частный|-3|-2147483648"},
      {"EmptyNumbersAreZero", row(shared, "", ""), "Вега|Центр|Частный|0|0"},
      {"PercentFormat",
       row(shared, "<c r=\"D2\" s=\"1\"><v>7.0000000000000007E-2</v></c>", hundred),
       "Вега|Центр|Частный|7|100"},
      {"CustomPercentFormat", row(shared, "<c r=\"D2\" s=\"3\"><v>0.3</v></c>", hundred),
       "Вега|Центр|Частный|30|100"},
      {"FormulaWithStoredValue",
       row(shared, "<c r=\"D2\"><f>2+3</f><v>5</v></c>", "<c r=\"E2\"><f>D2*20</f><v>100</v></c>"),
       "Вега|Центр|Частный|5|100"},
      {"Fraction", row(shared, five, "<c r=\"E2\"><v>12.5</v></c>"),
       "Лист «Лист1», ячейка E2: «12.5» — нужно целое число"},
      {"PercentFraction", row(shared, "<c r=\"D2\" s=\"1\"><v>0.075</v></c>", hundred),
       "Лист «Лист1», ячейка D2: «7.5%» — нужно целое число"},
      {"OutOfRange", row(shared, five, "<c r=\"E2\"><v>3000000000</v></c>"),
       "Лист «Лист1», ячейка E2: «3000000000» вне диапазона от -2147483648 до 2147483647"},
      {"FormulaWithoutValue", row(shared, five, "<c r=\"E2\"><f>D2*20</f></c>"),
       "Лист «Лист1», ячейка E2: формула без сохранённого значения: формулы не вычисляются при "
       "загрузке; пересчитайте и сохраните книгу в табличной программе"},
      {"DateFormat", row(shared, five, "<c r=\"E2\" s=\"2\"><v>45000</v></c>"),
       "Лист «Лист1», ячейка E2: «2023-03-15» — дата или время, а нужно целое число"},
      {"CustomDateFormat", row(shared, "<c r=\"D2\" s=\"4\"><v>45000.5</v></c>", hundred),
       "Лист «Лист1», ячейка D2: «2023-03-15 12:00» — дата или время, а нужно целое число"},
      {"DateCell", row(shared, five, "<c r=\"E2\" t=\"d\"><v>2024-01-05</v></c>"),
       "Лист «Лист1», ячейка E2: «2024-01-05» — дата или время, а нужно целое число"},
      {"Boolean", row(shared, "<c r=\"D2\" t=\"b\"><v>1</v></c>", hundred),
       "Лист «Лист1», ячейка D2: «ИСТИНА» — логическое значение, а нужно целое число"},
      {"Error", row(shared, five, "<c r=\"E2\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"),
       "Лист «Лист1», ячейка E2: «#DIV/0!» — ошибка в ячейке, а нужно целое число"},
      {"TextNotANumber", row(shared, InlineCell("D2", "семь"), hundred),
       "Лист «Лист1», ячейка D2: «семь» не целое число"},
      {"NotInCodePage", row(InlineCell("A2", "банк ü"), five, hundred),
       "Лист «Лист1», ячейка A2: знака «ü» (U+00FC) нет в кодировке Windows-1251"},
      {"CellBesideTheColumns", row(shared, five, hundred) + InlineCell("G2", "примечание"),
       "Лист «Лист1», ячейка G2: «примечание» — ячейка в столбце без названия: столбцы банков "
       "названы в строке заголовков, другие должны быть пустыми"},
      {"CellsWithoutReferences",
       "<c t=\"inlineStr\"><is><t>вега</t></is></c><c t=\"inlineStr\"><is><t>центр</t></is></c>"
       "<c t=\"inlineStr\"><is><t>частный</t></is></c><c><v>5</v></c><c><v>100</v></c>",
       "Вега|Центр|Частный|5|100"},
  };
}

// A fixture class of its own, as the xlsx and ods tests share the name
// ReadsAsTheSpreadsheetShowsIt and gtest tells them apart by suite.
class XlsxCell : public testing::TestWithParam<CellCase> {};

// One comparison serves for good and bad cells alike, because Outcome turns a loaded bank and a
// problem into the same kind of text.
TEST_P(XlsxCell, ReadsAsTheSpreadsheetShowsIt) {
  EXPECT_EQ(Outcome(XlsxRow(GetParam().Cells), RegisterFormat::Xlsx), GetParam().Expected);
}

// ValuesIn copies the cases, so the temporary vector may go. The lambda names tests by label
// instead of by index, giving names such as
// Cells/XlsxCell.ReadsAsTheSpreadsheetShowsIt/SharedString.
INSTANTIATE_TEST_SUITE_P(Cells, XlsxCell, testing::ValuesIn(XlsxCases()),
                         [](const auto& info) { return info.param.Label; });

// Cells in ods carry no reference: a cell's column follows from its place and the repeats before
// it, so `cells` must start at column A and leave no gap.
std::string OdsRow(const std::string& cells) {
  return Ods(OdsTextRow(kTitles) + "<table:table-row>" + cells + "</table:table-row>");
}

// The value goes both in the attribute and in the text shown. For a percentage of 0.07 the shown
// text is "0.07" as well, so the 7 expected has to come from the attribute taken as a fraction.
std::string Float(const std::string& value, const std::string& type = "float") {
  return "<table:table-cell office:value-type=\"" + type + "\" office:value=\"" + value +
         "\"><text:p>" + value + "</text:p></table:table-cell>";
}

std::vector<CellCase> OdsCases() {
  const std::string bc = OdsTextCell("центр") + OdsTextCell("частный");
  const std::string a = OdsTextCell("вега");
  const std::string tail = Float("5") + Float("100");
  // Plain blanks in the XML collapse, so "  a \n  b  " reads "a b", while text:s stands for real
  // spaces, one unless text:c says more. Paragraphs are joined by '\n' and a note's text is left
  // out. A date is quoted as shown, 05.01.2024, not by its stored 2024-01-05. The error cell has
  // the type float and the value 0, and calcext:value-type must win over both. The repeat of 16379
  // empty cells after the five fills a row of 16384 columns and must not count as cells beside the
  // titles.
  return {
      {"Strings", a + bc + tail, "Вега|Центр|Частный|5|100"},
      {"SpacesAsTextS",
       "<table:table-cell office:value-type=\"string\"><text:p><text:s/>a<text:s "
       "text:c=\"2\"/>b<text:s/></text:p></table:table-cell>" +
           bc + tail,
       " a  b |Центр|Частный|5|100"},
      {"BlanksInTheXmlCollapse",
       "<table:table-cell office:value-type=\"string\"><text:p>  a \n  b  </text:p>"
       "</table:table-cell>" +
           bc + tail,
       "A b |Центр|Частный|5|100"},
      {"SpansTabsAndParagraphs",
       "<table:table-cell office:value-type=\"string\"><text:p>a<text:span>b</text:span>"
       "<text:tab/>c</text:p><text:p>d</text:p><office:annotation><text:p>заметка</text:p>"
       "</office:annotation></table:table-cell>" +
           bc + tail,
       "Ab\tc\nd|Центр|Частный|5|100"},
      {"RepeatedCells",
       a +
           "<table:table-cell table:number-columns-repeated=\"2\" office:value-type=\"string\">"
           "<text:p>x</text:p></table:table-cell>" +
           tail,
       "Вега|X|X|5|100"},
      {"Currency", a + bc + Float("5") + Float("100", "currency"), "Вега|Центр|Частный|5|100"},
      {"Percentage", a + bc + Float("0.07", "percentage") + Float("100"),
       "Вега|Центр|Частный|7|100"},
      {"FormulaWithStoredValue",
       a + bc + Float("5") +
           "<table:table-cell table:formula=\"of:=[.D2]*20\" office:value-type=\"float\" "
           "office:value=\"100\"><text:p>100</text:p></table:table-cell>",
       "Вега|Центр|Частный|5|100"},
      {"Fraction", a + bc + Float("5") + Float("12.5"),
       "Лист «Лист1», ячейка E2: «12.5» — нужно целое число"},
      {"PercentageFraction", a + bc + Float("0.075", "percentage") + Float("100"),
       "Лист «Лист1», ячейка D2: «7.5%» — нужно целое число"},
      {"FormulaWithoutValue",
       a + bc + Float("5") + "<table:table-cell table:formula=\"of:=[.D2]*20\"/>",
       "Лист «Лист1», ячейка E2: формула без сохранённого значения: формулы не вычисляются при "
       "загрузке; пересчитайте и сохраните книгу в табличной программе"},
      {"Date",
       a + bc + Float("5") +
           "<table:table-cell office:value-type=\"date\" office:date-value=\"2024-01-05\">"
           "<text:p>05.01.2024</text:p></table:table-cell>",
       "Лист «Лист1», ячейка E2: «05.01.2024» — дата или время, а нужно целое число"},
      {"Time",
       a + bc +
           "<table:table-cell office:value-type=\"time\" office:time-value=\"PT12H\">"
           "<text:p>12:00</text:p></table:table-cell>" +
           Float("100"),
       "Лист «Лист1», ячейка D2: «12:00» — дата или время, а нужно целое число"},
      {"Boolean",
       a + bc + Float("5") +
           "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\">"
           "<text:p>ИСТИНА</text:p></table:table-cell>",
       "Лист «Лист1», ячейка E2: «ИСТИНА» — логическое значение, а нужно целое число"},
      {"Error",
       a + bc + Float("5") +
           "<table:table-cell table:formula=\"of:=1/0\" office:value-type=\"float\" "
           "office:value=\"0\" calcext:value-type=\"error\"><text:p>#DIV/0!</text:p>"
           "</table:table-cell>",
       "Лист «Лист1», ячейка E2: «#DIV/0!» — ошибка в ячейке, а нужно целое число"},
      {"ManyEmptyCellsBeside",
       a + bc + tail + "<table:table-cell table:number-columns-repeated=\"16379\"/>",
       "Вега|Центр|Частный|5|100"},
  };
}

// Separate from XlsxCell so that both tables can use the same labels, such as Fraction and
// Boolean.
class OdsCell : public testing::TestWithParam<CellCase> {};

TEST_P(OdsCell, ReadsAsTheSpreadsheetShowsIt) {
  EXPECT_EQ(Outcome(OdsRow(GetParam().Cells), RegisterFormat::Ods), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cells, OdsCell, testing::ValuesIn(OdsCases()),
                         [](const auto& info) { return info.param.Label; });

TEST(BookHeader, RowsAboveAndEmptyColumnsBesideArePassedOver) {
  // Titles in row 3 from column B, in another order and case.
  const std::string xlsx =
      Xlsx(InlineRow(1, {"Реестр банков"}) + "<row r=\"3\">" + InlineCell("B3", " капитал ") +
           InlineCell("C3", "НАЗВАНИЕ") + InlineCell("E3", "адрес") + InlineCell("F3", "Статус") +
           InlineCell("G3", "Проценты") + "</row><row r=\"4\"><c r=\"B4\"><v>100</v></c>" +
           InlineCell("C4", "вега") + InlineCell("E4", "центр") + InlineCell("F4", "частный") +
           "<c r=\"G4\"><v>5</v></c></row><row r=\"6\">" + InlineCell("C6", "звезда") + "</row>");
  // Titles match whatever their case and outer blanks, and column D between them is empty. Row 5
  // is missing and gives no bank and no problem; row 6 has just a name, so its texts are empty and
  // its numbers 0.
  EXPECT_EQ(Outcome(xlsx, RegisterFormat::Xlsx), "Вега|Центр|Частный|5|100\nзвезда|||0|0");

  // The title line and three empty rows put the titles in row 5 and the bank in row 6; the 1048570
  // empty rows after them bring the sheet to 1048576. Those must be skipped without making a bank,
  // and the numbers here are text cells, read as numbers all the same.
  const std::string ods = Ods(
      OdsTextRow({"Реестр банков"}) +
      "<table:table-row table:number-rows-repeated=\"3\"><table:table-cell/></table:table-row>" +
      OdsTextRow({"", "Название", "Адрес", "Статус", "Проценты", "Капитал"}) +
      OdsTextRow({"", "вега", "центр", "частный", "5", "100"}) +
      "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell "
      "table:number-columns-repeated=\"1024\"/></table:table-row>");
  EXPECT_EQ(Outcome(ods, RegisterFormat::Ods), "Вега|Центр|Частный|5|100");
}

TEST(BookHeader, ProblemsOfTheTitlesRowAreNamed) {
  // The five titles are there, so the row counts as the titles row and the stray column is what is
  // wrong: the message starts with the sheet and row.
  EXPECT_EQ(Outcome(Xlsx(InlineRow(1, {"№", "Название", "Адрес", "Статус", "Проценты", "Капитал"})),
                    RegisterFormat::Xlsx),
            "Лист «Лист1», строка 1: в строке заголовков лишний столбец «№»; нужны столбцы "
            "Название, Адрес, Статус, Проценты, Капитал в любом порядке");
  // With two titles missing, the row isn't taken for a titles row and the message is about the
  // whole book; the row that came close is given in brackets with what it lacks. It is still a
  // problem and not a refusal, so it has no "refused: ".
  EXPECT_EQ(Outcome(Ods(OdsTextRow({"Название", "Адрес", "Проценты"})), RegisterFormat::Ods),
            "ни на одном листе книги нет строки заголовков: нужны столбцы Название, Адрес, "
            "Статус, Проценты, Капитал в любом порядке, в одной строке (Лист «Лист1», строка 1: в "
            "строке заголовков нет столбцов «Статус», «Капитал»; нужны столбцы Название, Адрес, "
            "Статус, Проценты, Капитал в любом порядке)");
}

TEST(BookSheets, TheFirstSheetWithTitlesIsRead) {
  // "Сводка" has no titles and is passed over. "Ещё" has them, but its name doesn't continue
  // "Данные", so its bank is left unread and no problem is raised.
  const std::string xlsx =
      Xlsx(std::vector<XlsxSheet>{{"Сводка", InlineRow(1, {"Всего банков", "1"})},
                                  {"Данные", InlineRow(1, kTitles) + InlineRow(2, {"вега"})},
                                  {"Ещё", InlineRow(1, kTitles) + InlineRow(2, {"звезда"})}});
  EXPECT_EQ(Outcome(xlsx, RegisterFormat::Xlsx), "вега|||0|0");
}

TEST(BookSheets, BanksContinuedOnFurtherSheetsAreReadWhole) {
  const auto sheet = [](const std::string& name, const std::string& bank) {
    return XlsxSheet{name, InlineRow(1, kTitles) + InlineRow(2, {bank})};
  };
  // A continuation has the first sheet's name and the next number in brackets. After "Банки (3)"
  // comes "(5)": the run is broken there, and "г" is not read.
  EXPECT_EQ(Outcome(Xlsx({sheet("Банки", "а"), sheet("Банки (2)", "б"), sheet("Банки (3)", "в"),
                          sheet("Банки (5)", "г")}),
                    RegisterFormat::Xlsx),
            "а|||0|0\nб|||0|0\nв|||0|0");
  const auto table = [](const std::string& name, const std::string& bank) {
    return OdsTable{name, OdsTextRow(kTitles) + OdsTextRow({bank})};
  };
  EXPECT_EQ(Outcome(Ods({table("Банки", "а"), table("Банки (2)", "б"), table("Прочее", "в")}),
                    RegisterFormat::Ods),
            "а|||0|0\nб|||0|0");
  // Once a sheet's name makes it a continuation, a missing titles row is a problem and not a
  // reason to pass it over. The good first sheet isn't loaded by itself either, as that would drop
  // "б" without a word.
  EXPECT_EQ(
      Outcome(Ods({table("Банки", "а"), {"Банки (2)", OdsTextRow({"б"})}}), RegisterFormat::Ods),
      "Лист «Банки (2)»: нет строки заголовков, а это продолжение листа «Банки»: нужны "
      "столбцы Название, Адрес, Статус, Проценты, Капитал в любом порядке");
}

TEST(BookRows, EveryProblemIsCountedAndNoBankLoaded) {
  std::string rows = OdsTextRow(kTitles) + OdsTextRow({"вега", "", "", "x", "100"});
  // One wrong row standing for a thousand.
  rows += "<table:table-row table:number-rows-repeated=\"1000\">" + OdsTextCell("а") +
          "<table:table-cell/><table:table-cell/>" + Float("0.5") + "</table:table-row>";
  // The repeated row is sheet rows 3 to 1002. Its problem is listed once, at its first row, but
  // counted for the thousand rows: 1 for "x" and 1000 for "0.5" make 1001.
  EXPECT_EQ(Outcome(Ods(rows), RegisterFormat::Ods),
            "Лист «Лист1», ячейка D2: «x» не целое число\nЛист «Лист1», ячейка D3: «0.5» — нужно "
            "целое число\n(1001)");
}

TEST(BookRows, RepeatedRowsGiveABankEach) {
  const std::string rows = OdsTextRow(kTitles) +
                           "<table:table-row table:number-rows-repeated=\"3\">" + OdsTextCell("а") +
                           "</table:table-row>";
  // Equal banks are not merged: a row repeated three times means three banks.
  EXPECT_EQ(Outcome(Ods(rows), RegisterFormat::Ods), "а|||0|0\nа|||0|0\nа|||0|0");
  // More than the register may hold: refused, not tried.
  const std::string huge = OdsTextRow(kTitles) +
                           "<table:table-row table:number-rows-repeated=\"2147483647\">" +
                           OdsTextCell("а") + "</table:table-row>";
  BanksStorage storage = Before();
  // Called directly, as Outcome passes no limit. The last argument caps the banks at 1000, so a
  // repeat of 2147483647 must be refused by its count. The cap appears in the message with U+202F
  // between the thousands.
  const BookLoadResult result =
      LoadFromWorkbookBytes(storage, Ods(huge), RegisterFormat::Ods, nullptr, 1000);
  EXPECT_EQ(result.Refusal, "в книге больше 1\u202f000 банков: столько не поместится в памяти");
  EXPECT_EQ(Rows(storage), Rows(Before()));
}

TEST(BookRows, CountsOfSpacesDoNotFillMemory) {
  std::string spaces;
  // Each count fits in a 32-bit int, but together they ask for 200000000000 spaces out of about 3
  // KB of XML. The lengths have to be checked before the spaces are made, and the sum must count,
  // not just the single element.
  for (int k = 0; k < 100; ++k) spaces += "<text:s text:c=\"2000000000\"/>";
  const std::string rows = OdsTextRow(kTitles) +
                           "<table:table-row><table:table-cell office:value-type=\"string\">"
                           "<text:p>а" +
                           spaces + "</text:p></table:table-cell></table:table-row>";
  EXPECT_EQ(Outcome(Ods(rows), RegisterFormat::Ods),
            "refused: в книге слишком длинные тексты: столько не поместится в памяти");
}

// A whole file, the format it is read as, and the text expected from Outcome, "refused: "
// included. Bytes is a std::string because a case may hold zero bytes.
struct RefusalCase {
  const char* Label;
  std::string Bytes;
  RegisterFormat Format;
  std::string Expected;
  friend void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.Label; }
};

std::vector<RefusalCase> RefusalCases() {
  const std::string xlsx = Xlsx(InlineRow(1, kTitles) + InlineRow(2, {"вега"}));
  std::string damaged = xlsx;
  damaged[damaged.size() / 3] ^= 0x55;  // inside a part's compressed bytes
  // The root tag of the first part is never closed. The XML parser's own words, "unclosed token",
  // are part of the expected refusal, so they depend on that parser.
  const std::string notXml =
      Zip({{"_rels/.rels", "<Relationships"}, {"xl/workbook.xml", "<workbook/>"}});
  // The format comes from the caller and not from the bytes, so a sound book read as the other
  // kind is refused for the part it lacks. Half a zip has lost its central directory, which stands
  // at the end, hence the message about a file not written to its end. EncryptedOffice is 8
  // signature bytes and 504 zeros, 512 in all, and gets a message of its own though it is no zip
  // either. A DTD is refused for being declared, whatever it holds.
  return {
      {"CsvNamedXlsx", "Название,Адрес,Статус,Проценты,Капитал\r\n", RegisterFormat::Xlsx,
       "refused: это не книга .xlsx или .ods: файл не архив ZIP"},
      {"Empty", "", RegisterFormat::Ods, "refused: это не книга .xlsx или .ods: файл не архив ZIP"},
      {"EncryptedOffice",
       std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'),
       RegisterFormat::Xlsx,
       "refused: файл не архив ZIP, а составной документ: это книга, зашифрованная паролем, или "
       "книга старого формата .xls; снимите пароль или сохраните её в табличной программе как "
       ".xlsx"},
      {"EncryptedOds", Ods({{"Лист1", OdsTextRow(kTitles)}}, true), RegisterFormat::Ods,
       "refused: книга зашифрована паролем: снимите пароль в табличной программе и сохраните её "
       "снова"},
      {"TruncatedZip", xlsx.substr(0, xlsx.size() / 2), RegisterFormat::Xlsx,
       "refused: архив книги повреждён: в нём нет оглавления, файл, похоже, записан не до "
       "конца"},
      {"OdsNamedXlsx", Ods(OdsTextRow(kTitles)), RegisterFormat::Xlsx,
       "refused: в архиве нет книги Excel (части «xl/workbook.xml»): это не книга .xlsx"},
      {"XlsxNamedOds", xlsx, RegisterFormat::Ods,
       "refused: в архиве нет части «content.xml»: это не книга OpenDocument (.ods)"},
      {"BrokenXml", notXml, RegisterFormat::Xlsx,
       "refused: часть «_rels/.rels» повреждена: строка 1, unclosed token"},
      {"Doctype",
       Zip({{"content.xml", "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY b \"c\">]><a>&b;</a>"}}),
       RegisterFormat::Ods,
       "refused: часть «content.xml» объявляет DTD, а книги её не объявляют: файл не книга"},
  };
}

// The cases run as suite Books/BookRefused, so the plain TEST of the same suite name below doesn't
// clash with this fixture.
class BookRefused : public testing::TestWithParam<RefusalCase> {};

TEST_P(BookRefused, WithItsReasonAndTheRegisterUnchanged) {
  const RefusalCase& c = GetParam();
  const std::string outcome = Outcome(c.Bytes, c.Format);
  EXPECT_EQ(outcome, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Books, BookRefused, testing::ValuesIn(RefusalCases()),
                         [](const auto& info) { return info.param.Label; });

TEST(BookRefused, DamagedPartBytes) {
  // A long part, stored compressed; a byte changed in its middle breaks
  // its inflating or its check sum.
  std::string rows = InlineRow(1, kTitles);
  // A different number in each row keeps the part from deflating to almost nothing, so that the
  // byte picked below still falls inside it.
  for (int r = 2; r < 2000; ++r) rows += InlineRow(r, {"банк " + std::to_string(r * 7919)});
  std::string bytes = Xlsx(rows);
  // The name takes 24 bytes, so 200 from its start is well past it and into what follows.
  const std::size_t at = bytes.find("xl/worksheets/sheet1.xml") + 200;
  // XOR with 0xFF flips all eight bits, so the byte is sure to differ whatever it was.
  bytes[at] = static_cast<char>(bytes[at] ^ 0xFF);
  const std::string outcome = Outcome(bytes, RegisterFormat::Xlsx);
  // Only the prefix is compared: which check notices the damage first depends on the byte hit, and
  // so does the reason given.
  EXPECT_EQ(outcome.rfind("refused: ", 0), 0u) << outcome;
}

// Books saved as real files in the scratch folder and opened by path, so that the choice of format
// by name and the message boxes are tested along with the reading.
class Book : public ScratchFolderTest {
 protected:
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    const auto path = dir_ / name;
    // Binary mode keeps '\n' bytes of the archive from being translated on Windows. The stream is
    // a temporary, destroyed at the end of the statement, so the file is flushed and closed before
    // its path is returned.
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
};

TEST_F(Book, LoadedByItsNameInAnyCase) {
  const auto file =
      Write("Банки.XLSX", Xlsx(InlineRow(1, kTitles) + InlineRow(2, {"вега", "", "", "7"})));
  // Made before the load, so that it is in place when a message could be shown; a load that
  // succeeds must show none.
  MessageRecorder messages;
  BanksStorage storage = Before();
  EXPECT_TRUE(LoadAnyRegisterFile(storage, file));
  // The percent, written as text, is read as 7, and the capital, which has no cell, as 0. The
  // earlier bank is gone.
  EXPECT_EQ(Rows(storage), std::vector<std::string>{"вега\r\r\r7\r0"});
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(Book, ProblemsShownInOneWarningBox) {
  const auto file = Write("Банки.ods", Ods(OdsTextRow(kTitles) + OdsTextRow({"a", "", "", "x"}) +
                                           OdsTextRow({"b", "", "", "", "y"})));
  MessageRecorder messages;
  BanksStorage storage = Before();
  EXPECT_FALSE(LoadAnyRegisterFile(storage, file));
  EXPECT_EQ(Rows(storage), Rows(Before()));
  ASSERT_EQ(messages.Messages().size(), 1u);
  // The heading gives the file and the count, then comes a line for each problem. "y" is the fifth
  // field of the second bank, hence column E and, below the titles, row 3.
  EXPECT_EQ(messages.Messages()[0].first,
            "Файл «Банки.ods» не загружен, банки остались прежними: 2 ошибки.\n"
            "Лист «Лист1», ячейка D2: «x» не целое число\n"
            "Лист «Лист1», ячейка E3: «y» не целое число");
  EXPECT_EQ(messages.Messages()[0].second, MessageKind::Warning);
}

TEST_F(Book, RefusalShownInOneWarningBox) {
  const auto file = Write("Банки.xlsx", "Название,Адрес\r\n");
  MessageRecorder messages;
  BanksStorage storage = Before();
  EXPECT_FALSE(LoadAnyRegisterFile(storage, file));
  EXPECT_EQ(Rows(storage), Rows(Before()));
  ASSERT_EQ(messages.Messages().size(), 1u);
  // The reason is the one the refusal cases expect, which ends without a full stop; the file's
  // name before it and the stop after it belong to the message box.
  EXPECT_EQ(messages.Messages()[0].first,
            "Файл «Банки.xlsx» не загружен, банки остались прежними: это не книга .xlsx или "
            ".ods: файл не архив ZIP.");
}

TEST_F(Book, MissingFileWarnsAsOtherLoadsDo) {
  MessageRecorder messages;
  BanksStorage storage = Before();
  EXPECT_FALSE(LoadAnyRegisterFile(storage, dir_ / "нет.ods"));
  ASSERT_EQ(messages.Messages().size(), 1u);
  // The whole text, with no file name and nothing about books: a missing file is reported before
  // its format matters.
  EXPECT_EQ(messages.Messages()[0].first, "Указанного файла нет");
}

// Stops at the n-th report.
class StopAt : public Progress {
 public:
  explicit StopAt(int n) : n_(n) {}
  // Returning false asks the load to stop. The count goes up before it is compared, so with n = 3
  // the first two reports return true and the third false. The amounts passed are ignored, as only
  // the number of calls matters here.
  bool Report(std::int64_t, std::int64_t) override { return ++reports_ < n_; }
  // Public so that a test can read how many reports a load made.
  int reports_ = 0;

 private:
  int n_;
};

TEST_F(Book, CancelledLeavesTheRegister) {
  std::string rows = OdsTextRow(kTitles);
  for (int r = 0; r < 20000; ++r) rows += OdsTextRow({"банк " + std::to_string(r), "", "", "1"});
  // Both formats go through the same steps. The two pairs must have one type, const char* and
  // std::string, for the braced list to be deduced.
  for (const auto& [name, bytes] :
       {std::pair{"a.ods", Ods(rows)}, std::pair{"a.xlsx", Xlsx(InlineRow(1, kTitles) + [] {
                                                   std::string x;
                                                   for (int r = 2; r < 20000; ++r)
                                                     x += InlineRow(r, {"банк"});
                                                   return x;
                                                 }())}}) {
    const auto file = Write(name, bytes);
    // A limit of 1073741824 reports is never reached, so this run just counts them and loads to
    // the end.
    StopAt counting(1 << 30);
    BanksStorage loaded(0);
    EXPECT_TRUE(LoadAnyRegisterFile(loaded, file, &counting));
    // More than five reports in a full load show that stopping at the third, below, comes in the
    // middle of the work and not after it.
    EXPECT_GT(counting.reports_, 5) << name;  // the bytes, piece by piece
    StopAt stop(3);
    BanksStorage storage = Before();
    // A cancel leaves by the exception Cancelled, not by returning false, which is how a failed
    // load ends. The cast drops the result that never comes.
    EXPECT_THROW((void)LoadAnyRegisterFile(storage, file, &stop), Cancelled);
    // Banks already read when the stop came must not reach the register: it changes when a load is
    // complete or not at all.
    EXPECT_EQ(Rows(storage), Rows(Before()));
  }
}

}  // namespace
