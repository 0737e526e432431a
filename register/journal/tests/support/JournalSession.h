/*
 * Keeps a bank store, its undo history and its journal in step. Do, Push, Undo and Redo change the
 * history first, log that change in the journal, then let Snapshot check the journal's growth.
 * Load and ColumnSort alter the banks themselves and hand the finished change to Push. RandomStep
 * draws one of these actions, or a save, from the caller's generator.
 */
#pragma once
// A register, its history and its journal driven as the window drives them,
// by random steps from a seed, for the tests and the fuzzer's seeds.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AnyRegisterFile.h"
#include "ColumnSort.h"
#include "History.h"
#include "Journal.h"
#include "RegisterSteps.h"
#include "Storage.h"

// The live banks as the grid shows them.
inline std::vector<std::string> Rows(const BanksStorage& banks) {
  std::vector<std::string> rows;
  for (std::int32_t i = 0; i < banks.Count(); ++i) rows.push_back(banks.ItemText(i));
  return rows;
}

class JournalSession {
 public:
  JournalSession(const std::filesystem::path& state, std::int32_t size)
      : banks_(size), journal_(state) {
    banks_.KeepTexts();
    journal_.Created(size);
  }
  BanksStorage& Banks() { return banks_; }
  Journal& Log() { return journal_; }
  History& Steps() { return history_; }

  // The raw pointer is taken before the move empties `step`. It is read only if the history
  // accepts the step, so a refused one leaves no journal entry.
  void Do(std::unique_ptr<HistoryStep> step) {
    const HistoryStep* kept = step.get();
    if (history_.Do(std::move(step))) journal_.Done(*kept);
    Snapshot();
  }
  // For a change the caller has already made to the banks. `step` must not be null, and the
  // history has to keep it alive until Done returns.
  void Push(std::unique_ptr<HistoryStep> step) {
    const HistoryStep& kept = *step;
    history_.Push(std::move(step));
    journal_.Done(kept);
    Snapshot();
  }
  void Undo() {
    // With nothing to undo the journal must hear nothing either, or its entries would no longer
    // match the history.
    if (!history_.CanUndo()) return;
    history_.Undo();
    journal_.Undone();
    Snapshot();
  }
  void Redo() {
    if (!history_.CanRedo()) return;
    history_.Redo();
    journal_.Redone();
    Snapshot();
  }
  // As the window: the snapshot once the journal has grown by its limit.
  void Snapshot() {
    if (journal_.WantsSnapshot()) journal_.Snapshot(banks_, nullptr);
  }
  void Load(const std::filesystem::path& file) {
    // Read into a store of its own, so a failed load leaves banks, history and journal as they
    // were.
    BanksStorage loaded(0);
    if (!LoadAnyRegisterFile(loaded, file)) return;
    loaded.KeepTexts();
    // The old banks move out before the new ones move in, so the step can own them. banks_ stays
    // the same object, the one the steps are built on.
    BanksStorage before = std::move(banks_);
    banks_ = std::move(loaded);
    Push(LoadStep(banks_, std::move(before), file));
  }
  void SaveCsv(const std::filesystem::path& file) {
    SaveAnyRegister(banks_, file, RegisterFormat::Csv);
    history_.MarkClean();
    journal_.Saved(file, true);
  }
  void ColumnSort(std::uint8_t column, bool descending) {
    if (banks_.Count() < 1) return;
    PackedOrder order = ColumnOrder(banks_, static_cast<SortColumn>(column), descending);
    // Reorder comes first, because the next line moves `order` away into the step.
    banks_.Reorder(order);
    Push(ReorderStep(banks_, "сортировка", std::move(order), ColumnSorted{column, descending}));
  }

  // One random step of any kind; files under `files` are loaded and saved.
  void RandomStep(std::mt19937& random, const std::filesystem::path& files) {
    // Gives 0 to n - 1. n must be above zero, hence the count checks before pick(count) below.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::int32_t count = banks_.Count();
    const auto bank = [&] {
      static const char* const kNames[] = {"альфа", "Beta", "гамма банк", "", "дельта\nдва"};
      return std::string(kNames[pick(5)]) + std::to_string(pick(50));
    };
    switch (pick(14)) {
      case 0:
      case 1:
      case 2:
        Do(AddBankStep(banks_, bank(), bank(), "частный", pick(30), pick(4) == 0 ? 0 : pick(1000)));
        break;
      case 3:
        if (count > 0)
          Do(ChangeBankStep(banks_, pick(count), bank(), "центр", bank(), pick(30), pick(3) * 10));
        break;
      case 4:
        if (count > 0) {
          // Places come out ascending and without duplicates, each bank having about one chance in
          // three.
          std::vector<std::int32_t> places;
          for (std::int32_t i = 0; i < count; ++i)
            if (pick(3) == 0) places.push_back(i);
          if (!places.empty()) Do(RemoveBanksStep(banks_, std::move(places)));
        }
        break;
      case 5: {
        bool bankrupt = false;
        for (std::int32_t i = 0; i < count; ++i) bankrupt |= banks_.Item(i).GetCapital() == 0;
        if (bankrupt) Do(RemoveBankruptsStep(banks_));
        break;
      }
      case 6:
        Do(SortStep(banks_, static_cast<std::uint8_t>(pick(2))));
        break;
      case 7:
        ColumnSort(static_cast<std::uint8_t>(pick(5)), pick(2) == 1);
        break;
      case 8: {
        BanksStorage pasted(0);
        // Counts down to 0 inclusive, so one to four banks are pasted, never none.
        for (int i = pick(4); i >= 0; --i) pasted.Add(bank(), bank(), "вставлен", pick(9), pick(9));
        Do(AddBanksStep(banks_, std::move(pasted)));
        break;
      }
      case 9:
      case 10:
        Undo();
        break;
      case 11:
        Redo();
        break;
      case 12:
        // Just two names are in use, so later saves overwrite earlier ones and case 13 can find a
        // file to load.
        SaveCsv(files / ("saved" + std::to_string(pick(2)) + ".csv"));
        break;
      case 13: {
        const std::filesystem::path file = files / ("saved" + std::to_string(pick(2)) + ".csv");
        if (std::filesystem::exists(file)) Load(file);
        break;
      }
    }
  }

 private:
  // Members are destroyed in reverse order, so the banks outlive the history whose steps were
  // built on them.
  BanksStorage banks_;
  History history_;
  Journal journal_;
};
