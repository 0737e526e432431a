/*
 * Checks how cells become text with tabs and line feeds: the quoting of one cell, the layout of
 * whole tables, and text built up step by step. The stepwise cases add cells, close each row with
 * EndRow and read the result with Text, while Row takes a whole row at once. One case feeds both
 * ways side by side and compares the texts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CellsText.h"

using namespace std::string_literals;

namespace {

TEST(QuoteCell, QuotesWhatWouldSplitOrOpenACell) {
  // Inner quotes are doubled and the whole cell is wrapped, so a lone quote becomes four.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {" ", " "},
      {"Вега", "Вега"},
      {"ул. Садовая, 1", "ул. Садовая, 1"},  // commas and semicolons are no separators here
      {"a;b", "a;b"},
      {"a\tb", "\"a\tb\""},
      {"a\nb", "\"a\nb\""},
      {"a\rb", "\"a\rb\""},
      {"a\r\nb", "\"a\r\nb\""},
      {"\n", "\"\n\""},
      {"ООО \"Вега\"", "\"ООО \"\"Вега\"\"\""},
      {"\"", "\"\"\"\""},
      {"\"\"", "\"\"\"\"\"\""},
      {"say \"a\tb\"\n", "\"say \"\"a\tb\"\"\n\""},
      {"-12", "-12"},
  };
  for (const auto& [cell, quoted] : cases) EXPECT_EQ(QuoteCell(cell), quoted) << cell;
}

TEST(RowsText, TabsBetweenCellsLineFeedsBetweenRows) {
  using Rows = std::vector<std::vector<std::string>>;
  // Separators stand only between cells and rows: two rows of two empty cells give tab, line feed,
  // tab. No rows and one empty cell both give an empty text.
  const std::pair<Rows, std::string> cases[] = {
      {{}, ""},
      {{{"a"}}, "a"},
      {{{""}}, ""},
      {{{"1", "Вега", "12"}}, "1\tВега\t12"},
      {{{"a", "b"}, {"c", "d"}}, "a\tb\nc\td"},
      {{{"", ""}, {"", ""}}, "\t\n\t"},
      {{{"a"}, {""}, {"b"}}, "a\n\nb"},  // an empty row keeps its line
      {{{"x\ty", "z"}, {"q\"", ""}}, "\"x\ty\"\tz\n\"q\"\"\"\t"},
  };
  for (const auto& [rows, text] : cases)
    EXPECT_EQ(RowsText(rows), text) << testing::PrintToString(rows);
}

TEST(RowsText, RowsOfNoCellsStillCountAsLines) {
  CellsText text;
  text.EndRow();
  text.EndRow();
  text.AddCell("a");
  text.EndRow();
  // Three ended rows give two line feeds, as none follows the last row.
  EXPECT_EQ(text.Text(), "\n\na");
}

// A row handed over whole, NUL-separated as the grid keeps it, gives what
// the same cells one by one give.
TEST(CellsTextRow, SameAsCellByCell) {
  const std::pair<std::string, int> rows[] = {
      {"1\0Вега\0центр"s, 3},
      {"1\0Вега"s, 4},  // missing cells are empty
      {"", 3},
      {"a\0\0b"s, 3},
      {"a\0b\0c\0d"s, 2},   // cells beyond count dropped
      {"a\0\"q\"\0c"s, 4},  // quoting needed
      {"x\ty\0z"s, 2},
      {"one", 1},
      {"", 1},
  };
  // The second pass puts a row in front, so the rows under test also start behind earlier text.
  for (const bool rowFirst : {false, true}) {
    CellsText whole, single;
    if (rowFirst) {
      whole.AddCell("0");
      whole.EndRow();
      single.AddCell("0");
      single.EndRow();
    }
    for (const auto& [cells, count] : rows) {
      whole.Row(cells, count);
      size_t at = 0;
      for (int i = 0; i < count; ++i) {
        std::string_view cell;
        // After the last cell `at` is size() + 1 and the remaining cells stay empty: "1\0Вега" has
        // 10 bytes, so `at` goes 0, 2, 11. At exactly size() one empty cell is still due.
        if (at <= cells.size()) {
          const size_t nul = std::min(cells.find('\0', at), cells.size());
          cell = std::string_view(cells).substr(at, nul - at);
          at = nul + 1;
        }
        single.AddCell(cell);
      }
      single.EndRow();
    }
    EXPECT_EQ(whole.Text(), single.Text());
  }
  CellsText text;
  text.Row("1\0Вега"s, 4);
  text.Row("a\0\"q\""s, 2);
  EXPECT_EQ(text.Text(), "1\tВега\t\t\na\t\"\"\"q\"\"\"");
}

}  // namespace
