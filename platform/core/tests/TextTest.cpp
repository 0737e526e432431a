#include <gtest/gtest.h>

#include <map>
#include <string>

#include "MixedUtf8.h"
#include "Text.h"

namespace {

std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

TEST(DecodeCp1251, EveryByteBecomesOneCharacter) {
  const std::pair<int, const char*> cases[] = {
      {0x41, "A"}, {0x0D, "\r"}, {0x0A, "\n"},     {0xC0, "А"},      {0xDF, "Я"}, {0xE0, "а"},
      {0xFF, "я"}, {0xA8, "Ё"},  {0xB8, "ё"},      {0xB9, "№"},      {0x80, "Ђ"}, {0x88, "€"},
      {0x96, "–"}, {0x97, "—"},  {0x98, "\u0098"}, {0xA0, "\u00A0"}, {0xA5, "Ґ"}, {0xB4, "ґ"},
      {0xAA, "Є"}, {0xBA, "є"},  {0xAF, "Ї"},      {0xBF, "ї"},      {0xB2, "І"}, {0xB3, "і"},
      {0xAB, "«"}, {0xBB, "»"},  {0xA1, "Ў"},      {0xA2, "ў"},      {0xBD, "Ѕ"}, {0xBE, "ѕ"},
  };
  for (const auto& [byte, utf8] : cases)
    EXPECT_EQ(DecodeCp1251(Byte(byte)), utf8) << std::hex << byte;
  EXPECT_EQ(DecodeCp1251(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(DecodeCp1251, WorkedRecordText) {
  EXPECT_EQ(DecodeCp1251("\xE7\xE2\xE5\xE7\xE4\xE0"), "звезда");
  EXPECT_EQ(DecodeCp1251("\xF6\xE5\xED\xF2\xF0"), "центр");
  EXPECT_EQ(DecodeCp1251("\xF7\xE0\xF1\xF2\xED\xFB\xE9"), "частный");
}

TEST(EncodeCp1251, InvertsDecodeForEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(EncodeCp1251(DecodeCp1251(all)), all);
  EXPECT_EQ(EncodeCp1251("日本"), "??");
}

TEST(EncodeCp1251Exact, InvertsDecodeForEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string out;
  EXPECT_EQ(EncodeCp1251Exact(DecodeCp1251(all), out), std::string_view::npos);
  EXPECT_EQ(out, all);
}

// Where the exact encoding stops: the byte offset of the first character the
// code page lacks, or of bytes that are no strict UTF-8.
TEST(EncodeCp1251Exact, StopsAtTheFirstCharacterItCannotGiveBack) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"вега 日本", 9},      // CJK
      {"a\u2713", 1},        // check mark
      {"ab\xC3\x28", 2},     // broken sequence
      {"\xC1\x81", 0},       // overlong "A"
      {"x\xED\xA0\x80", 1},  // surrogate
      {"\xE2\x82", 0},       // cut short
      {"ёЁ№€", std::string_view::npos},
  };
  for (const auto& [text, at] : cases) {
    std::string out;
    EXPECT_EQ(EncodeCp1251Exact(text, out), at) << text;
  }
}

// Against a plain strict decoder and the code page's own table, on texts
// with every odd character at every offset around the fast paths' blocks;
// what was in `out` before stays.
TEST(EncodeCp1251Exact, MatchesAPlainEncoderOnMixedTexts) {
  std::map<std::string, char> byteOf;
  for (int b = 0; b < 256; ++b) byteOf[DecodeCp1251(Byte(b))] = static_cast<char>(b);
  for (const std::string& text : mixed_utf8::Texts()) {
    std::string expected = "до";
    std::size_t stop = std::string_view::npos;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t length = mixed_utf8::StrictLength(text, at);
      const auto found = length == 0 ? byteOf.end() : byteOf.find(text.substr(at, length));
      if (found == byteOf.end()) {
        stop = at;
        break;
      }
      expected += found->second;
      at += length;
    }
    std::string out = "до";
    EXPECT_EQ(EncodeCp1251Exact(text, out), stop) << testing::PrintToString(text);
    EXPECT_EQ(out, expected) << testing::PrintToString(text);
  }
}

TEST(UpperCaseFirst, FollowsTheCodePage) {
  const std::pair<const char*, const char*> cases[] = {
      {"вега", "Вега"},
      {"вега плюс", "Вега плюс"},
      {"вЕГА", "ВЕГА"},
      {"а", "А"},
      {"я", "Я"},
      {"ё", "Ё"},
      {"abc", "Abc"},
      {"z", "Z"},
      {"Вега", "Вега"},
      {"1-й банк", "1-й банк"},
      {" вега", " вега"},
      {"«вега»", "«вега»"},
      {"", ""},
      {"ђ", "Ђ"},
      {"ѓ", "Ѓ"},
      {"љ", "Љ"},
      {"њ", "Њ"},
      {"ќ", "Ќ"},
      {"ћ", "Ћ"},
      {"џ", "Џ"},
      {"ў", "Ў"},
      {"ј", "Ј"},
      {"ґ", "Ґ"},
      {"є", "Є"},
      {"ї", "Ї"},
      {"і", "І"},
      {"ѕ", "Ѕ"},
      // not letters of the code page with a capital there
      {"µ", "µ"},
      {"é", "é"},
      {"ß", "ß"},
      {"α", "α"},
      {"№1", "№1"},
  };
  for (const auto& [before, after] : cases) EXPECT_EQ(UpperCaseFirst(before), after) << before;
}

TEST(UpperCaseFirst, LeavesBrokenTextAlone) {
  const std::string broken = "\xD0";  // a lead byte with nothing after it
  EXPECT_EQ(UpperCaseFirst(broken), broken);
}

}  // namespace
