// A bank's texts as cell XML: what each workbook format needs escaped, and
// the blanks that readers would otherwise drop, for texts kept in
// Windows-1251 and in UTF-8 alike.
#include <gtest/gtest.h>

#include <string>

#include "CellXmlWriter.h"
#include "Text.h"

namespace {

// Feeds texts to the cell writers and compares the XML they put in a buffer with the text expected
// for each workbook format. Xlsx and Ods size that buffer by TextMost and cut it at the end
// pointer the writer returns. The table test runs a case as UTF-8 and again as Windows-1251, so
// both must give one result. The tests after it take characters that Windows-1251 lacks, then
// character counts and number widths.
struct TextCase {
  std::string Text;  // UTF-8
  std::string Xlsx;
  bool Keeps;  // xml:space="preserve"
  std::string Ods;
};

std::string Xlsx(const std::string& text, bool utf8) {
  std::string out(cell_out::TextMost(text.size()), '\0');
  out.resize(static_cast<std::size_t>(cell_out::PutXlsxText(out.data(), text, utf8) - out.data()));
  return out;
}

std::string Ods(const std::string& text, bool utf8) {
  std::string out(cell_out::TextMost(text.size()), '\0');
  out.resize(static_cast<std::size_t>(cell_out::PutOdsText(out.data(), text, utf8) - out.data()));
  return out;
}

TEST(CellXmlWriterTest, TextsKeepEveryCharacterAndBlank) {
  // The xlsx escape of one character can complete a false escape begun before it: "_x0040" and a
  // zero byte would give "_x0040_x0000_", read back as "@", so the first underscore must become
  // "_x005F_". In "a \x01" the ods writer drops the control character, which leaves the blank last
  // and so written as <text:s/>, while in xlsx "_x0001_" follows it and no preserve flag is
  // needed.
  const TextCase cases[] = {
      {"банк", "банк", false, "банк"},
      {"", "", false, ""},
      {"a b", "a b", false, "a b"},
      {" край", " край", true, "<text:s/>край"},
      {"центр ", "центр ", true, "центр<text:s/>"},
      {"x  y", "x  y", true, "x <text:s/>y"},
      {"x    y", "x    y", true, "x <text:s text:c=\"3\"/>y"},
      {"  ", "  ", true, "<text:s text:c=\"2\"/>"},
      {"  два  ", "  два  ", true, "<text:s text:c=\"2\"/>два<text:s text:c=\"2\"/>"},
      {" ", " ", true, "<text:s/>"},
      {"гос. <&>", "гос. &lt;&amp;&gt;", false, "гос. &lt;&amp;&gt;"},
      {"\"кавычки\" 'да'", "\"кавычки\" 'да'", false, "\"кавычки\" 'да'"},
      {"ул.\tСадовая", "ул.\tСадовая", true, "ул.<text:tab/>Садовая"},
      {"a\r\nb\nc", "a_x000D_\nb\nc", true, "a<text:line-break/>b<text:line-break/>c"},
      {"a\t b", "a\t b", true, "a<text:tab/><text:s/>b"},
      {"a \tb", "a \tb", true, "a<text:s/><text:tab/>b"},
      {"a \x01", "a _x0001_", false, "a<text:s/>"},
      {std::string("a\x01") + "b", "a_x0001_b", false, "ab"},
      {"_x0041_ и _x", "_x005F_x0041_ и _x", false, "_x0041_ и _x"},
      {std::string("_x0040") + '\0', "_x005F_x0040_x0000_", false, "_x0040"},
      {"№ 5 — «ёлка»", "№ 5 — «ёлка»", false, "№ 5 — «ёлка»"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const std::string cp1251 = EncodeCp1251(c.Text);
    // A case with a character outside Windows-1251 would make the comparisons below meaningless,
    // so the round trip is asserted first.
    ASSERT_EQ(DecodeCp1251(cp1251), c.Text);
    EXPECT_EQ(Xlsx(c.Text, true), c.Xlsx);
    EXPECT_EQ(Xlsx(cp1251, false), c.Xlsx);
    EXPECT_EQ(cell_out::XlsxKeepsSpaces(c.Text), c.Keeps);
    EXPECT_EQ(Ods(c.Text, true), c.Ods);
    EXPECT_EQ(Ods(cp1251, false), c.Ods);
    // The bounds a workbook's size is reckoned by hold.
    EXPECT_GE(cell_out::XlsxTextMost(c.Text, true), c.Xlsx.size());
    EXPECT_GE(cell_out::XlsxTextMost(cp1251, false), c.Xlsx.size());
    EXPECT_GE(cell_out::OdsTextMost(c.Text, true), c.Ods.size());
    EXPECT_GE(cell_out::OdsTextMost(cp1251, false), c.Ods.size());
  }
}

// Typed texts may hold any character; XML holds all but these two.
TEST(CellXmlWriterTest, CharactersXmlCannotHoldAreEscapedOrLeftOut) {
  // In UTF-8 U+FFFD differs from the two refused characters in its last byte alone, and U+FB00
  // shares their first byte, so a check of the leading bytes would wrongly drop them.
  const std::string text = "a\uFFFE b\uFFFF \uFB00\uFFFD";
  EXPECT_EQ(Xlsx(text, true), "a_xFFFE_ b_xFFFF_ \uFB00\uFFFD");
  EXPECT_EQ(Ods(text, true), "a b \uFB00\uFFFD");
  EXPECT_GE(cell_out::XlsxTextMost(text, true), Xlsx(text, true).size());
}

TEST(CellXmlWriterTest, WidthsCountCharactersAndDigits) {
  EXPECT_EQ(cell_out::CharCount("ёлка", true), 4);
  EXPECT_EQ(cell_out::CharCount(EncodeCp1251("ёлка"), false), 4);
  EXPECT_EQ(cell_out::NumberWidth(0), 1);
  EXPECT_EQ(cell_out::NumberWidth(-2147483648LL), 11);
  char digits[24];
  // PutNumber's result serves as the length, as the digits are read without a terminating zero.
  EXPECT_EQ(std::string(digits, cell_out::PutNumber(digits, -2147483648LL)), "-2147483648");
  EXPECT_EQ(std::string(digits, cell_out::PutNumber(digits, 2147483647)), "2147483647");
}

}  // namespace
