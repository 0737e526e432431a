/*
 * Checks how cells become tab-separated text by comparing whole expected strings. QuoteCell is
 * tried on single cells and RowsText on whole tables, so that quoting is also seen next to
 * separators. The last test builds its text step by step through CellsText instead, ending rows it
 * put no cell in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CellsText.h"

namespace {

TEST(QuoteCell, QuotesWhatWouldSplitOrOpenACell) {
  // A tab, line feed, carriage return or quote brings on quoting, and inner quotes double: a lone
  // quote becomes four.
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
  for (const auto& [rows, text] : cases) EXPECT_EQ(RowsText(rows), text) << testing::PrintToString(rows);
}

TEST(RowsText, RowsOfNoCellsStillCountAsLines) {
  // Three ended rows give two line feeds: the break stands between rows, with none after the last.
  CellsText text;
  text.EndRow();
  text.EndRow();
  text.Cell("a");
  text.EndRow();
  EXPECT_EQ(text.Text(), "\n\na");
}

}  // namespace
