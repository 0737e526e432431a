/*
 * Checks that the last digits of a count pick the Russian noun form: 21 goes with 1 and 22 with 2,
 * but 11, 12, 14 and 111 go with 5.
 */
#include "RussianCount.h"

#include <gtest/gtest.h>

TEST(RussianCount, NounFollowsTheLastDigits) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0 записей"},  {1, "1 запись"},    {2, "2 записи"},      {4, "4 записи"},
      {5, "5 записей"},  {11, "11 записей"}, {12, "12 записей"},   {14, "14 записей"},
      {21, "21 запись"}, {22, "22 записи"},  {111, "111 записей"}, {1001, "1001 запись"},
  };
  for (const auto& [n, text] : cases)
    EXPECT_EQ(RussianCount(n, "запись", "записи", "записей"), text);
  EXPECT_EQ(BytesCount(23), "23 байта");
  EXPECT_EQ(BytesCount(20), "20 байт");
}
