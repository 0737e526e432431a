#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <string>

#include "Numbers.h"

namespace {

struct ParseCase {
  const char* text;
  std::int32_t value;
  int errorPos;
};

// Every rule of the conversion: form, error position, value on error,
// 32-bit limits for decimal and hexadecimal.
const ParseCase kParseCases[] = {
    // valid decimal
    {"5", 5, 0},
    {"+5", 5, 0},
    {"-5", -5, 0},
    {"   5", 5, 0},
    {"05", 5, 0},
    {"007", 7, 0},
    {"0", 0, 0},
    {"-0", 0, 0},
    {" -15", -15, 0},
    {"2147483647", 2147483647, 0},
    {"-2147483648", INT_MIN, 0},
    {"0000000000002147483647", 2147483647, 0},
    // valid hexadecimal, every prefix, both cases of digits
    {"$A", 10, 0},
    {"0x10", 16, 0},
    {"0X10", 16, 0},
    {"x1f", 31, 0},
    {"X1F", 31, 0},
    {"$1F", 31, 0},
    {"-$1F", -31, 0},
    {"  +0x1f", 31, 0},
    {"$FFFFFFFF", -1, 0},
    {"$80000000", INT_MIN, 0},
    {"-$FFFFFFFF", 1, 0},
    {"$0FFFFFFFF", -1, 0},
    // empty and too short: past the end
    {"", 0, 1},
    {" ", 0, 2},
    {"   ", 0, 4},
    {"-", 0, 2},
    {"+", 0, 2},
    {"$", 0, 2},
    {"x", 0, 2},
    {"0x", 0, 3},
    {"-0X", 0, 4},
    {" -$", 0, 4},
    // the first offending character, value = magnitude read so far, no sign
    {"5 ", 5, 2},
    {"5a", 5, 2},
    {"5.0", 5, 2},
    {"5,0", 5, 2},
    {"12a", 12, 3},
    {"-12a", 12, 4},
    {"15%", 15, 3},
    {"-15%", 15, 4},
    {"15 000", 15, 3},
    {"abc", 0, 1},
    {"--15", 0, 2},
    {"- 15", 0, 2},
    {"+-1", 0, 2},
    {"\t5", 0, 1},
    {"5\t", 5, 2},
    {"$1G", 1, 3},
    {"0x1F ", 31, 5},
    {"1x", 1, 2},
    {"пять", 0, 1},
    {"12я", 12, 3},
    // decimal overflow: a digit that arrives above 214748364
    {"3000000000", 300000000, 10},
    {"21474836470", 2147483647, 11},
    {"-3000000000", 300000000, 11},
    // ten digits in the digit test but out of range: wrapped, past the end
    {"2147483648", INT_MIN, 11},
    {"2147483649", -2147483647, 11},
    {"4294967295", 429496729, 10},
    {"-2147483649", 2147483647, 12},
    {"+2147483648", INT_MIN, 12},
    // hexadecimal overflow: a digit that arrives above 0FFFFFFF
    {"$123456789", 0x12345678, 10},
    {"$FFFFFFFFF", -1, 10},
};

TEST(ParseInteger, FollowsEveryRule) {
  for (const ParseCase& c : kParseCases) {
    const ParsedInteger r = ParseInteger(c.text);
    EXPECT_EQ(r.Value, c.value) << "text «" << c.text << "»";
    EXPECT_EQ(r.ErrorPos, c.errorPos) << "text «" << c.text << "»";
  }
}

TEST(ParseInteger, AgreesWithFromCharsOnPlainDecimals) {
  const char* texts[] = {"0",          "1",         "-1",         "99",         "-2147483648",
                         "2147483647", "123456789", "-987654321", "1000000000", "-1000000000"};
  for (const char* text : texts) {
    const std::string s = text;
    std::int32_t expected = 0;
    std::from_chars(s.data(), s.data() + s.size(), expected);
    const ParsedInteger r = ParseInteger(s);
    EXPECT_EQ(r.ErrorPos, 0) << s;
    EXPECT_EQ(r.Value, expected) << s;
  }
}

TEST(FormatInteger, PlainDecimal) {
  const std::pair<std::int32_t, const char*> cases[] = {{0, "0"},
                                                        {7, "7"},
                                                        {-150, "-150"},
                                                        {1500, "1500"},
                                                        {INT_MAX, "2147483647"},
                                                        {INT_MIN, "-2147483648"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatInteger(value), text);
}

TEST(FormatInteger, RoundTripsThroughParse) {
  for (std::int32_t v : {INT_MIN, -1000001, -1, 0, 1, 65536, INT_MAX}) {
    const ParsedInteger r = ParseInteger(FormatInteger(v));
    EXPECT_EQ(r.ErrorPos, 0);
    EXPECT_EQ(r.Value, v);
  }
}

}  // namespace
