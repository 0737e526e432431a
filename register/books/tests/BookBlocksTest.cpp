// Large parts read in blocks on several cores: whatever falls at a cut (a
// comment or a CDATA section holding a row's tag, a group of rows, a
// sheet's end), the banks, the problems and the errors are those of one
// parser going through the part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "BookFixtures.h"
#include "BookLoad.h"
#include "Storage.h"

namespace {

using namespace book_fixtures;

const std::vector<std::string> kTitles = {"Название", "Адрес", "Статус", "Проценты", "Капитал"};
// Rows enough for parts of several megabytes: many blocks.
constexpr int kRows = 30000;

std::string Name(int i) { return "банк " + std::to_string(i); }

std::vector<std::string> Expected(int rows, int from = 0) {
  std::vector<std::string> out;
  for (int i = from; i < from + rows; ++i)
    out.push_back("Банк " + std::to_string(i) + "\rУл. Мира, " + std::to_string(i % 97) +
                  "\rЧастный\r" + std::to_string(i % 31) + "\r" + std::to_string(i * 7));
  return out;
}

// "same" or where the banks first differ, to keep a failure's output short.
std::string Compare(const BanksStorage& storage, const std::vector<std::string>& expected) {
  if (storage.Count() != static_cast<std::int32_t>(expected.size()))
    return std::to_string(storage.Count()) + " banks, not " + std::to_string(expected.size());
  for (std::int32_t i = 0; i < storage.Count(); ++i) {
    if (storage.ItemText(i) != expected[static_cast<std::size_t>(i)])
      return "bank " + std::to_string(i) + ": " + storage.ItemText(i);
  }
  return "same";
}

BookLoadResult Load(const std::string& bytes, RegisterFormat format, BanksStorage& storage) {
  return LoadFromWorkbookBytes(storage, bytes, format);
}

// Each row on a line of its own, followed by markup that holds a row's tag
// but is none: about every other cut falls in one.
std::string XlsxRows(int rows, int from = 0) {
  std::string out = InlineRow(1, kTitles) + "\n";
  for (int i = from; i < from + rows; ++i) {
    const std::string r = std::to_string(i - from + 2);
    out += "<row r=\"" + r + "\">" + InlineCell("A" + r, Name(i)) +
           InlineCell("B" + r, "ул. Мира, " + std::to_string(i % 97)) + "<c r=\"C" + r +
           "\" t=\"s\"><v>0</v></c><c r=\"D" + r + "\"><v>" + std::to_string(i % 31) +
           "</v></c><c r=\"E" + r + "\"><v>" + std::to_string(i * 7) + "</v></c></row>\n";
    if (i % 2 == 0) out += "<!-- <row r=\"1\"><c r=\"A1\"><v>1</v></c></row> -->\n";
    if (i % 2 == 1) out += "<![CDATA[ <row r=\"1\"> ]]>\n";
  }
  return out;
}

TEST(BookBlocks, XlsxMarkupAtTheCutsIsNoRow) {
  BanksStorage storage(0);
  const BookLoadResult result = Load(
      Xlsx(
          std::vector<XlsxSheet>{{"Банки", XlsxRows(kRows)}, {"Банки (2)", XlsxRows(kRows, kRows)}},
          {"частный"}),
      RegisterFormat::Xlsx, storage);
  ASSERT_TRUE(result.Loaded()) << result.Refusal
                               << (result.Problems.empty() ? "" : result.Problems[0]);
  EXPECT_EQ(Compare(storage, Expected(2 * kRows)), "same");
}

TEST(BookBlocks, XlsxProblemsAndErrorsNamedAsInOrder) {
  std::string rows = XlsxRows(kRows);
  // A problem far down, then a tag broken further on.
  const std::string cell = "<c r=\"E20002\"><v>" + std::to_string(20000 * 7) + "</v></c>";
  const std::size_t at = rows.find(cell);
  ASSERT_NE(at, std::string::npos);
  rows.replace(at, cell.size(), "<c r=\"E20002\"><v>1.5</v></c>");
  BanksStorage storage(0);
  BookLoadResult result = Load(Xlsx(rows, {"частный"}), RegisterFormat::Xlsx, storage);
  ASSERT_EQ(result.ProblemCount, 1) << result.Refusal;
  EXPECT_EQ(result.Problems[0], "Лист «Лист1», ячейка E20002: «1.5» — нужно целое число");

  const std::string row = "<row r=\"25002\">";
  const std::size_t broken = rows.find(row);
  ASSERT_NE(broken, std::string::npos);
  rows.replace(broken, row.size(), "<row r=\"25002\"<");
  // The sheet's XML declaration and root are on line 1, the titles too.
  const std::size_t line =
      1 + static_cast<std::size_t>(
              std::count(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(broken), '\n'));
  result = Load(Xlsx(rows, {"частный"}), RegisterFormat::Xlsx, storage);
  EXPECT_EQ(result.Refusal, "часть «xl/worksheets/sheet1.xml» повреждена: строка " +
                                std::to_string(line) + ", not well-formed (invalid token)");
}

std::string OdsRows(int rows, int from, bool grouped) {
  std::string out = OdsTextRow(kTitles) + "\n";
  if (grouped) out += "<table:table-row-group>";
  for (int i = from; i < from + rows; ++i) {
    if (grouped && i == from + rows / 2) out += "</table:table-row-group><table:table-rows>";
    out += OdsTextRow({Name(i), "ул. Мира, " + std::to_string(i % 97), "частный"});
    out.insert(out.size() - std::string("</table:table-row>").size(),
               "<table:table-cell office:value-type=\"float\" office:value=\"" +
                   std::to_string(i % 31) +
                   "\"/><table:table-cell office:value-type=\"float\" "
                   "office:value=\"" +
                   std::to_string(i * 7) + "\"/>");
    out += "\n";
    if (i % 3 == 0) out += "<!-- <table:table-row> -->\n";
  }
  if (grouped) out += "</table:table-rows>";
  return out;
}

TEST(BookBlocks, OdsGroupsCommentsAndSheetsAtTheCuts) {
  BanksStorage storage(0);
  const BookLoadResult result = Load(Ods({{"Банки", OdsRows(kRows, 0, false)},
                                          {"Банки (2)", OdsRows(kRows, kRows, true)},
                                          {"Банки (3)", OdsRows(10, 2 * kRows, false)},
                                          {"Другое", OdsRows(kRows, 3 * kRows, false)}}),
                                     RegisterFormat::Ods, storage);
  ASSERT_TRUE(result.Loaded()) << result.Refusal
                               << (result.Problems.empty() ? "" : result.Problems[0]);
  EXPECT_EQ(Compare(storage, Expected(2 * kRows + 10)), "same");
}

TEST(BookBlocks, OdsRowNumbersCountedOverTheCuts) {
  std::string rows = OdsRows(kRows, 0, true);
  const std::string name = "<text:p>" + Name(27000) + "</text:p>";
  const std::size_t at = rows.find(name);
  ASSERT_NE(at, std::string::npos);
  rows.replace(at, name.size(), "<text:p>банк €ü</text:p>");
  BanksStorage storage(0);
  const BookLoadResult result = Load(Ods(rows), RegisterFormat::Ods, storage);
  ASSERT_EQ(result.ProblemCount, 1) << result.Refusal;
  EXPECT_EQ(result.Problems[0],
            "Лист «Лист1», ячейка A27002: знака «ü» (U+00FC) нет в кодировке Windows-1251");
}

}  // namespace

namespace {

TEST(BookBlocks, DamageFurtherOnOutweighsWhatWasFoundBefore) {
  // The titles refused at once, the XML broken megabytes later.
  std::string rows = XlsxRows(kRows);
  rows.replace(rows.find("Название"), std::string("Название").size(), "Имя");
  rows.replace(rows.rfind("</row>"), 6, "</rov>");
  BanksStorage storage(0);
  const BookLoadResult result = Load(Xlsx(rows, {"частный"}), RegisterFormat::Xlsx, storage);
  EXPECT_EQ(result.Refusal.rfind("часть «xl/worksheets/sheet1.xml» повреждена: строка ", 0), 0u)
      << result.Refusal;
  EXPECT_EQ(result.ProblemCount, 0);
}

}  // namespace
