// A grid whose rows come from a row source reads and draws exactly as one
// whose rows were each given their text, through every change of its shape
// and every cell written over them.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GridRowStore.h"
#include "StringGrid.h"

namespace {

using namespace std::string_literals;

class TextRows : public grid::RowSource {
 public:
  explicit TextRows(std::vector<std::string> texts) : texts_(std::move(texts)) {}
  void AppendRowText(std::string& out, int index) const override { out += texts_.at(index); }
  const std::vector<std::string>& Texts() const { return texts_; }

 private:
  std::vector<std::string> texts_;
};

const std::vector<std::string> kBanks = {
    "1\rВега\rЦентр\rЧастный\r5\r100",
    "2\rАльфа\rул. Мира\nкорп. 2\rГос\r9\r0",  // a break spills to the right
    "3\r\r\r\r0\r0",                           // empty fields give blanks
    "4\rab\0cd\re"s,                           // a NUL ends the text
    "5\r1\r2\r3\r4\r5\r6\r7",                  // lines past the last column
    "6\rЗвезда\r\r\n\rx\r-7\r\n",
};
const std::vector<std::string> kOthers = {"1\rОмега\rА\rБ\r1\r2", "2\rСигма\rВ\rГ\r3\r4"};

struct Twins {
  StringGrid stored, sourced;
  Twins() {
    for (StringGrid* g : {&stored, &sourced}) {
      g->resize(521, 209);
      g->SetColCount(6);
      g->SetRowCount(2);
      g->SetFixedCols(0);
      g->SetDefaultRowHeight(20);
      for (int c = 0; c < 6; ++c) g->SetCells(c, 0, "h" + std::to_string(c));
      g->show();
    }
  }
  void Both(const std::function<void(StringGrid&)>& f) {
    f(stored);
    f(sourced);
  }
  // The rows given one text each to `stored`, by a source to `sourced`.
  void Show(int first, int count, const std::vector<std::string>& texts) {
    auto source = std::make_shared<TextRows>(texts);
    for (int i = 0; i < count; ++i) stored.SetRowText(first + i, texts[i]);
    sourced.SetRowSource(first, count, source);
  }
  std::vector<std::vector<std::string>> All(const StringGrid& g) const {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < g.RowCount(); ++r) {
      rows.emplace_back();
      for (int c = 0; c < g.ColCount() + 1; ++c) rows.back().push_back(g.Cells(c, r));
    }
    return rows;
  }
  void ExpectSame(const char* step) {
    EXPECT_EQ(sourced.RowCount(), stored.RowCount()) << step;
    EXPECT_EQ(sourced.FixedRows(), stored.FixedRows()) << step;
    EXPECT_EQ(All(sourced), All(stored)) << step;
    EXPECT_EQ(sourced.grab().toImage(), stored.grab().toImage()) << step;
  }
};

TEST(GridRowSource, ReadsAndDrawsAsRowsGivenTheirTexts) {
  Twins t;
  const int n = static_cast<int>(kBanks.size());
  t.Both([&](StringGrid& g) { g.SetRowCount(n + 1); });
  t.Show(1, n, kBanks);
  t.ExpectSame("all rows shown");

  t.Both([](StringGrid& g) { g.SetCells(2, 3, "written"); });
  t.Both([](StringGrid& g) { g.SetRowText(2, "x\ry"); });
  t.Both([](StringGrid& g) { g.SetCells(5, 4, ""); });
  t.ExpectSame("cells and rows written over the source");

  t.Both([](StringGrid& g) { g.SetCurrentCell(1, 5); });
  t.ExpectSame("current cell drawn on a source row");

  t.Both([](StringGrid& g) { g.SetRowCount(3); });
  t.Both([](StringGrid& g) { g.SetRowCount(7); });
  t.ExpectSame("rows cut off and grown again are empty");

  t.Both([n](StringGrid& g) { g.SetRowCount(n + 1); });
  t.Show(1, n, kBanks);
  t.Both([](StringGrid& g) { g.SetColCount(3); });
  t.Both([](StringGrid& g) { g.SetColCount(6); });
  t.ExpectSame("columns cut off and grown again are empty");

  t.Both([](StringGrid& g) { g.SetRowCount(1); });
  t.Both([](StringGrid& g) { g.SetRowCount(4); });
  t.Show(1, 2, kOthers);
  t.ExpectSame("the header row no longer fixed, a new source below it");

  // One row written over a source of one row, as "Наибольший процент" does.
  t.Both([](StringGrid& g) { g.SetRowCount(2); });
  t.Both([](StringGrid& g) { g.SetRowText(1, "1\rОмега\rА\rБ\r1\r2"); });
  t.ExpectSame("one row written");

  // A source over part of the rows, then one ending: the rows keep their texts.
  t.Both([n](StringGrid& g) { g.SetRowCount(n + 1); });
  t.Show(1, n, kBanks);
  t.Show(2, 2, kOthers);
  t.ExpectSame("a second source over part of the first");
  t.sourced.SetRowSource(0, 0, nullptr);
  t.ExpectSame("source ended");
}

TEST(GridRowSource, RowsPastTheRowCountAreLeftOut) {
  Twins t;
  t.Both([](StringGrid& g) { g.SetRowCount(3); });
  t.Show(1, 2, kBanks);
  t.sourced.SetRowSource(1, static_cast<int>(kBanks.size()), std::make_shared<TextRows>(kBanks));
  t.ExpectSame("source longer than the grid");
  t.Both([](StringGrid& g) { g.SetRowCount(8); });
  t.ExpectSame("grown after a source that was cut");
}

}  // namespace
