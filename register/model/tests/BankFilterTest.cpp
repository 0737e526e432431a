// The filter's boxes as typed, and the banks each filter lets through: every
// form of a box, digit groups, letters in any case in both encodings the
// register keeps, and the same places on one core, two and all.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "BankFilter.h"
#include "FilterMatch.h"
#include "Storage.h"
#include "TaskCrew.h"

namespace {

using Op = FilterCondition::Op;

// One row of the table: a box's input and the reading expected of it. With `refusal` set, `what`,
// `text`, `low` and `high` are fillers that the loop skips. The bounds are long long because one
// expected `low`, 2147483648, does not fit in 32 bits.
struct BoxCase {
  int field;
  const char* box;
  Op what;
  const char* text;
  long long low, high;
  const char* refusal;  // null: read
};

TEST(FilterBox, EachFormReadsOrSaysWhy) {
  // A comparison is expected as a closed range, with the 32-bit limit on its open side: ">150"
  // reads as 151..kMax and "<150" as kMin..149. ">2147483647" is still read, not refused, and
  // gives 2147483648..kMax, a range that holds no 32-bit number.
  constexpr long long kMin = INT_MIN, kMax = INT_MAX;
  const BoxCase cases[] = {
      {0, "кредит", Op::Contains, "кредит", 0, 0, nullptr},
      {1, "=Мира, 1", Op::Equal, "Мира, 1", 0, 0, nullptr},
      {2, "<>частный", Op::NotEqual, "частный", 0, 0, nullptr},
      {2, "=", Op::Equal, "", 0, 0, nullptr},
      {2, " ", Op::Contains, " ", 0, 0, nullptr},
      {3, "150", Op::Range, "", 150, 150, nullptr},
      {3, "=150", Op::Range, "", 150, 150, nullptr},
      {3, "<>150", Op::NotRange, "", 150, 150, nullptr},
      {4, ">150", Op::Range, "", 151, kMax, nullptr},
      {4, ">=150", Op::Range, "", 150, kMax, nullptr},
      {4, "<150", Op::Range, "", kMin, 149, nullptr},
      {4, "<=150", Op::Range, "", kMin, 150, nullptr},
      {4, "100..200", Op::Range, "", 100, 200, nullptr},
      {4, "-200..-100", Op::Range, "", -200, -100, nullptr},
      {4, " > 1 500 000 ", Op::Range, "", 1500001, kMax, nullptr},
      {4, "1\u00A0500\u202F000", Op::Range, "", 1500000, 1500000, nullptr},
      {4, "$FF", Op::Range, "", 255, 255, nullptr},
      {4, ">2147483647", Op::Range, "", 2147483648LL, kMax, nullptr},
      {4, ">абв", Op::Range, "", 0, 0, "«>абв» — нужно число после «>»"},
      {4, ">", Op::Range, "", 0, 0, "«>» — нужно число после «>»"},
      {3, "абв", Op::Range, "", 0, 0, "«абв» — нужно число"},
      {3, "7,5", Op::Range, "", 0, 0, "«7,5» — нужно число"},
      {4, "1 50 000", Op::Range, "", 0, 0, "«1 50 000» — нужно число"},
      {4, "..5", Op::Range, "", 0, 0, "«..5» — нужно число перед «..»"},
      {4, "5..", Op::Range, "", 0, 0, "«5..» — нужно число после «..»"},
      {4, "9..5", Op::Range, "", 0, 0, "«9..5» — начало больше конца"},
      {4, "3000000000", Op::Range, "", 0, 0,
       "«3000000000» — нужно число от -2147483648 до 2147483647"},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.box);
    const FilterBoxReading reading = ReadFilterBox(c.field, c.box);
    if (c.refusal) {
      EXPECT_EQ(reading.Refusal, c.refusal);
      EXPECT_FALSE(reading.Condition);
      continue;
    }
    EXPECT_EQ(reading.Refusal, "");
    // ASSERT, not EXPECT, since the lines below dereference Condition. A failure here ends the
    // whole test, so later rows are not tried.
    ASSERT_TRUE(reading.Condition);
    EXPECT_EQ(reading.Condition->What, c.what);
    EXPECT_EQ(reading.Condition->Text, c.text);
    // Fields 0 to 2 are text, so their zero bounds in the table are only fillers and go unchecked.
    if (c.field >= 3) {
      EXPECT_EQ(reading.Condition->Low, c.low);
      EXPECT_EQ(reading.Condition->High, c.high);
    }
  }
  // Empty boxes, and number boxes of blanks, set no condition.
  EXPECT_FALSE(ReadFilterBox(0, "").Condition);
  // Blanks count differently by field: the table above expects " " in text field 2 to be a
  // condition that looks for a blank.
  EXPECT_FALSE(ReadFilterBox(4, "   ").Condition);
}

TEST(FilterBox, ARefusedBoxLeavesTheFilterAsItWas) {
  BankFilter filter;
  ASSERT_TRUE(filter.SetBoxes({"а", "", "", "", ">5"}));
  // Starts at a value that is no field, so the 3 expected below must have been written by the
  // call.
  int field = -1;
  std::string why;
  // Box 0 holds a readable new text and only box 3 is bad. The old "а" must survive all the same:
  // boxes are taken all together or not at all.
  EXPECT_FALSE(filter.SetBoxes({"б", "", "", "x", ""}, &field, &why));
  EXPECT_EQ(field, 3);
  EXPECT_EQ(why, "«x» — нужно число");
  EXPECT_EQ(filter.Boxes()[0], "а");
  EXPECT_TRUE(filter.Condition(4));
  EXPECT_FALSE(filter.Condition(3));
  EXPECT_TRUE(filter.SetBoxes({}));
  EXPECT_TRUE(filter.Empty());
}

// The order of adding fixes places 0 to 5, which the expected lists below name, so a new bank
// belongs at the end. Capitals include 0, a negative and both 32-bit limits, to try the edges of
// the ranges.
BanksStorage Banks() {
  BanksStorage storage(0);
  storage.Add("Кредит-Банк", "ул. Мира, 1", "частный", 5, 100);
  storage.Add("ёлка", "пр. Ленина", "ЗАО", 9, 0);
  storage.Add("елка", "наб. Невы", "зао", 7, -300);
  // From a bank file: Windows-1251, capitalised as typed there.
  storage.AddCp1251("\xC0\xEB\xFC\xF4\xE0\xCA\xF0\xE5\xE4\xE8\xF2", "\xCC\xE8\xF0\xE0, 1",
                    "\xF7\xE0\xF1\xF2\xED\xFB\xE9", 30, 1500000);  // АльфаКредит, Мира, 1, частный
  storage.AddCp1251("\xA8\xEB\xEA\xE0", "x", "\xE7\xE0\xEE", 1, 2147483647);  // Ёлка, зао
  storage.Add("Omega Credit", "Mira", "ooo", 0, INT_MIN);
  return storage;
}

std::vector<std::int32_t> Places(const PlaceList& places) {
  return std::vector<std::int32_t>(places.data(), places.data() + places.size());
}

std::vector<std::int32_t> Matching(const BanksStorage& storage,
                                   const std::array<std::string, 5>& boxes) {
  BankFilter filter;
  // EXPECT, because an ASSERT returns without a value and so cannot be used in a function that
  // returns one.
  EXPECT_TRUE(filter.SetBoxes(boxes));
  const std::vector<std::int32_t> places = Places(MatchingPlaces(storage, filter));
  // One bank at a time says the same.
  std::vector<std::int32_t> one;
  for (std::int32_t i = 0; i < storage.Count(); ++i)
    if (BankMatches(storage, filter, i)) one.push_back(i);
  EXPECT_EQ(places, one);
  return places;
}

TEST(FilterMatch, EachConditionInAnyCaseAndEitherEncoding) {
  const BanksStorage storage = Banks();
  using P = std::vector<std::int32_t>;
  struct Case {
    std::array<std::string, 5> boxes;
    P places;
  };
  // Boxes left out of a row are empty strings and set no condition; those set must all hold. For
  // "=зао", "<>9", ">-1000" the status leaves places 1, 2 and 4, the percent 9 drops place 1, and
  // capitals -300 and 2147483647 both pass, leaving 2 and 4.
  const Case cases[] = {
      {{"КРЕДИТ"}, P{0, 3}},
      {{"кредит"}, P{0, 3}},
      {{"credit"}, P{5}},
      {{"ЁЛ"}, P{1, 4}},  // Ё and ё one letter; е another
      {{"ел"}, P{2}},
      {{"=ЁЛКА"}, P{1, 4}},
      {{"=ёлк"}, P{}},
      {{"<>ёлка"}, P{0, 2, 3, 5}},
      {{"", "=ул. мира, 1"}, P{0}},
      {{"", "мира"}, P{0, 3}},
      {{"", "", "=зао"}, P{1, 2, 4}},
      {{"", "", "<>ЧАСТНЫЙ"}, P{1, 2, 4, 5}},
      {{"", "", "", "", ">100"}, P{3, 4}},
      {{"", "", "", "", "<0"}, P{2, 5}},
      {{"", "", "", "", "<=-2147483648"}, P{5}},
      {{"", "", "", "", ">=2 147 483 647"}, P{4}},
      {{"", "", "", "5..9"}, P{0, 1, 2}},
      {{"", "", "", "<>9"}, P{0, 2, 3, 4, 5}},
      {{"", "", "=зао", "<>9", ">-1000"}, P{2, 4}},
      {{"ё", "", "зао", "", "0"}, P{1}},
      {{"", "", "", "", "=12345"}, P{}},
      {{"€"}, P{}},  // a character Windows-1251 lacks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boxes[0] + "|" + c.boxes[1] + "|" + c.boxes[2] + "|" + c.boxes[3] + "|" +
                 c.boxes[4]);
    EXPECT_EQ(Matching(storage, c.boxes), c.places);
  }
}

// Lower case of the letters the filter folds, for a plain reference.
std::u32string Folded(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    // Decodes one-byte and two-byte characters only, which covers the texts used here. A longer
    // character in the test data would need another branch.
    const auto b = static_cast<unsigned char>(utf8[i]);
    char32_t c;
    if (b < 0x80) {
      c = b;
      i += 1;
    } else {
      // Five bits of the lead byte and six of the next: Ё, bytes D0 81, gives 0x401, which the
      // last step below turns into 0x451, ё.
      c = ((b & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
      i += 2;
    }
    // The three steps can run one after another because no result falls into a later step's range:
    // 0x410 becomes 0x430, above 0x40F.
    if (c >= 'A' && c <= 'Z') c += 32;
    if (c >= 0x410 && c <= 0x42F) c += 32;
    if (c >= 0x400 && c <= 0x40F) c += 80;
    out += c;
  }
  return out;
}

// Many banks, texts after a shuffle lying anywhere: the places are those a
// plain test of each bank gives, on any number of cores.
TEST(FilterMatch, SamePlacesOnOneTwoAndAllCores) {
  const char* const names[] = {"Альфа", "ОКА", "сокол", "Рокот", "Ёжик", "ёлка", "Заокский"};
  const char* const statuses[] = {"частный", "ЧАСТНЫЙ", "государственный", "зао"};
  BanksStorage storage(0);
  // The fixed seed repeats the same numbers on every run. Which argument of Add gets which number
  // is up to the compiler, so the expected places are worked out from the stored banks, not
  // written down.
  std::mt19937 random(7);
  for (int i = 0; i < 300000; ++i)
    storage.Add(std::string(names[random() % 7]) + " " + std::to_string(i % 97), "ул. 1",
                statuses[random() % 4], static_cast<std::int32_t>(random() % 31),
                static_cast<std::int32_t>(random()));
  // Must come before the expected places are gathered, as these are positions in the sorted
  // register.
  storage.Sort(0);
  BankFilter filter;
  ASSERT_TRUE(filter.SetBoxes({"ок", "", "=Частный", "<>3", ">0"}));
  std::vector<std::int32_t> expected;
  for (std::int32_t i = 0; i < storage.Count(); ++i) {
    const BankView bank = storage.Item(i);
    if (Folded(bank.GetName()).find(Folded("ок")) != std::u32string::npos &&
        Folded(bank.GetStatus()) == Folded("частный") && bank.GetPercent() != 3 &&
        bank.GetCapital() > 0)
      expected.push_back(i);
  }
  // Guards against a test that passes on next to nothing: four of the seven names contain "ок" and
  // two of the four statuses match, so tens of thousands of banks should remain.
  ASSERT_GT(expected.size(), 1000u);
  for (const unsigned cores : {1u, 2u, TaskCrew::CoreCount()}) {
    // Needs a name: an unnamed temporary would be destroyed before the search on the next line
    // runs.
    TaskCrew::CoresSetTo set(cores);
    EXPECT_EQ(Places(MatchingPlaces(storage, filter)), expected) << cores << " cores";
  }
}

}  // namespace
