// Finding cells by the text they show: case, whole cells, one field, both
// directions, going on from the other end, texts kept in either encoding.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "BankSearch.h"
#include "Storage.h"
#include "TaskCrew.h"
#include "Text.h"

namespace {

// One search and its expected outcome. The values of `search` are, in order, the text, whole cell,
// with case, and the one column to look in. A cell is a bank's position and a column, 0 to 4 for
// name, address, status, percent and capital, -1 for the № column. The search begins beside `from`
// and comes to `from` itself last, which then counts as wrapped.
struct Case {
  const char* name;
  CellSearch search;
  BankCell from;
  bool down;
  std::optional<BankCell> hit;
  bool wrapped;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class FindCellTest : public testing::TestWithParam<Case> {};

// Banks 0 and 2 typed in (UTF-8), 1 and 3 as a bank file keeps them.
BanksStorage Banks() {
  // The same words recur in both encodings, "Волга" and "ОАО" in banks 0 and 3, so a search has to
  // pass from one encoding to the other. 12 stands in a percent, an address and a capital, which
  // tells the columns apart. Changing a text here can move the hits expected below.
  BanksStorage storage(0);
  storage.Add("Волга-кредит", "Тверская, 5", "ОАО", 12, 1500);
  storage.AddCp1251(EncodeCp1251("Ёлка банк"), EncodeCp1251("Садовая, 12"), EncodeCp1251("зао"), 7,
                    -15);
  storage.Add("Альфа", "Мира, 1", "ООО", 150, 0);
  storage.AddCp1251(EncodeCp1251("ВОЛГА"), EncodeCp1251("Речная"), EncodeCp1251("ОАО"), 5, 12);
  return storage;
}

TEST_P(FindCellTest, FindsTheCellShown) {
  const Case& c = GetParam();
  const BanksStorage storage = Banks();
  const CellFound found = FindCell(storage, storage.Count(), c.search, c.from, c.down);
  EXPECT_EQ(found.Hit, c.hit);
  EXPECT_EQ(found.Wrapped, c.wrapped);
}

// Numbers are searched as the text shown: "15" is found within 1500, but as a whole cell nowhere,
// since 1500, -15 and 150 only contain it. Going up from column -1 of bank 3 leaves out that
// bank's own ОАО and ends at bank 0. The Latin "ooo" must not match the Cyrillic ООО of bank 2,
// however alike they look.
const Case kCases[] = {
    {"any case, Cyrillic", {"волга"}, {0, 0}, true, BankCell{3, 0}, false},
    {"with case", {"волга", false, true}, {0, 0}, true, std::nullopt, false},
    {"with case, capitals", {"ВОЛГА", false, true}, {0, 0}, true, BankCell{3, 0}, false},
    {"going on from the start", {"волга"}, {3, 0}, true, BankCell{0, 0}, true},
    {"the start cell last", {"альфа"}, {2, 0}, true, BankCell{2, 0}, true},
    {"up", {"ОАО"}, {3, 2}, false, BankCell{0, 2}, false},
    {"up from the № column", {"ОАО"}, {3, -1}, false, BankCell{0, 2}, false},
    {"up, going on from the end", {"оао"}, {0, 2}, false, BankCell{3, 2}, true},
    {"Ё with ё", {"ёЛКА"}, {0, 0}, true, BankCell{1, 0}, false},
    {"whole cell", {"волга", true}, {0, 4}, true, BankCell{3, 0}, false},
    {"whole cell, typed", {"оао", true}, {3, 2}, true, BankCell{0, 2}, true},
    {"numbers as shown", {"-15"}, {0, 0}, true, BankCell{1, 4}, false},
    {"a number within", {"15"}, {0, 0}, true, BankCell{0, 4}, false},
    {"whole number", {"15", true}, {0, 0}, true, std::nullopt, false},
    {"one column", {"12", false, false, 4}, {0, 0}, true, BankCell{3, 4}, false},
    {"one column of text", {"12", false, false, 1}, {0, 1}, true, BankCell{1, 1}, false},
    {"text after the current cell in its row", {"тверская"}, {0, 0}, true, BankCell{0, 1}, false},
    {"no hit", {"Нева"}, {1, 2}, true, std::nullopt, false},
    {"Latin case", {"ooo"}, {0, 0}, true, std::nullopt, false},
};

INSTANTIATE_TEST_SUITE_P(Cells, FindCellTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           // GoogleTest takes only letters, digits and underscores in a name and
                           // wants each name once. Bytes of Cyrillic letters become underscores
                           // too, so "Ё with ё" turns into "___with___", and the index behind it
                           // keeps such names distinct.
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name + "_" + std::to_string(info.index);
                         });

}  // namespace

namespace {

// Far from the start the search first scans all the texts at once: a hit
// there is still found in any case and either encoding, and no hit is sure.
TEST(FindCellFar, FoundPastTheFirstBanksInAnyCaseAndEncoding) {
  BanksStorage storage(0);
  for (int i = 0; i < 70000; ++i) storage.Add("банк", "центр", "частный", 1, 2);
  storage.AddCp1251(EncodeCp1251("ВОЛГА-ёж"), EncodeCp1251("x"), EncodeCp1251("y"), 1, 2);
  storage.Add("Рябина Ёлка", "x", "y", 3, 4);
  struct Far {
    CellSearch search;
    std::optional<BankCell> hit;
  };
  // The with-case searches for "волга" and "ёлка" must find nothing although the same words are
  // there in capitals, so finding the letters in any case is not enough for a hit. "щука" is in no
  // bank at all. The two banks with hits lie behind 70000 equal ones, the first kept in
  // Windows-1251 and the second in UTF-8.
  const Far cases[] = {
      {{"волга-ЁЖ"}, BankCell{70000, 0}},
      {{"ВОЛГА", false, true}, BankCell{70000, 0}},
      {{"волга", false, true}, std::nullopt},
      {{"рЯБИНА ёлка", true}, BankCell{70001, 0}},
      {{"Ёлка", false, true}, BankCell{70001, 0}},
      {{"ёлка", false, true}, std::nullopt},
      {{"щука"}, std::nullopt},
  };
  for (const Far& c : cases) {
    SCOPED_TRACE(c.search.Text);
    EXPECT_EQ(FindCell(storage, storage.Count(), c.search, {0, 0}, true).Hit, c.hit);
  }
}

// Far hits in several blocks of banks, both ways and past the end: the first
// in the search's order is found, on one core, two or all of them.
TEST(FindCellFar, SameHitWhateverTheCores) {
  BanksStorage storage(0);
  for (int i = 0; i < 300000; ++i) {
    const bool hit = i == 100000 || i == 100001 || i == 250000 || i == 40000;
    storage.Add(hit ? "банк Ока" : "банк", "центр", "частный", i % 7, i);
  }
  struct Far {
    BankCell from;
    bool down;
    BankCell hit;
    bool wrapped;
  };
  const Far cases[] = {
      {{50000, 4}, true, {100000, 0}, false}, {{100000, 0}, true, {100001, 0}, false},
      {{260000, 0}, true, {40000, 0}, true},  {{240000, 0}, false, {100001, 0}, false},
      {{30000, 0}, false, {250000, 0}, true},
  };
  for (const unsigned cores : {1u, 2u, TaskCrew::CoreCount()}) {
    const TaskCrew::CoresSetTo set(cores);
    for (const Far& c : cases) {
      SCOPED_TRACE(std::to_string(cores) + " cores, from " + std::to_string(c.from.Bank));
      const CellFound found = FindCell(storage, storage.Count(), {"ОКА"}, c.from, c.down);
      EXPECT_EQ(found.Hit, c.hit);
      EXPECT_EQ(found.Wrapped, c.wrapped);
    }
    // A number found bank by bank, with no scan of the texts to skip it.
    EXPECT_EQ(FindCell(storage, storage.Count(), {"299999"}, {0, 0}, true).Hit,
              (BankCell{299999, 4}));
    EXPECT_FALSE(FindCell(storage, storage.Count(), {"щука"}, {0, 0}, true).Hit);
  }
}

}  // namespace
