// Undo and redo of the register's steps, checked against a plain list of
// banks, and what closing would lose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Bank_Z.h"
#include "CatchFile.h"
#include "History.h"
#include "MessageRecorder.h"
#include "RegisterSteps.h"
#include "StopAt.h"
#include "Storage.h"

namespace {

// The plain model: the live banks' ItemTexts, in order.
using Banks = std::vector<std::string>;

// Joins the fields as ItemText does, so that model and register compare as plain strings. Callers
// pass a constructed bank, which brings the constructor's capital rule into the model too.
std::string Text(const Bankz& b) {
  return b.GetName() + '\r' + b.GetAddress() + '\r' + b.GetStatus() + '\r' +
         std::to_string(b.GetPercent()) + '\r' + std::to_string(b.GetCapital());
}

// Fields count from 0: 3 is the percent, 4 the capital. In "A\rB\rC\r7\r1500" field 4 starts at
// index 8, after four separators. For the last field find returns npos, and substr then cuts at
// the end of the text. A '\r' inside a text would shift the fields.
std::int32_t Field(const std::string& text, int field) {
  std::size_t at = 0;
  for (int i = 0; i < field; ++i) at = text.find('\r', at) + 1;
  return std::stoi(text.substr(at, text.find('\r', at) - at));
}

// Goes up to Count, not Length, so removed banks kept behind the live ones do not appear.
Banks Live(const BanksStorage& storage) {
  Banks banks;
  for (std::int32_t i = 0; i < storage.Count(); ++i) banks.push_back(storage.ItemText(i));
  return banks;
}

// "Удалить банкротов" as the register does it: each bankrupt, from the last
// live bank down, changes places with the last live bank.
Banks WithoutBankrupts(Banks banks) {
  std::size_t end = banks.size();
  // Capitals 0, 5, 0, 7 show the order this gives: the third bank changes places with the fourth,
  // then the first with the third, and 7, 5 remain. Erasing the zeros in place would give 5, 7 and
  // not match the register.
  for (std::size_t i = banks.size(); i-- > 0;) {
    if (Field(banks[i], 4) == 0) std::swap(banks[i], banks[--end]);
  }
  banks.resize(end);
  return banks;
}

Banks Sorted(Banks banks, int field) {
  // Largest first, and stable: banks with equal keys must keep their order, or the comparison with
  // the register fails.
  std::stable_sort(banks.begin(), banks.end(), [&](const std::string& a, const std::string& b) {
    return Field(a, field) > Field(b, field);
  });
  return banks;
}

// Makes random steps on the register and on the list side by side and compares them after each. An
// undo or redo moves only the index into the saved states, so the history has to bring back
// exactly the list seen earlier.
TEST(History, RandomStepsMatchAPlainList) {
  MessageRecorder messages;
  BanksStorage storage(3);
  storage.KeepTexts();
  History history(100);
  // The plain model's states; `at` is the current one.
  std::vector<Banks> states{{}};
  std::size_t at = 0;
  // The fixed seed repeats the same steps on every run with the same standard library, so the step
  // number in a failure can be found again.
  std::mt19937 random(20261216);
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const char* const words[] = {"вега", "альфа", "", "ёлка", "Мир", "b"};
  const auto word = [&] { return std::string(words[pick(6)]); };
  const auto done = [&](Banks next) {
    // A new step drops the states that could have been redone: with five states and `at` 2, three
    // stay and the new one becomes index 3. The list comes by value because resizing may leave
    // references into `states` dangling.
    states.resize(at + 1);
    states.push_back(std::move(next));
    ++at;
  };
  for (int step = 0; step < 3000; ++step) {
    // A reference into `states`, good only until done() is called; the branches build their next
    // list before that.
    const Banks& now = states[at];
    const int kind = pick(8);
    SCOPED_TRACE("step " + std::to_string(step) + " kind " + std::to_string(kind));
    if (kind == 0) {
      const std::string n = word(), a = word(), s = word();
      // Percents run from -1 to 3 and capitals from 0 to 3, so about one added bank in four is a
      // bankrupt and equal sort keys are common.
      const std::int32_t p = pick(5) - 1, c = pick(4);
      history.Do(AddBankStep(storage, n, a, s, p, c));
      Banks next = now;
      next.push_back(Text(Bankz(n, a, s, p, c)));
      done(next);
    } else if (kind == 1 && !now.empty()) {
      const auto i = static_cast<std::int32_t>(pick(static_cast<int>(now.size())));
      const std::string n = word(), a = word(), s = word();
      const std::int32_t c = pick(3);
      history.Do(ChangeBankStep(storage, i, n, a, s, 7, c));
      Banks next = now;
      next[i] = Text(Bankz(n, a, s, 7, c));
      done(next);
    } else if (kind == 2 && !now.empty()) {
      std::vector<std::int32_t> places;
      Banks next;
      for (std::size_t i = 0; i < now.size(); ++i) {
        // Each bank is chosen with a chance of one in three. The places come out in rising order,
        // and the banks not chosen keep theirs.
        if (pick(3) == 0)
          places.push_back(static_cast<std::int32_t>(i));
        else
          next.push_back(now[i]);
      }
      // With no place chosen there is no step to make, and neither the register nor the model has
      // changed.
      if (places.empty()) continue;
      history.Do(RemoveBanksStep(storage, places));
      EXPECT_EQ(history.UndoName(), RemovalName(static_cast<std::int64_t>(places.size())));
      done(next);
    } else if (kind == 3) {
      const Banks next = WithoutBankrupts(now);
      const std::size_t before = history.Steps();
      history.Do(RemoveBankruptsStep(storage));
      // Without a bankrupt the history must not grow. The model's states stay too, including those
      // ahead of `at`, so a later redo still matches.
      if (next.size() == now.size()) {
        EXPECT_EQ(history.Steps(), before);
        continue;
      }
      done(next);
    } else if (kind == 4 && now.size() >= 2) {
      const std::uint8_t key = static_cast<std::uint8_t>(pick(2));
      history.Do(SortStep(storage, key));
      // Sort key 1 is the capital, field 4 of the text; key 0 is the percent, field 3.
      done(Sorted(now, key == 1 ? 4 : 3));
    } else if (kind == 5 || kind == 6) {
      // Asks the history rather than testing `at` for 0: it keeps at most 100 steps, so undo can
      // run out while the model still has older states.
      if (history.CanUndo()) {
        history.Undo();
        --at;
      }
    } else if (kind == 7 && history.CanRedo()) {
      history.Redo();
      ++at;
    }
    ASSERT_EQ(Live(storage), states[at]);
  }
}

TEST(History, KeepsTheLimitAndForgetsTheOldest) {
  BanksStorage storage(0);
  History history(3);
  for (int i = 0; i < 5; ++i) history.Do(AddBankStep(storage, "a", "b", "c", i, 1));
  // Of five additions the last three are kept. Undoing them leaves the first two banks in place
  // for good.
  EXPECT_EQ(history.Steps(), 3u);
  while (history.CanUndo()) history.Undo();
  EXPECT_EQ(storage.Count(), 2);
  // The starting point is out of reach once its steps are forgotten, so the loss can no longer be
  // counted.
  EXPECT_FALSE(history.Unsaved().Known);
}

// Loads keep whole registers: past the memory budget the oldest steps go,
// while the latest is kept even when it alone is over.
TEST(History, KeepsWithinItsMemoryBudget) {
  constexpr std::size_t kBudget = 200000;
  BanksStorage storage(0);
  History history(100, kBudget);
  for (int load = 1; load <= 6; ++load) {
    BanksStorage loaded(0);
    // The percent carries the load's number, which later tells whose register came back.
    for (int i = 0; i < 2000; ++i) loaded.Add("Банк " + std::to_string(i), "x", "y", load, 1);
    // After the swap `loaded` holds the replaced register, and the step keeps that one for undo.
    // The load is already done, hence Push and not Do.
    std::swap(storage, loaded);
    history.Push(LoadStep(storage, std::move(loaded)));
  }
  EXPECT_LE(history.Bytes(), kBudget);
  EXPECT_GE(history.Steps(), 2u);
  EXPECT_LT(history.Steps(), 6u);
  // Back as far as it goes: the register the oldest kept load replaced.
  const std::size_t kept = history.Steps();
  while (history.CanUndo()) history.Undo();
  ASSERT_EQ(storage.Count(), 2000);
  // With two steps kept, for example, two undos lead from load 6 back to load 4.
  EXPECT_EQ(storage.Item(0).GetPercent(), static_cast<std::int32_t>(6 - kept));

  // One byte is less than a step needs, so each addition pushes out the one before it.
  History tight(100, 1);
  tight.Do(AddBankStep(storage, "a", "b", "c", 1, 1));
  tight.Do(AddBankStep(storage, "a", "b", "c", 2, 1));
  EXPECT_EQ(tight.Steps(), 1u);
  EXPECT_EQ(tight.UndoName(), "добавление банка");
}

TEST(History, NamesTheSteps) {
  MessageRecorder messages;
  BanksStorage storage(0);
  History history;
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.CanRedo());
  history.Do(AddBankStep(storage, "a", "b", "c", 1, 0));
  history.Do(AddBankStep(storage, "a", "b", "c", 2, 5));
  EXPECT_EQ(history.UndoName(), "добавление банка");
  history.Do(ChangeBankStep(storage, 0, "x", "y", "z", 1, 0));
  EXPECT_EQ(history.UndoName(), "изменение банка");
  history.Do(SortStep(storage, 1));
  EXPECT_EQ(history.UndoName(), "сортировка по капиталу");
  history.Do(SortStep(storage, 0));
  EXPECT_EQ(history.UndoName(), "сортировка по проценту");
  history.Do(RemoveBankruptsStep(storage));
  EXPECT_EQ(history.UndoName(), "удаление банкротов");
  // One bank is left by now, the one with capital 5, so place 0 is the only valid place.
  history.Do(RemoveBanksStep(storage, {0}));
  EXPECT_EQ(history.UndoName(), "удаление 1 банка");
  EXPECT_EQ(RemovalName(3), "удаление 3 банков");
  // The noun follows the number: 21 takes the same form as 1, while 3 takes the other.
  EXPECT_EQ(RemovalName(21), "удаление 21 банка");
  history.Undo();
  EXPECT_EQ(history.RedoName(), "удаление 1 банка");
  // No bankrupt left: said so, and no step; the redo stays.
  history.Do(RemoveBankruptsStep(storage));
  EXPECT_EQ(history.UndoName(), "удаление банкротов");
  EXPECT_EQ(history.RedoName(), "удаление 1 банка");
  EXPECT_EQ(messages.Messages(), (std::vector<MessageRecorder::Message>{
                                     {"Никаких банкротов, сэр", MessageKind::Information}}));
}

TEST(History, LossSinceTheLastSaveOrLoad) {
  MessageRecorder messages;
  BanksStorage storage(0);
  History history;
  EXPECT_FALSE(history.Modified());
  history.Do(AddBankStep(storage, "a", "b", "c", 1, 0));
  history.Do(AddBankStep(storage, "d", "e", "f", 2, 5));
  history.Do(AddBankStep(storage, "e", "f", "g", 3, 7));
  EXPECT_EQ(history.Unsaved().Banks, (BankTally{3, 0, 0}));
  history.Do(SortStep(storage, 1));
  history.Do(ChangeBankStep(storage, 0, "x", "y", "z", 1, 5));
  history.Do(RemoveBanksStep(storage, {1}));
  // The tally counts what was done, not the difference that is left: all three additions still
  // count, although one of those banks was changed and another removed. The sort adds nothing.
  EXPECT_EQ(history.Unsaved().Banks, (BankTally{3, 1, 1}));
  history.MarkClean();
  EXPECT_FALSE(history.Modified());
  EXPECT_TRUE(history.Unsaved().Banks.Empty());
  // Sorts and bankrupts alone lose no bank.
  history.Do(SortStep(storage, 0));
  history.Do(RemoveBankruptsStep(storage));
  // Modified and Unsaved answer different questions: the register differs from the saved one, yet
  // no bank would be lost.
  EXPECT_TRUE(history.Modified());
  EXPECT_TRUE(history.Unsaved().Banks.Empty());
  history.Undo();
  history.Undo();
  history.Undo();  // the removal before the save: a bank comes back
  // Seen from the save, undoing an earlier removal counts as one bank added.
  EXPECT_EQ(history.Unsaved().Banks, (BankTally{1, 0, 0}));
  history.Redo();
  // The redo returns to the very step where the save was marked, so the history is clean again.
  EXPECT_FALSE(history.Modified());
  // A load: nothing to lose after it; undone, the banks typed before it are
  // unsaved again.
  history.Do(AddBankStep(storage, "g", "h", "i", 1, 5));
  BanksStorage loaded(0);
  loaded.Add("l", "m", "n", 1, 1);
  // The old register must be moved out before the loaded one moves in, since the step needs its
  // banks for undo.
  BanksStorage replaced = std::move(storage);
  storage = std::move(loaded);
  history.Push(LoadStep(storage, std::move(replaced)));
  EXPECT_FALSE(history.Modified());
  EXPECT_EQ(history.UndoName(), "загрузка");
  history.Undo();
  // Two banks stood at the save and one was added after it.
  EXPECT_EQ(storage.Count(), 3);
  EXPECT_EQ(history.Unsaved().Banks, (BankTally{1, 0, 0}));
  history.Redo();
  EXPECT_EQ(storage.Count(), 1);
  EXPECT_FALSE(history.Modified());
}

TEST(History, AChangeKeepsLittleAndARemovalByItsBanks) {
  BanksStorage storage(0);
  storage.KeepTexts();
  for (int i = 0; i < 20000; ++i) storage.Add("банк", "адрес", "статус", i, i);
  History history;
  history.Do(ChangeBankStep(storage, 5, "новый", "адрес", "статус", 1, 2));
  // The register holds 20000 banks, so a step that copied it whole would be far above this limit.
  EXPECT_LT(history.Bytes(), 1024u);
  History small, large;
  small.Do(RemoveBanksStep(storage, {1, 2, 3}));
  std::vector<std::int32_t> places;
  for (std::int32_t i = 0; i < 10000; ++i) places.push_back(i);
  large.Do(RemoveBanksStep(storage, places));
  EXPECT_LT(small.Bytes(), 1024u);
  // Allows 32 bytes for each of the 10000 removed banks.
  EXPECT_LT(large.Bytes(), 10000u * 32);
}

}  // namespace

namespace {

// Stopped at any report before its work changes the register, a step or an
// undo leaves it as it was, and the history where it stood.
TEST(History, StoppedStepsChangeNothing) {
  MessageRecorder messages;
  using Make = std::function<std::unique_ptr<HistoryStep>(BanksStorage&)>;
  const std::pair<const char*, Make> steps[] = {
      {"removal",
       [](BanksStorage& s) {
         return RemoveBanksStep(s, {1, 3, 4});
       }},
      {"run", [](BanksStorage& s) { return RemoveBankRunStep(s, 1, 3); }},
      {"bankrupts", [](BanksStorage& s) { return RemoveBankruptsStep(s); }},
      {"sort", [](BanksStorage& s) { return SortStep(s, 1); }},
  };
  for (const auto& [name, make] : steps) {
    for (int stop = 1; stop <= 3; ++stop) {
      SCOPED_TRACE(std::string(name) + " stopped at report " + std::to_string(stop));
      BanksStorage storage(0);
      // The capitals are 0, 1, 0, 3, 0, 5: three bankrupts to remove, and an order that a sort by
      // capital has to change.
      for (int i = 0; i < 6; ++i) storage.Add("b" + std::to_string(i), "x", "y", i, i % 2 * i);
      const Banks before = Live(storage);
      History history;
      // Told to stop, the work either stops with nothing changed or is past
      // its last chance and goes through whole.
      const auto stopped = [&](const std::function<void(Progress*)>& work) {
        StopAt progress(stop);
        try {
          work(&progress);
        } catch (const Cancelled&) {
          return true;
        }
        EXPECT_GT(stop, 1) << "the first report is always a chance to stop";
        return false;
      };
      // A stopped Do must leave no step behind. The step is then made afresh and done whole, so
      // that the undo below has something to work on in either case.
      if (stopped([&](Progress* p) { history.Do(make(storage), p); })) {
        EXPECT_EQ(Live(storage), before);
        EXPECT_FALSE(history.CanUndo());
        ASSERT_TRUE(history.Do(make(storage)));
      }
      const Banks after = Live(storage);
      if (stopped([&](Progress* p) { history.Undo(p); })) {
        // A stopped undo must leave the step undoable; the second call, without progress, then
        // carries it out.
        EXPECT_EQ(Live(storage), after);
        EXPECT_TRUE(history.CanUndo());
        history.Undo();
      }
      EXPECT_EQ(Live(storage), before);
    }
  }
}

}  // namespace
