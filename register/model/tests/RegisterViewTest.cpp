// The view's rows and banks, for each kind of view and after each kind of
// change, as the history tells the changes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "History.h"
#include "MessageRecorder.h"
#include "RegisterSteps.h"
#include "RegisterView.h"
#include "Storage.h"

namespace {

BanksStorage Three() {
  BanksStorage storage(0);
  storage.Add("a", "b", "c", 5, 100);
  storage.Add("d", "e", "f", 9, 0);
  storage.Add("g", "h", "i", 7, 300);
  return storage;
}

// Every data row's bank, and every place's row.
std::vector<std::optional<std::int32_t>> Banks(const RegisterView& view, int rows) {
  std::vector<std::optional<std::int32_t>> banks;
  for (int row = -1; row <= rows; ++row) banks.push_back(view.BankAt(row));
  return banks;
}
std::vector<std::optional<std::int32_t>> Rows(const RegisterView& view, int places) {
  std::vector<std::optional<std::int32_t>> rows;
  for (int place = -1; place <= places; ++place) rows.push_back(view.RowOf(place));
  return rows;
}

const std::nullopt_t none = std::nullopt;

TEST(RegisterView, RowsAndBanksOfEachKind) {
  BanksStorage storage = Three();
  RegisterView view(&storage);
  EXPECT_EQ(view.Rows(), 3);
  EXPECT_EQ(view.Banks(), 3);
  EXPECT_EQ(Banks(view, 3), (std::vector<std::optional<std::int32_t>>{none, 0, 1, 2, none}));
  EXPECT_EQ(Rows(view, 3), (std::vector<std::optional<std::int32_t>>{none, 0, 1, 2, none}));
  EXPECT_EQ(RegisterView::NumberOf(2), 3);

  view.ShowFirst();
  EXPECT_EQ(view.Rows(), 1);
  EXPECT_EQ(view.Banks(), 1);
  EXPECT_EQ(Banks(view, 2), (std::vector<std::optional<std::int32_t>>{none, 0, none, none}));
  EXPECT_EQ(Rows(view, 2), (std::vector<std::optional<std::int32_t>>{none, 0, none, none}));

  // No live bank: the first bank's one row shows none; nor does a view of
  // no register at all.
  BanksStorage placeholders(4);
  RegisterView empty(&placeholders);
  empty.ShowFirst();
  EXPECT_EQ(empty.Rows(), 1);
  EXPECT_EQ(empty.Banks(), 0);
  EXPECT_EQ(empty.BankAt(0), none);
  empty.ShowAll();
  EXPECT_EQ(empty.Rows(), 0);
  EXPECT_EQ(RegisterView().Rows(), 0);
}

struct ChangeCase {
  const char* name;
  std::function<std::unique_ptr<HistoryStep>(BanksStorage&)> step;
  RegisterChange::Kind kind;
  std::int32_t place;
  std::vector<std::int32_t> places;
  // Shown after the step when the view showed the first bank only.
  RegisterView::Kind shownAfter;
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class ViewAfterChange : public ::testing::TestWithParam<ChangeCase> {};

// Each step says what it changed, done, undone and redone, and the view
// follows: a bank changed by a command keeps the view, anything else and
// everything an undo or redo brings back shows every bank.
TEST_P(ViewAfterChange, FollowsWhatTheHistoryTells) {
  MessageRecorder messages;
  const ChangeCase& c = GetParam();
  BanksStorage storage = Three();
  RegisterView view(&storage);
  History history;
  std::vector<RegisterChange> told;
  std::vector<std::int32_t> places;
  history.SetListener([&](const RegisterChange& change) {
    told.push_back(change);
    places.assign(change.Places.begin(), change.Places.end());
    view.Apply(change);
  });
  view.ShowFirst();
  ASSERT_TRUE(history.Do(c.step(storage)));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].What, c.kind);
  EXPECT_EQ(told[0].Place, c.place);
  EXPECT_EQ(places, c.places);
  EXPECT_FALSE(told[0].Replayed);
  EXPECT_EQ(view.Shown(), c.shownAfter);
  EXPECT_EQ(view.Rows(), c.shownAfter == RegisterView::Kind::All ? storage.Count() : 1);

  view.ShowFirst();
  history.Undo();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1].What, c.kind);
  EXPECT_TRUE(told[1].Replayed);
  EXPECT_TRUE(told[1].Undone);
  EXPECT_EQ(view.Shown(), RegisterView::Kind::All);
  EXPECT_EQ(view.Rows(), 3);

  view.ShowFirst();
  history.Redo();
  ASSERT_EQ(told.size(), 3u);
  EXPECT_TRUE(told[2].Replayed);
  EXPECT_FALSE(told[2].Undone);
  EXPECT_EQ(view.Shown(), RegisterView::Kind::All);
  EXPECT_EQ(view.BankAt(view.Rows() - 1), storage.Count() - 1);
}

using K = RegisterChange::Kind;
using V = RegisterView::Kind;

INSTANTIATE_TEST_SUITE_P(
    Steps, ViewAfterChange,
    ::testing::Values(
        ChangeCase{"add",
                   [](BanksStorage& s) { return AddBankStep(s, "x", "y", "z", 1, 2); },
                   K::Added,
                   3,
                   {},
                   V::All},
        ChangeCase{"paste",
                   [](BanksStorage& s) {
                     BanksStorage pasted(0);
                     pasted.Add("x", "y", "z", 1, 2);
                     pasted.Add("u", "v", "w", 3, 4);
                     return AddBanksStep(s, std::move(pasted));
                   },
                   K::Added,
                   3,
                   {},
                   V::All},
        ChangeCase{"change",
                   [](BanksStorage& s) { return ChangeBankStep(s, 1, "x", "y", "z", 1, 2); },
                   K::Changed,
                   1,
                   {},
                   V::First},
        ChangeCase{"removal",
                   [](BanksStorage& s) {
                     return RemoveBanksStep(s, {0, 2});
                   },
                   K::Removed,
                   -1,
                   {0, 2},
                   V::All},
        ChangeCase{"run",
                   [](BanksStorage& s) { return RemoveBankRunStep(s, 1, 2); },
                   K::Removed,
                   -1,
                   {1, 2},
                   V::All},
        ChangeCase{"bankrupts",
                   [](BanksStorage& s) { return RemoveBankruptsStep(s); },
                   K::Removed,
                   -1,
                   {},
                   V::All},
        ChangeCase{
            "sort", [](BanksStorage& s) { return SortStep(s, 0); }, K::Reordered, -1, {}, V::All},
        ChangeCase{"load",
                   [](BanksStorage& s) {
                     // Done, the step swaps the loaded banks in.
                     BanksStorage loaded = Three();
                     loaded.Add("j", "k", "l", 1, 1);
                     return LoadStep(s, std::move(loaded));
                   },
                   K::Replaced,
                   -1,
                   {},
                   V::All}),
    [](const auto& info) { return std::string(info.param.name); });

// Pasted banks go in behind the others as typed banks do, capitalised, and
// an undo takes them all out again; placeholders go as with any add.
TEST(RegisterView, PastedBanksComeAndGoWhole) {
  MessageRecorder messages;
  BanksStorage storage(3);
  History history;
  BanksStorage pasted(0);
  pasted.Add("вега", "центр", "зао", 7, 1500);
  pasted.AddCp1251("\xE1\xE0\xED\xEA", "x", "y", 1, 0);
  ASSERT_TRUE(history.Do(AddBanksStep(storage, std::move(pasted))));
  EXPECT_EQ(storage.Length(), 2);
  EXPECT_EQ(storage.ItemText(0), "Вега\rЦентр\rЗао\r7\r1500");
  EXPECT_EQ(storage.ItemText(1), "Банк\rX\rY\r1\r0");
  EXPECT_EQ(history.UndoName(), "добавление 2 банков");
  EXPECT_EQ(history.Unsaved().Banks, (BankTally{2, 0, 0}));
  history.Undo();
  EXPECT_EQ(storage.Count(), 0);
  history.Redo();
  EXPECT_EQ(storage.Count(), 2);
  EXPECT_EQ(storage.ItemText(1), "Банк\rX\rY\r1\r0");
  EXPECT_FALSE(history.Do(AddBanksStep(storage, BanksStorage(0))));
}

// A sort of fewer than two banks changes nothing: no step, nothing told.
TEST(RegisterView, StepsThatChangeNothingTellNothing) {
  MessageRecorder messages;
  BanksStorage storage(0);
  storage.Add("a", "b", "c", 1, 1);
  History history;
  int told = 0;
  history.SetListener([&](const RegisterChange&) { ++told; });
  EXPECT_FALSE(history.Do(SortStep(storage, 1)));
  EXPECT_FALSE(history.Do(SortStep(storage, 0)));
  EXPECT_EQ(storage.ItemText(0), "A\rB\rC\r1\r1");
  EXPECT_EQ(told, 0);
}

}  // namespace
