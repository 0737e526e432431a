// A filtered view after each kind of change, and after a random run of
// filters, changes, removals, sorts, undos and redos, checked step by step
// against a plain list of banks.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "BankFilter.h"
#include "History.h"
#include "MessageRecorder.h"
#include "RegisterSteps.h"
#include "RegisterView.h"
#include "Storage.h"

namespace {

// The texts of the banks a view shows, in its rows' order.
std::vector<std::string> Shown(const BanksStorage& storage, const RegisterView& view) {
  std::vector<std::string> texts;
  for (std::int32_t row = 0; row < view.Banks(); ++row) {
    const std::int32_t place = *view.BankAt(row);
    // RowOf must lead each shown bank back to its own row, so every comparison made through Shown
    // checks both lookups.
    EXPECT_EQ(view.RowOf(place), row);
    texts.push_back(storage.ItemText(place));
  }
  return texts;
}

BankFilter FilterOf(const std::array<std::string, 5>& boxes) {
  BankFilter filter;
  EXPECT_TRUE(filter.SetBoxes(boxes));
  return filter;
}

class FilteredView : public ::testing::Test {
 protected:
  void SetUp() override {
    storage_.KeepTexts();
    const char* const statuses[] = {"зао", "ооо", "зао", "пао", "зао", "ооо"};
    // Percent equals i, so a descending sort by it reverses the six banks. Capital runs 0, 4, 8,
    // 1, 5, 9, which leaves "Банк 0" as the only bankrupt.
    for (int i = 0; i < 6; ++i)
      storage_.Add("Банк " + std::to_string(i), "ул. " + std::to_string(i), statuses[i], i,
                   (i * 37) % 11);
    history_.SetListener([this](const RegisterChange& change) { view_.Apply(change); });
    view_.ShowFiltered(FilterOf({"", "", "=ЗАО"}));
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (std::int32_t row = 0; row < view_.Banks(); ++row)
      names.push_back(storage_.Item(*view_.BankAt(row)).GetName());
    return names;
  }
  using N = std::vector<std::string>;

  MessageRecorder messages_;
  BanksStorage storage_{0};
  // The view keeps a pointer to storage_, so storage_ is declared first and outlives it. Moving
  // other banks into storage_ leaves that pointer good.
  RegisterView view_{&storage_};
  History history_;
};

TEST_F(FilteredView, KeepsAChangedBankAndLosesRemovedOnes) {
  EXPECT_EQ(view_.Shown(), RegisterView::Kind::Filtered);
  EXPECT_FALSE(view_.InOrder());
  EXPECT_EQ(Names(), (N{"Банк 0", "Банк 2", "Банк 4"}));
  EXPECT_EQ(view_.Live(), 6);
  EXPECT_EQ(view_.RowOf(1), std::nullopt);
  // A changed bank stays, matching or not; an undo filters again.
  ASSERT_TRUE(history_.Do(ChangeBankStep(storage_, 2, "Другой", "ул.", "ооо", 1, 1)));
  EXPECT_EQ(Names(), (N{"Банк 0", "Другой", "Банк 4"}));
  history_.Undo();
  EXPECT_EQ(Names(), (N{"Банк 0", "Банк 2", "Банк 4"}));
  history_.Redo();
  // The redo filters again, and "Другой" is ооо, so the bank that stayed after the command drops
  // out here.
  EXPECT_EQ(Names(), (N{"Банк 0", "Банк 4"}));
  history_.Undo();
  // Removed banks leave; the places behind them move up.
  ASSERT_TRUE(history_.Do(RemoveBanksStep(storage_, {1, 2})));
  EXPECT_EQ(Names(), (N{"Банк 0", "Банк 4"}));
  // With places 1 and 2 gone, "Банк 4" moves from place 4 to place 2, and from row 2 to row 1.
  EXPECT_EQ(view_.BankAt(1), 2);
  history_.Undo();
  EXPECT_EQ(Names(), (N{"Банк 0", "Банк 2", "Банк 4"}));
  EXPECT_EQ(view_.BankAt(2), 4);
  // A reorder filters again in the new order.
  ASSERT_TRUE(history_.Do(
      ReorderStep(storage_, "x", storage_.NumberOrder(BanksStorage::Number::Percent, true))));
  // Percent descending gives the order 5, 4, 3, 2, 1, 0, and the зао banks among them are 4, 2, 0.
  EXPECT_EQ(Names(), (N{"Банк 4", "Банк 2", "Банк 0"}));
  history_.Undo();
  EXPECT_EQ(Names(), (N{"Банк 0", "Банк 2", "Банк 4"}));
}

TEST_F(FilteredView, AddedBanksALoadAndTheBankruptsEndTheFilter) {
  ASSERT_TRUE(history_.Do(AddBankStep(storage_, "Новый", "ул.", "зао", 1, 1)));
  EXPECT_EQ(view_.Shown(), RegisterView::Kind::All);
  EXPECT_TRUE(view_.Filter().Empty());
  EXPECT_EQ(view_.Banks(), 7);

  view_.ShowFiltered(FilterOf({"", "", "=ЗАО"}));
  ASSERT_TRUE(history_.Do(RemoveBankruptsStep(storage_)));
  EXPECT_EQ(view_.Shown(), RegisterView::Kind::All);

  view_.ShowFiltered(FilterOf({"", "", "=пао"}));
  BanksStorage other(0);
  other.Add("а", "б", "в", 1, 1);
  BanksStorage before = std::move(storage_);
  storage_ = std::move(other);
  // Push takes a step whose work is already done: storage_ holds the new bank, and the step gets
  // the former ones for its undo. The view is still told, which ends the filter.
  history_.Push(LoadStep(storage_, std::move(before)));
  EXPECT_EQ(view_.Shown(), RegisterView::Kind::All);
  EXPECT_EQ(view_.Banks(), 1);
  // An undo of it filters what it brings back, were a filter to hold.
  view_.ShowFiltered(FilterOf({"а"}));
  history_.Undo();
  EXPECT_EQ(view_.Shown(), RegisterView::Kind::Filtered);
  // The bankrupt "Банк 0" is gone, and "Новый" has no "а".
  EXPECT_EQ(Names(), (N{"Банк 1", "Банк 2", "Банк 3", "Банк 4", "Банк 5"}));
}

TEST_F(FilteredView, NoMatchIsAFilterOfNoRows) {
  view_.ShowFiltered(FilterOf({"нет такого"}));
  EXPECT_EQ(view_.Shown(), RegisterView::Kind::Filtered);
  EXPECT_EQ(view_.Rows(), 0);
  EXPECT_EQ(view_.BankAt(0), std::nullopt);
  // An empty filter is every bank.
  view_.ShowFiltered(BankFilter());
  EXPECT_EQ(view_.Shown(), RegisterView::Kind::All);
  EXPECT_EQ(view_.Rows(), 6);
}

// The plain model: the banks as texts, the shown ones as indexes into them.
struct PlainBank {
  std::string Name, Status;
  std::int32_t Percent, Capital;
  std::string Text() const {
    // The storage capitalises each text, so "ул." reads back as "Ул."; the model's names and
    // statuses start with a capital already.
    return Name + "\rУл.\r" + Status + "\r" + std::to_string(Percent) + "\r" +
           std::to_string(Capital);
  }
};

// An empty status lets every bank through. The bound is strict, so an above of -1 passes every
// capital from 0 up.
bool PlainMatch(const PlainBank& bank, const std::string& status, std::int32_t above) {
  return (status.empty() || bank.Status == status) && bank.Capital > above;
}

TEST(FilteredViewRandom, FollowsAPlainModelStepByStep) {
  MessageRecorder messages;
  std::mt19937 random(11);
  const char* const statuses[] = {"Зао", "Ооо", "Пао"};
  BanksStorage storage(0);
  storage.KeepTexts();
  std::vector<PlainBank> plain;
  for (int i = 0; i < 40; ++i) {
    PlainBank bank{"Б" + std::to_string(i), statuses[random() % 3],
                   static_cast<std::int32_t>(random() % 10),
                   static_cast<std::int32_t>(random() % 100)};
    storage.Add(bank.Name, "ул.", bank.Status, bank.Percent, bank.Capital);
    plain.push_back(bank);
  }
  RegisterView view(&storage);
  History history;
  history.SetListener([&](const RegisterChange& change) { view.Apply(change); });
  // What the model shows, and its history as whole registers.
  std::vector<std::size_t> shown;
  std::string status;
  std::int32_t above = -1;
  bool filtered = false;
  // Each entry is the whole register on the other side of one step. The filter is not kept in it:
  // an undo or redo filters with whatever is set at that moment.
  std::vector<std::vector<PlainBank>> undo, redo;
  const auto refilter = [&] {
    shown.clear();
    for (std::size_t i = 0; i < plain.size(); ++i)
      if (!filtered || PlainMatch(plain[i], status, above)) shown.push_back(i);
  };
  // Must run before plain is altered, as it saves the state an undo returns to. A new command also
  // drops what could be redone.
  const auto keep = [&] {
    undo.push_back(plain);
    redo.clear();
  };
  refilter();
  for (int step = 0; step < 400; ++step) {
    // A choice whose condition fails falls past every branch and changes nothing, yet the
    // comparison at the end still runs.
    const int what = static_cast<int>(random() % 7);
    if (what == 0) {
      // A new filter.
      status = random() % 3 == 0 ? "" : statuses[random() % 3];
      above = static_cast<std::int32_t>(random() % 100) - 1;
      filtered = true;
      view.ShowFiltered(
          FilterOf({"", "", status.empty() ? "" : "=" + status, "", ">" + std::to_string(above)}));
      refilter();
      // The view decides whether the filter counts as empty. The rows were picked just before with
      // filtered set, so the filter's own terms chose them.
      filtered = !view.Filter().Empty();
    } else if (what == 1 && !shown.empty()) {
      // A shown bank changed: it stays shown.
      const std::size_t row = random() % shown.size();
      PlainBank& bank = plain[shown[row]];
      // Saved before the edit, because bank refers into plain. No refilter follows, so the bank
      // keeps its row even if it no longer matches.
      undo.push_back(plain);
      redo.clear();
      bank.Capital = static_cast<std::int32_t>(random() % 100);
      bank.Status = statuses[random() % 3];
      ASSERT_TRUE(
          history.Do(ChangeBankStep(storage, static_cast<std::int32_t>(shown[row]), bank.Name,
                                    "ул.", bank.Status, bank.Percent, bank.Capital)));
    } else if (what == 2 && !shown.empty()) {
      // Some shown banks removed.
      std::vector<std::int32_t> places;
      std::vector<std::size_t> rows;
      for (std::size_t row = 0; row < shown.size(); ++row)
        if (random() % 4 == 0) rows.push_back(row);
      // Leaves before keep(), or the model would hold a saved state with no step in the history to
      // match it.
      if (rows.empty()) continue;
      keep();
      for (std::size_t row : rows) places.push_back(static_cast<std::int32_t>(shown[row]));
      ASSERT_TRUE(history.Do(RemoveBanksStep(storage, places)));
      // Goes from the last row to the first, so the erasures leave the smaller indexes still to be
      // used pointing at the same banks.
      for (std::size_t k = rows.size(); k-- > 0;) {
        plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(shown[rows[k]]));
        shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(rows[k]));
      }
      // Each bank left moves down by the number of removed places below it: with 1 and 4 removed,
      // place 5 becomes 5 - 2 = 3. A refilter here would wrongly drop changed banks that stay
      // shown without matching.
      for (std::size_t& i : shown)
        i -= static_cast<std::size_t>(std::count_if(
            places.begin(), places.end(), [&](auto p) { return static_cast<std::size_t>(p) < i; }));
    } else if (what == 3 && plain.size() > 1) {
      // A column sort: the filter applied again in the new order.
      keep();
      ASSERT_TRUE(history.Do(
          ReorderStep(storage, "x", storage.NumberOrder(BanksStorage::Number::Capital, false))));
      // Capitals repeat often among 40 banks, so equal ones must keep their former order for the
      // model to agree with the storage.
      std::stable_sort(plain.begin(), plain.end(), [](const PlainBank& a, const PlainBank& b) {
        return a.Capital < b.Capital;
      });
      refilter();
    } else if (what == 4 && history.CanUndo()) {
      history.Undo();
      // The present state goes to redo before the saved one replaces it.
      redo.push_back(plain);
      plain = undo.back();
      undo.pop_back();
      refilter();
    } else if (what == 5 && history.CanRedo()) {
      history.Redo();
      // Pushed directly and not through keep(), which would clear the redo states still needed.
      undo.push_back(plain);
      plain = redo.back();
      redo.pop_back();
      refilter();
    } else if (what == 6 && random() % 4 == 0) {
      view.ShowAll();
      // The old status and above stay set, but refilter ignores them while filtered is false.
      filtered = false;
      refilter();
    }
    std::vector<std::string> expected;
    for (std::size_t i : shown) expected.push_back(plain[i].Text());
    ASSERT_EQ(Shown(storage, view), expected) << "step " << step;
    ASSERT_EQ(view.Shown() == RegisterView::Kind::Filtered, filtered) << "step " << step;
  }
}

}  // namespace
