/*
 * Drives the bank register through its public calls, reading the outcome back with ItemText, Item,
 * Count and Length. Count() covers the live banks at the front, while Length() also takes in
 * placeholders and removed banks, so many tests check both. A removal moves bankrupts behind the
 * live banks, and the next Add drops them. Expected orders come from written-out lists, from a
 * slow exchange sort or from std::stable_sort. The later groups use large registers to put the
 * text store and the sort under load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Bank_Z.h"
#include "MessageRecorder.h"
#include "Storage.h"
#include "Text.h"

namespace {

// Three empty texts and two zeros, joined by carriage returns. A bank added with empty texts and
// zeros reads the same, so only Count() tells it from a placeholder.
const std::string kPlaceholderText = "\r\r\r0\r0";
const MessageRecorder::Message kNoBankrupts{"Никаких банкротов, сэр", MessageKind::Information};

struct Bank {
  std::string name;
  std::int32_t percent;
  std::int32_t capital;
};

class Storage : public testing::Test {
 protected:
  // A register holding the given banks as its live ones.
  static BanksStorage Make(const std::vector<Bank>& banks) {
    BanksStorage storage(0);
    // Address and status are filled, so Add capitalises the texts. Names given here should start
    // with a capital, or Names() will not return them as written.
    for (const Bank& b : banks) storage.Add(b.name, "x", "y", b.percent, b.capital);
    return storage;
  }
  // The names of every entry, inactive ones included.
  static std::vector<std::string> Names(const BanksStorage& storage) {
    std::vector<std::string> names;
    // Runs to Length(), not Count(), so that the order of removed banks behind the live ones can
    // be checked too.
    for (std::int32_t i = 0; i < storage.Length(); ++i) {
      names.push_back(storage.Item(i).GetName());
    }
    return names;
  }

  // No test hands this to a register, yet the notices are expected in it. GoogleTest builds a new
  // fixture for each test, so nothing recorded carries over from one test to the next.
  MessageRecorder messages_;
};

TEST_F(Storage, NewStorageHoldsOnlyPlaceholders) {
  struct Case {
    std::int32_t size;
    std::int64_t length;
  };
  // Negative sizes must act as 0, down to INT32_MIN, whose negation does not fit in 32 bits.
  for (const Case c : {Case{3, 3}, Case{1, 1}, Case{0, 0}, Case{-1, 0}, Case{INT32_MIN, 0}}) {
    SCOPED_TRACE(c.size);
    const BanksStorage storage(c.size);
    EXPECT_EQ(storage.Count(), 0);
    EXPECT_EQ(storage.Length(), c.length);
    for (std::int32_t i = 0; i < storage.Length(); ++i) {
      EXPECT_EQ(storage.ItemText(i), kPlaceholderText);
    }
  }
}

TEST_F(Storage, LargestSizeIsAsCheapAsOne) {
  // Placeholders made one by one would need hundreds of gigabytes here.
  const BanksStorage storage(INT32_MAX);
  EXPECT_EQ(storage.Count(), 0);
  EXPECT_EQ(storage.Length(), INT32_MAX);
  EXPECT_EQ(storage.ItemText(0), kPlaceholderText);
  EXPECT_EQ(storage.ItemText(INT32_MAX - 1), kPlaceholderText);
  EXPECT_EQ(storage.Item(INT32_MAX / 2).GetCapital(), 0);
}

TEST_F(Storage, AddDiscardsPlaceholders) {
  BanksStorage storage(3);
  storage.Add("вега", "центр", "частный", 5, 100);
  EXPECT_EQ(storage.Count(), 1);
  EXPECT_EQ(storage.Length(), 1);
  EXPECT_EQ(storage.ItemText(0), "Вега\rЦентр\rЧастный\r5\r100");

  // From the largest size, an Add that appended behind the placeholders would push the length past
  // INT32_MAX.
  BanksStorage big(INT32_MAX);
  big.Add("a", "b", "c", 1, 2);
  EXPECT_EQ(big.Count(), 1);
  EXPECT_EQ(big.Length(), 1);
}

TEST_F(Storage, AddCapitalisesOnlyWhenAllTextsAreFilled) {
  BanksStorage storage(0);
  storage.Add("вега", "центр", "частный", 5, 100);
  // One empty text is enough to leave the other two as typed, so the name keeps its small letter.
  storage.Add("вега", "", "частный", 5, 100);
  EXPECT_EQ(storage.ItemText(0), "Вега\rЦентр\rЧастный\r5\r100");
  EXPECT_EQ(storage.ItemText(1), "вега\r\rчастный\r5\r100");
}

TEST_F(Storage, AddKeepsLiveBanksInOrder) {
  BanksStorage storage(0);
  for (int i = 0; i < 1000; ++i) {
    storage.Add("b" + std::to_string(i), "x", "y", i, -i);
  }
  ASSERT_EQ(storage.Count(), 1000);
  ASSERT_EQ(storage.Length(), 1000);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(storage.ItemText(i),
              "B" + std::to_string(i) + "\rX\rY\r" + std::to_string(i) + "\r" + std::to_string(-i));
  }
}

TEST_F(Storage, ItemTextWritesNumbersPlainly) {
  BanksStorage storage(0);
  storage.Add("Вега", "Садовая, 1", "Частный", 7, -150);
  storage.Add("a", "b", "c", INT32_MIN, INT32_MAX);
  storage.Add("", "", "", 0, 0);
  EXPECT_EQ(storage.ItemText(0), "Вега\rСадовая, 1\rЧастный\r7\r-150");
  EXPECT_EQ(storage.ItemText(1), "A\rB\rC\r-2147483648\r2147483647");
  EXPECT_EQ(storage.ItemText(2), kPlaceholderText);
}

TEST_F(Storage, ClearDiscardsEverything) {
  BanksStorage placeholders(5);
  placeholders.Clear();
  EXPECT_EQ(placeholders.Count(), 0);
  EXPECT_EQ(placeholders.Length(), 0);

  BanksStorage storage = Make({{"A", 1, 0}, {"B", 2, 5}});
  // Leaves B live and A removed, so Clear has to discard both sorts of entry.
  storage.RemoveBankrupts(1);
  storage.Clear();
  EXPECT_EQ(storage.Count(), 0);
  EXPECT_EQ(storage.Length(), 0);
  storage.Add("c", "d", "e", 1, 1);
  EXPECT_EQ(Names(storage), std::vector<std::string>{"C"});
}

// The exchange sort the register is defined by, to compare against.
std::vector<std::string> ExchangeSorted(std::vector<Bank> banks, int key) {
  const auto k = [key](const Bank& b) { return key == 1 ? b.capital : b.percent; };
  // Signed on purpose: with no banks n - 1 is -1 and the outer loop is skipped, where an unsigned
  // count would wrap to a huge bound.
  const int n = static_cast<int>(banks.size());
  for (int i = 1; i <= n - 1; ++i) {
    for (int j = n - 1; j >= i; --j) {
      // The strict comparison never swaps equal keys, which makes the result stable. Capitals 5,
      // -3, 0 become 5, 0, -3 in the first pass and then stay. Keys other than 0 and 1 swap
      // nothing.
      if ((key == 0 || key == 1) && k(banks[j - 1]) < k(banks[j])) {
        std::swap(banks[j - 1], banks[j]);
      }
    }
  }
  std::vector<std::string> names;
  for (const Bank& b : banks) names.push_back(b.name);
  return names;
}

// Key 0 sorts by percent and key 1 by capital; any other key must leave the order alone. With
// percents 1, 3, 3, 2 for A to D the result is B, C, D, A: B stays ahead of C because they tie.
TEST_F(Storage, SortOrdersDescendingAndStable) {
  struct Case {
    std::vector<Bank> banks;
    std::uint8_t key;
    std::vector<std::string> sorted;
  };
  const std::vector<Case> cases = {
      {{{"A", 0, 5}, {"B", 0, -3}, {"C", 0, 0}}, 1, {"A", "C", "B"}},
      {{{"A", 0, 5}, {"B", 0, 5}, {"C", 0, 7}}, 1, {"C", "A", "B"}},
      {{{"A", 1, 9}, {"B", 3, 8}, {"C", 3, 7}, {"D", 2, 6}}, 0, {"B", "C", "D", "A"}},
      // Signed comparison across the whole range.
      {{{"A", 0, INT32_MIN}, {"B", 0, INT32_MAX}, {"C", 0, -1}}, 1, {"B", "C", "A"}},
      {{{"A", 0, 1}, {"B", 0, 2}}, 2, {"A", "B"}},
      {{{"A", 0, 1}, {"B", 0, 2}}, 255, {"A", "B"}},
      {{{"A", 0, 1}}, 1, {"A"}},
      {{}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.sorted));
    BanksStorage storage = Make(c.banks);
    storage.Sort(c.key);
    EXPECT_EQ(Names(storage), c.sorted);
    EXPECT_EQ(storage.Count(), static_cast<std::int32_t>(c.banks.size()));
  }
}

TEST_F(Storage, SortMatchesTheExchangeSort) {
  // A fixed seed gives the same banks on each run, so a failing round can be repeated.
  std::mt19937 random(20240601);
  for (int round = 0; round < 200; ++round) {
    // From 0 to 39 banks, so empty and single-bank registers come up as well.
    const int n = static_cast<int>(random() % 40);
    std::vector<Bank> banks;
    for (int i = 0; i < n; ++i) {
      // Few distinct keys, so that ties are common.
      banks.push_back({"B" + std::to_string(i), static_cast<std::int32_t>(random() % 5) - 2,
                       static_cast<std::int32_t>(random() % 4) - 1});
    }
    for (std::uint8_t key : {0, 1, 3}) {
      BanksStorage storage = Make(banks);
      storage.Sort(key);
      ASSERT_EQ(Names(storage), ExchangeSorted(banks, key))
          << "round " << round << " key " << int(key);
    }
  }
}

TEST_F(Storage, SortLeavesRemovedBanksBehind) {
  BanksStorage storage = Make({{"A", 1, 0}, {"B", 2, 5}, {"C", 3, 6}});
  storage.RemoveBankrupts(1);
  ASSERT_EQ(Names(storage), (std::vector<std::string>{"C", "B", "A"}));
  storage.Sort(0);
  storage.Sort(1);
  EXPECT_EQ(Names(storage), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(storage.Count(), 2);
  // The addition drops the removed A for good, and D lands right behind the live banks, at
  // position 2.
  storage.Add("d", "e", "f", 0, 0);
  EXPECT_EQ(Names(storage), (std::vector<std::string>{"C", "B", "D"}));
  EXPECT_EQ(storage.Count(), 3);
}

// The expected orders are those of a walk from the back that swaps each bankrupt with the last
// live bank and then shortens the live part by one. For capitals 0, 0, 5, 0, 7: D swaps with E (A
// B C E D), B with E (A E C B D), A with C (C E A B D), leaving 2 live. A walk from the front
// would give another order.
TEST_F(Storage, RemoveBankruptsKeepsTheExchangeOrder) {
  struct Case {
    std::vector<Bank> banks;
    std::vector<std::string> after;
    std::int32_t count;
  };
  const std::vector<Case> cases = {
      // The worked example: capitals 0, 0, 5, 0, 7.
      {{{"A", 0, 0}, {"B", 0, 0}, {"C", 0, 5}, {"D", 0, 0}, {"E", 0, 7}},
       {"C", "E", "A", "B", "D"},
       2},
      // A bankrupt at position 0 goes like any other.
      {{{"A", 0, 0}, {"B", 0, 1}, {"C", 0, 2}}, {"C", "B", "A"}, 2},
      // All bankrupt: every exchange is a bank with itself.
      {{{"A", 0, 0}, {"B", 0, 0}, {"C", 0, 0}}, {"A", "B", "C"}, 0},
      // A negative capital is no bankruptcy.
      {{{"A", 0, -1}, {"B", 0, 0}, {"C", 0, INT32_MIN}}, {"A", "C", "B"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.after));
    BanksStorage storage = Make(c.banks);
    storage.RemoveBankrupts(1);
    EXPECT_EQ(Names(storage), c.after);
    EXPECT_EQ(storage.Count(), c.count);
    EXPECT_TRUE(messages_.Messages().empty());
  }
}

// Each case must change nothing and give exactly one notice. Placeholders have capital 0 but are
// not live, so they do not count as bankrupts. With a switch other than 1 even the bankrupt A
// stays.
TEST_F(Storage, NoBankruptShowsTheNotice) {
  struct Case {
    const char* what;
    BanksStorage storage;
    std::uint8_t sw;
  };
  std::vector<Case> cases;
  cases.push_back({"solvent banks", Make({{"A", 0, 1}, {"B", 0, -2}}), 1});
  cases.push_back({"placeholders only", BanksStorage(3), 1});
  cases.push_back({"empty", BanksStorage(0), 1});
  cases.push_back({"switch 0", Make({{"A", 0, 0}, {"B", 0, 1}}), 0});
  cases.push_back({"switch 2", Make({{"A", 0, 0}, {"B", 0, 1}}), 2});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The recorder is shared by all cases; without this, notices would pile up and the comparison
    // with a single message would fail from the second case on.
    messages_.Reset();
    const std::vector<std::string> before = Names(c.storage);
    const std::int32_t count = c.storage.Count();
    c.storage.RemoveBankrupts(c.sw);
    EXPECT_EQ(Names(c.storage), before);
    EXPECT_EQ(c.storage.Count(), count);
    EXPECT_EQ(messages_.Messages(), std::vector<MessageRecorder::Message>{kNoBankrupts});
  }
}

TEST_F(Storage, SecondRemovalFindsNothing) {
  BanksStorage storage = Make({{"A", 0, 0}, {"B", 0, 0}, {"C", 0, 5}, {"D", 0, 0}, {"E", 0, 7}});
  storage.RemoveBankrupts(1);
  EXPECT_TRUE(messages_.Messages().empty());
  // The removed A, B and D still lie behind the live banks with capital 0. A search that ran to
  // Length() would find them again, so this one has to end at Count().
  storage.RemoveBankrupts(1);
  EXPECT_EQ(storage.Count(), 2);
  EXPECT_EQ(Names(storage), (std::vector<std::string>{"C", "E", "A", "B", "D"}));
  EXPECT_EQ(messages_.Messages(), std::vector<MessageRecorder::Message>{kNoBankrupts});
}

}  // namespace

namespace compact {

// Banks from a bank file are kept in Windows-1251 and typed banks in UTF-8;
// both must read and capitalise exactly as a Bankz made from the decoded
// texts would, for every first byte.
TEST(CompactStore, BankFileBytesReadAsTheirDecodedTexts) {
  BanksStorage fromFile(0), typed(0);
  for (int b = 0; b < 256; ++b) {
    // The count constructor keeps byte 0 as a text of length one; made from a C string it would be
    // empty, and an empty text switches capitalising off.
    const std::string first(1, static_cast<char>(b));
    const std::string name = first + "\xE1\xE0\xED\xEA";  // + «банк»
    fromFile.AddCp1251(name, first, "x", b, -b);
    typed.Add(DecodeCp1251(name), DecodeCp1251(first), "x", b, -b);
    const Bankz bank(DecodeCp1251(name), DecodeCp1251(first), "x", b, -b);
    const std::string expected = bank.GetName() + "\r" + bank.GetAddress() + "\rX\r" +
                                 std::to_string(b) + "\r" + std::to_string(-b);
    EXPECT_EQ(fromFile.ItemText(b), expected) << "byte " << b;
    EXPECT_EQ(typed.ItemText(b), expected) << "byte " << b;
    EXPECT_EQ(fromFile.Item(b).GetName(), bank.GetName()) << "byte " << b;
  }
  // One empty text: none is capitalised, in either form.
  fromFile.AddCp1251("\xE1", "", "\xE1", 1, 1);
  // The loop filled positions 0 to 255, so this bank is at 256.
  EXPECT_EQ(fromFile.ItemText(256), "б\r\rб\r1\r1");
}

TEST(CompactStore, TypedTextsOutsideTheCodePageAndLongTextsKeptWhole) {
  BanksStorage storage(0);
  const std::string longText(100000, 'z');
  storage.Add("日本銀行", "улица 🏦", "ё", 1, 2);
  storage.Add(longText, "b", "c", 3, 4);
  storage.AddCp1251("\xE0", "\xE1", "\xE2", 5, 6);
  EXPECT_EQ(storage.ItemText(0), "日本銀行\rУлица 🏦\rЁ\r1\r2");
  EXPECT_EQ(storage.Item(1).GetName(), "Z" + longText.substr(1));
  EXPECT_EQ(storage.ItemText(2), "А\rБ\rВ\r5\r6");
  // Capitals 2, 4, 6 sort into reverse order, so each bank's texts, short, long or in either
  // encoding, must move along with its numbers.
  storage.Sort(1);
  EXPECT_EQ(storage.ItemText(0), "А\rБ\rВ\r5\r6");
  EXPECT_EQ(storage.Item(2).GetAddress(), "Улица 🏦");
}

// A bank added from another of the same register's banks: its texts are
// read from the store that the addition grows.
TEST(CompactStore, AddFromItsOwnBanks) {
  BanksStorage storage(0);
  storage.Add("вега", "центр", "частный", 1, 2);
  for (int i = 0; i < 20000; ++i) {
    // Item(i) is the bank added last, so the texts pass through every addition in turn, and damage
    // done in any one of them would show in the final bank.
    const BankView bank = storage.Item(i);
    storage.Add(bank.GetName(), bank.GetAddress(), bank.GetStatus(), i, i);
  }
  EXPECT_EQ(storage.ItemText(20000), "Вега\rЦентр\rЧастный\r19999\r19999");
}

// The same with the stored texts themselves, as Item(i).Texts() hands them
// out: views into the store that the addition grows, for both encodings.
// The store is grown past its first mappings on the way.
TEST(CompactStore, AddFromItsOwnStoredTexts) {
  BanksStorage storage(0);
  storage.AddCp1251("\xE2\xE5\xE3\xE0", "\xF6\xE5\xED\xF2\xF0", "\xF7\xE0\xF1\xF2", 1, 2);
  storage.Add("звезда", "север", "частный", 3, 4);
  constexpr int kAdds = 100000;
  for (int i = 0; i < kAdds; ++i) {
    const BankView bank = storage.Item(i % 2);
    const BankTexts::Stored& t = bank.Texts();
    // The stored bytes must go back through the call for their own encoding, or they would be read
    // as the wrong letters.
    if (t.Utf8) {
      storage.Add(t.Name, t.Address, t.Status, i, i);
    } else {
      storage.AddCp1251(t.Name, t.Address, t.Status, i, i);
    }
  }
  ASSERT_EQ(storage.Count(), kAdds + 2);
  for (int i = 0; i < kAdds + 2; ++i) {
    // Bank i + 2 is a copy of bank i % 2, so even positions hold the Windows-1251 texts and odd
    // ones the UTF-8 texts. Only this prefix is compared, as the numbers behind it differ from
    // bank to bank.
    const std::string expected = i % 2 == 0 ? "Вега\rЦентр\rЧаст" : "Звезда\rСевер\rЧастный";
    ASSERT_EQ(storage.ItemText(i).substr(0, expected.size()), expected) << "bank " << i;
  }
}

// Removals followed by additions leave the removed banks' texts unused;
// once they are most of the store it is rebuilt, and every bank must read
// as before, whatever happens next.
TEST(CompactStore, RemovedTextsGiveWayWithoutChangingAnyBank) {
  MessageRecorder messages;
  // Of 60000 banks these leave 30000, 12000 and just one live, so the unused share of the store
  // runs from half to nearly all.
  for (const int keepEvery : {2, 5, 1000000}) {
    SCOPED_TRACE(keepEvery);
    BanksStorage storage(0);
    std::vector<std::string> expected;
    for (int i = 0; i < 60000; ++i) {
      // The + 1 keeps bank 0 solvent; with plain i its capital would be 0 and it would be removed.
      const int capital = i % keepEvery == 0 ? i + 1 : 0;
      storage.Add("банк номер " + std::to_string(i), "улица", "частный", i % 7, capital);
    }
    storage.RemoveBankrupts(1);
    // Taken after the removal, because its exchanges change the order of the live banks.
    for (std::int32_t i = 0; i < storage.Count(); ++i) expected.push_back(storage.ItemText(i));
    storage.Add("новый", "адрес", "частный", 1, 1);
    expected.push_back("Новый\rАдрес\rЧастный\r1\r1");
    ASSERT_EQ(storage.Length(), storage.Count());
    for (std::int32_t i = 0; i < storage.Count(); ++i)
      ASSERT_EQ(storage.ItemText(i), expected[i]) << i;
    storage.Sort(0);
    storage.Add("ещё", "один", "частный", 2, 2);
    EXPECT_EQ(storage.ItemText(storage.Count() - 1), "Ещё\rОдин\rЧастный\r2\r2");
    EXPECT_EQ(storage.Count(), static_cast<std::int32_t>(expected.size()) + 1);
  }
}

}  // namespace compact

namespace large_sort {

// Sorts of registers large enough for every path of the linear sort: keys
// over the whole range, few distinct keys, keys differing only in their low
// bytes, and one group holding most banks. Each bank's percent is its
// first position, so the result can be checked against a plain stable sort.
TEST(LargeSort, MatchesAStableSortOfTheKeys) {
  std::mt19937 random(7);
  // All kinds draw from the one generator, so changing their order or number changes the keys of
  // those that follow.
  const std::vector<std::pair<const char*, std::function<std::int32_t()>>> kinds = {
      {"whole range", [&] { return static_cast<std::int32_t>(random()); }},
      {"few keys", [&] { return static_cast<std::int32_t>(random() % 3) - 1; }},
      {"low bytes", [&] { return static_cast<std::int32_t>(random() % 70000); }},
      {"one big group",
       [&] {
         // About nine keys in ten fall in 0 to 255 and so share their upper three bytes; the rest
         // spread over the whole range.
         return random() % 10 ? static_cast<std::int32_t>(random() % 256)
                              : static_cast<std::int32_t>(random());
       }},
  };
  constexpr std::int32_t kBanks = 200000;
  for (const auto& [name, next] : kinds) {
    SCOPED_TRACE(name);
    BanksStorage storage(0);
    std::vector<std::pair<std::int32_t, std::int32_t>> expected;  // capital, position
    for (std::int32_t i = 0; i < kBanks; ++i) {
      const std::int32_t capital = next();
      storage.AddCp1251("a", "b", "c", i, capital);
      expected.emplace_back(capital, i);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    storage.Sort(1);
    ASSERT_EQ(storage.Count(), kBanks);
    for (std::int32_t i = 0; i < kBanks; ++i) {
      ASSERT_EQ(storage.Item(i).GetCapital(), expected[i].first) << i;
      // Equal capitals must keep their first positions in rising order; the capital check alone
      // would miss a sort that is not stable.
      ASSERT_EQ(storage.Item(i).GetPercent(), expected[i].second) << i;
    }
  }
}

}  // namespace large_sort
