/*
 * Checks Russian counts as exact UTF-8 strings: the noun form picked by the number's last digits,
 * and digits grouped in threes.
 */
#include "RussianCount.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(RussianCount, NounFollowsTheLastDigits) {
  // 11, 12, 14 and 111 take the third form although 1, 21 and 22 do not: the last two digits
  // decide.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0 записей"},  {1, "1 запись"},    {2, "2 записи"},      {4, "4 записи"},
      {5, "5 записей"},  {11, "11 записей"}, {12, "12 записей"},   {14, "14 записей"},
      {21, "21 запись"}, {22, "22 записи"},  {111, "111 записей"}, {1001, "1\u202f001 запись"},
  };
  for (const auto& [n, text] : cases)
    EXPECT_EQ(RussianCount(n, "запись", "записи", "записей"), text);
  EXPECT_EQ(BytesCount(23), "23 байта");
  EXPECT_EQ(BytesCount(20), "20 байт");
}

TEST(RussianCount, CountsHaveDigitGroups) {
  // INT64_MIN has no positive counterpart in 64 bits, so plain negation would overflow.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1234, "1\u202f234"},
      {10000000, "10\u202f000\u202f000"},
      {-1500000, "-1\u202f500\u202f000"},
      {INT64_MIN, "-9\u202f223\u202f372\u202f036\u202f854\u202f775\u202f808"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(GroupedCount(n), text) << n;
}
