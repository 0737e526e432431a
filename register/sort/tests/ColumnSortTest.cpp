// Sorting by any column: texts in the order ICU's Russian collation gives,
// numbers by value, equal banks in their former order, and a stop that
// changes nothing.
#include <gtest/gtest.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "CollationKeys.h"
#include "ColumnSort.h"
#include "MessageRecorder.h"
#include "StopAt.h"
#include "Storage.h"
#include "TaskCrew.h"
#include "Text.h"

namespace {

// ICU's own comparison of two UTF-8 texts, the reference for the keys.
int Collate(const std::string& a, const std::string& b) {
  static CollationKeys keys;
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult r =
      ucol_strcollUTF8(keys.Collator(), a.data(), static_cast<std::int32_t>(a.size()), b.data(),
                       static_cast<std::int32_t>(b.size()), &status);
  EXPECT_TRUE(U_SUCCESS(status));
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

// Texts that a byte or case-folded comparison puts in the wrong order: ё
// and е, upper and lower case, Latin and Cyrillic, digits, spaces, empty
// texts, long equal prefixes, and equal texts more than once.
const std::vector<std::string> kTexts = {"ёлка",
                                         "Елка",
                                         "ель",
                                         "Ель",
                                         "ёж",
                                         "еж",
                                         "Ёж",
                                         "Ежевика",
                                         "яблоко",
                                         "Яблоко",
                                         "Apple",
                                         "apple",
                                         "Zebra",
                                         "zebra",
                                         "Ärger",
                                         "Αλφα",
                                         "10 банк",
                                         "2 банк",
                                         "9",
                                         "",
                                         " банк",
                                         "банк ",
                                         "банк",
                                         "Банк",
                                         "банк-центр",
                                         "банкцентр",
                                         "банк центр",
                                         "Центральный банк России, отделение 1",
                                         "Центральный банк России, отделение 10",
                                         "Центральный банк России, отделение 2",
                                         "Центральный банк России, отделение",
                                         "банк",
                                         "ель",
                                         "",
                                         "Œuvre",
                                         "ß",
                                         "ss",
                                         "ъ",
                                         "ь",
                                         "ы",
                                         "Ё",
                                         "Е",
                                         "е",
                                         "ё"};

// The live banks' texts of one column, in register order.
std::vector<std::string> Column(const BanksStorage& banks, SortColumn column) {
  std::vector<std::string> texts;
  for (std::int32_t i = 0; i < banks.Count(); ++i) {
    const BankView b = banks.Item(i);
    switch (column) {
      case SortColumn::Name:
        texts.push_back(b.GetName());
        break;
      case SortColumn::Address:
        texts.push_back(b.GetAddress());
        break;
      case SortColumn::Status:
        texts.push_back(b.GetStatus());
        break;
      case SortColumn::Percent:
        texts.push_back(std::to_string(b.GetPercent()));
        break;
      case SortColumn::Capital:
        texts.push_back(std::to_string(b.GetCapital()));
        break;
    }
  }
  return texts;
}

std::vector<std::string> Rows(const BanksStorage& banks) {
  std::vector<std::string> rows;
  for (std::int32_t i = 0; i < banks.Length(); ++i) rows.push_back(banks.ItemText(i));
  return rows;
}

// What a stable sort comparing with ICU itself (or by value) gives.
std::vector<std::string> Expected(const BanksStorage& banks, SortColumn column, bool descending) {
  std::vector<std::int32_t> order(static_cast<std::size_t>(banks.Count()));
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::int32_t>(i);
  const auto values = Column(banks, column);
  const bool number = column == SortColumn::Percent || column == SortColumn::Capital;
  std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
    const std::string &x = values[static_cast<std::size_t>(a)],
                      &y = values[static_cast<std::size_t>(b)];
    const int c = number ? (std::stoll(x) < std::stoll(y) ? -1 : std::stoll(x) > std::stoll(y))
                         : Collate(x, y);
    return descending ? c > 0 : c < 0;
  });
  std::vector<std::string> rows;
  for (const std::int32_t i : order) rows.push_back(banks.ItemText(i));
  return rows;
}

void SortBy(BanksStorage& banks, SortColumn column, bool descending, Progress* progress = nullptr) {
  banks.Reorder(ColumnOrder(banks, column, descending, progress), progress);
}

// Each text of the table as a name (the address empty, so that it is kept
// as typed), in a mixed order; the texts that Windows-1251 holds also once
// from a bank file's bytes.
BanksStorage TableBanks() {
  BanksStorage banks(0);
  std::vector<std::string> texts = kTexts;
  std::mt19937 random(7);
  std::shuffle(texts.begin(), texts.end(), random);
  std::int32_t n = 0;
  for (const std::string& text : texts) {
    banks.Add(text, "", "частный", n % 3, n);
    ++n;
    if (DecodeCp1251(EncodeCp1251(text)) == text) {
      banks.AddCp1251(EncodeCp1251(text), "", EncodeCp1251("частный"), n % 3, n);
      ++n;
    }
  }
  return banks;
}

TEST(ColumnSort, TextsInIcuRussianOrderBothWays) {
  for (const bool descending : {false, true}) {
    BanksStorage banks = TableBanks();
    const auto expected = Expected(banks, SortColumn::Name, descending);
    SortBy(banks, SortColumn::Name, descending);
    EXPECT_EQ(Rows(banks), expected) << (descending ? "descending" : "ascending");
  }
}

TEST(ColumnSort, WhatTheUserSeesFirst) {
  BanksStorage banks(0);
  for (const char* name : {"Ёлка", "ель", "Zebra", "Ель", "2 банк", "елка", "10 банк"})
    banks.Add(name, "", "", 0, 0);
  SortBy(banks, SortColumn::Name, false);
  // Digits first, by their characters; ё as е unless all else is equal;
  // lower case before upper case of the same word; Cyrillic before Latin in
  // the Russian order.
  EXPECT_EQ(Column(banks, SortColumn::Name),
            (std::vector<std::string>{"10 банк", "2 банк", "елка", "Ёлка", "ель", "Ель", "Zebra"}));
}

struct ColumnCase {
  SortColumn Column;
  bool Descending;
};

void PrintTo(const ColumnCase& c, std::ostream* os) {
  static const char* const names[] = {"Name", "Address", "Status", "Percent", "Capital"};
  *os << names[static_cast<int>(c.Column)] << (c.Descending ? " descending" : " ascending");
}

std::string CaseName(const testing::TestParamInfo<ColumnCase>& info) {
  static const char* const names[] = {"Name", "Address", "Status", "Percent", "Capital"};
  return std::string(names[static_cast<int>(info.param.Column)]) +
         (info.param.Descending ? "Descending" : "Ascending");
}

class EveryColumn : public testing::TestWithParam<ColumnCase> {};

// A register with ties in every column, from both encodings, with banks
// removed behind the live ones: a stable sort of the live banks only.
TEST_P(EveryColumn, StableSortOfTheLiveBanks) {
  MessageRecorder messages;
  BanksStorage banks(0);
  static const char* const names[] = {"вега", "Альфа", "ёлка", "елка", "Вега", "альфа", "Я"};
  static const char* const streets[] = {"ул. Садовая, 1", "ул. Садовая, 10", "ул. Садовая, 2",
                                        "пр. Мира"};
  static const char* const statuses[] = {"частный", "Частный", "акционерный"};
  std::mt19937 random(11);
  for (std::int32_t i = 0; i < 3000; ++i) {
    const std::string name = names[random() % 7], street = streets[random() % 4],
                      status = statuses[random() % 3];
    const auto percent = static_cast<std::int32_t>(random() % 5) - 2;
    const std::int32_t capital = i % 10 == 0 ? 0 : static_cast<std::int32_t>(random() % 7) - 3;
    if (i % 2)
      banks.Add(name, street, status, percent, capital);
    else
      banks.AddCp1251(EncodeCp1251(name), EncodeCp1251(street), EncodeCp1251(status), percent,
                      capital);
  }
  banks.RemoveBankrupts(1);
  const auto inactive = Rows(banks);
  const auto expected = Expected(banks, GetParam().Column, GetParam().Descending);
  SortBy(banks, GetParam().Column, GetParam().Descending);
  auto rows = Rows(banks);
  ASSERT_EQ(rows.size(), inactive.size());
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + banks.Count()), expected);
  EXPECT_EQ(std::vector<std::string>(rows.begin() + banks.Count(), rows.end()),
            std::vector<std::string>(inactive.begin() + banks.Count(), inactive.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Columns, EveryColumn,
    testing::Values(ColumnCase{SortColumn::Name, false}, ColumnCase{SortColumn::Name, true},
                    ColumnCase{SortColumn::Address, false}, ColumnCase{SortColumn::Address, true},
                    ColumnCase{SortColumn::Status, false}, ColumnCase{SortColumn::Status, true},
                    ColumnCase{SortColumn::Percent, false}, ColumnCase{SortColumn::Percent, true},
                    ColumnCase{SortColumn::Capital, false}, ColumnCase{SortColumn::Capital, true}),
    CaseName);

TEST(ColumnSort, ManyBanksOverBothPartsMatchIcu) {
  // Enough banks for each thread to see its own texts and shared ones.
  BanksStorage banks(0);
  std::mt19937 random(5);
  for (std::int32_t i = 0; i < 200000; ++i) {
    const std::string name = (i % 3 ? "банк " : "Банк ") + std::to_string(random() % 5000);
    if (i % 2)
      banks.Add(name, "", "", 0, i);
    else
      banks.AddCp1251(EncodeCp1251(name), "", "", 0, i);
  }
  // Sorted first, so that the banks' texts no longer lie in their order.
  banks.Sort(1);
  SortBy(banks, SortColumn::Name, true);
  const auto names = Column(banks, SortColumn::Name);
  for (std::size_t i = 1; i < names.size(); ++i) {
    const int c = Collate(names[i - 1], names[i]);
    ASSERT_GE(c, 0) << names[i - 1] << " before " << names[i];
    // Equal names keep their order, which is that of descending capitals.
    if (c == 0) {
      ASSERT_GT(banks.Item(static_cast<std::int32_t>(i - 1)).GetCapital(),
                banks.Item(static_cast<std::int32_t>(i)).GetCapital());
    }
  }
}

// Enough banks and distinct texts for every core to have a share of each
// step, and numbers in groups larger than a core's share.
BanksStorage ManyDistinctBanks() {
  BanksStorage banks(0);
  std::mt19937 random(17);
  for (std::int32_t i = 0; i < 300000; ++i) {
    const std::string name = (i % 3 ? "банк " : "Банк ") + std::to_string(random() % 150000);
    const std::string street = "ул. " + std::to_string(random() % 40);
    const auto percent = static_cast<std::int32_t>(random() % 50) - 10;
    const auto capital =
        static_cast<std::int32_t>((random() % 3) << 24 | (random() % 65536)) - (1 << 24);
    if (i % 2)
      banks.Add(name, street, "частный", percent, capital);
    else
      banks.AddCp1251(EncodeCp1251(name), EncodeCp1251(street), EncodeCp1251("частный"), percent,
                      capital);
  }
  // Sorted first, so that the banks' texts no longer lie in their order.
  banks.Sort(1);
  return banks;
}

class OnCores : public testing::TestWithParam<unsigned> {};

// The same stable order, checked pair by pair against ICU or the values,
// on one core, two and all the machine has.
TEST_P(OnCores, SameStableOrderOfEveryColumn) {
  static const BanksStorage banks = ManyDistinctBanks();
  const TaskCrew::CoresSetTo cores(GetParam() ? GetParam() : TaskCrew::CoreCount());
  for (const SortColumn column :
       {SortColumn::Name, SortColumn::Address, SortColumn::Percent, SortColumn::Capital}) {
    const auto values = Column(banks, column);
    const bool number = column == SortColumn::Percent || column == SortColumn::Capital;
    for (const bool descending : {false, true}) {
      SCOPED_TRACE(static_cast<int>(column) * 2 + descending);
      const PackedOrder order = ColumnOrder(banks, column, descending);
      ASSERT_EQ(order.size(), values.size());
      std::vector<char> seen(values.size(), 0);
      for (std::size_t i = 0; i < order.size(); ++i) {
        const auto at = static_cast<std::size_t>(order[i]);
        ASSERT_LT(at, values.size());
        ASSERT_FALSE(seen[at]) << at;
        seen[at] = 1;
        if (i == 0) continue;
        const auto before = static_cast<std::size_t>(order[i - 1]);
        const std::string &x = values[before], &y = values[at];
        int c = number ? (std::stoll(x) < std::stoll(y) ? -1 : std::stoll(x) > std::stoll(y))
                       : Collate(x, y);
        if (descending) c = -c;
        ASSERT_LE(c, 0) << x << " before " << y << " at " << i;
        if (c == 0) {
          ASSERT_LT(before, at) << x << " at " << i;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cores, OnCores, testing::Values(1u, 2u, 0u),
                         [](const testing::TestParamInfo<unsigned>& info) {
                           return info.param ? std::to_string(info.param) : std::string("All");
                         });

TEST(ColumnSort, StoppedAtAnyReportChangesNothing) {
  BanksStorage banks = TableBanks();
  const auto before = Rows(banks);
  for (const SortColumn column : {SortColumn::Name, SortColumn::Capital}) {
    for (int stop = 1;; ++stop) {
      StopAt progress(stop);
      try {
        SortBy(banks, column, true, &progress);
      } catch (const Cancelled&) {
        EXPECT_EQ(Rows(banks), before) << "stop at report " << stop;
        continue;
      }
      // The whole sort ran: the stops before it covered every report.
      EXPECT_GT(stop, 2);
      EXPECT_NE(Rows(banks), before);
      banks = TableBanks();
      break;
    }
  }
}

TEST(ColumnSort, ReorderFollowsTheOrderGiven) {
  MessageRecorder messages;
  BanksStorage banks(0);
  for (const char* name : {"а", "б", "в", "г"}) banks.Add(name, "x", "y", 1, 1);
  banks.Add("д", "x", "y", 1, 0);
  banks.RemoveBankrupts(1);
  banks.Reorder({2, 0, 3, 1});
  EXPECT_EQ(Column(banks, SortColumn::Name), (std::vector<std::string>{"В", "А", "Г", "Б"}));
  EXPECT_EQ(banks.Item(4).GetName(), "Д");
  BanksStorage empty(3);
  empty.Reorder({});
  EXPECT_EQ(empty.Length(), 3);
}

}  // namespace
