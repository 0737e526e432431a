/*
 * Makes the undoable steps of the register, each holding a reference to the one storage and the
 * data that its Undo and Redo pass to it. Making a step leaves the register alone; Redo changes it
 * and Undo takes it back, and each counts on finding the register as the other left it, so steps
 * are undone in the reverse of the order they were done. A load is the exception: its step is made
 * when the register has already been replaced. Around that, Change tells the views what moved,
 * Describe passes the step to a describer, and Bytes gives the memory it holds.
 */
#include "RegisterSteps.h"

#include <numeric>
#include <optional>
#include <string>
#include <utility>

#include "Progress.h"
#include "RussianCount.h"
#include "StepDescriber.h"
#include "Storage.h"

// Each step takes what it needs when it is made, so that its first Redo is
// no different from any later one; where undo and redo are one exchange,
// both run the same body.
namespace {

// The struct itself plus the room of its texts. A capacity of 15 or less adds nothing, a capacity
// of 40 adds 40.
std::size_t SavedBytes(const BanksStorage::SavedBank& bank) {
  return sizeof bank + (bank.Texts.capacity() > 15 ? bank.Texts.capacity() : 0);
}

// What taken banks keep beyond the Taken itself: their places and entries.
std::size_t TakenBytes(const BanksStorage::Taken& taken) {
  // Places count by capacity, the room really held, so 1000 of them take 4000 bytes even when
  // fewer are in use.
  return taken.Places.capacity() * sizeof(std::int32_t) +
         taken.Entries.size() * sizeof(BanksStorage::Entry);
}

class AddBank final : public HistoryStep {
 public:
  // The count is read before the bank goes in, so it is the place the bank will get: with 5 live
  // banks, place 5. A step made after the append would be one off.
  AddBank(BanksStorage& storage, BanksStorage::SavedBank bank)
      : storage_(storage), place_(storage.Count()), bank_(std::move(bank)) {}
  std::string Name() const override { return "добавление банка"; }
  // Takes whatever bank is last, without looking at it, so anything appended later must have been
  // undone before.
  void Undo(Progress*) override { storage_.RemoveLast(); }
  void Redo(Progress*) override { storage_.Append(bank_); }
  // SavedBytes counts the struct, which sizeof *this already holds as a member, so it is taken off
  // once.
  std::size_t Bytes() const override { return sizeof *this + SavedBytes(bank_) - sizeof bank_; }
  BankTally Done() const override { return {1, 0, 0}; }
  RegisterChange Change() const override {
    return RegisterChange::Of(RegisterChange::Kind::Added, place_);
  }
  void Describe(StepDescriber& describer) const override {
    // Read from the step's own copy, so the text comes out the same whether or not the bank is in
    // the register now.
    describer.AddBank(BankView(BankTexts::Read(bank_.Texts.data()), bank_.Percent, bank_.Capital));
  }

 private:
  BanksStorage& storage_;
  const std::int32_t place_;  // behind the live banks
  const BanksStorage::SavedBank bank_;
};

// Banks appended behind the live ones (a paste): kept as a register of
// their own, whose banks go in and out whole.
class AddBanks final : public HistoryStep {
 public:
  // As with one bank, the place is the count before the paste; the pasted banks take place_ to
  // place_ + Count() - 1.
  AddBanks(BanksStorage& storage, BanksStorage banks)
      : storage_(storage), place_(storage.Count()), banks_(std::move(banks)) {}
  std::string Name() const override {
    return "добавление " + RussianCount(banks_.Count(), "банка", "банков", "банков");
  }
  // Removes as many banks from the end as were pasted; the kept register is not changed, so a
  // later Redo appends the same ones.
  void Undo(Progress*) override { storage_.RemoveLast(banks_.Count()); }
  void Redo(Progress*) override { storage_.AppendAll(banks_); }
  std::size_t Bytes() const override {
    // Memory goes by Length, while the name, the tally and Undo go by Count.
    return sizeof *this + static_cast<std::size_t>(banks_.Length()) * sizeof(BanksStorage::Entry) +
           banks_.TextBytes();
  }
  BankTally Done() const override { return {banks_.Count(), 0, 0}; }
  bool Empty() const override { return banks_.Count() == 0; }
  RegisterChange Change() const override {
    return RegisterChange::Of(RegisterChange::Kind::Added, place_);
  }
  void Describe(StepDescriber& describer) const override { describer.AddBanks(banks_); }

 private:
  BanksStorage& storage_;
  const std::int32_t place_;  // of the first, behind the live banks
  const BanksStorage banks_;
};

// Holds one bank at a time: before the step is done the new one, afterwards the old one. Undo and
// Redo are therefore the same exchange, and running either twice in a row would reverse it.
class ChangeBank final : public HistoryStep {
 public:
  ChangeBank(BanksStorage& storage, std::int32_t place, BanksStorage::SavedBank other)
      : storage_(storage), place_(place), other_(std::move(other)) {}
  std::string Name() const override { return "изменение банка"; }
  void Undo(Progress*) override { Swap(); }
  void Redo(Progress*) override { Swap(); }
  // The kept bank differs between done and undone, so this figure can change with each undo or
  // redo.
  std::size_t Bytes() const override { return sizeof *this + SavedBytes(other_) - sizeof other_; }
  BankTally Done() const override { return {0, 1, 0}; }
  RegisterChange Change() const override {
    return RegisterChange::Of(RegisterChange::Kind::Changed, place_);
  }
  // Done, the register holds the new bank.
  void Describe(StepDescriber& describer) const override {
    describer.ChangeBank(place_, storage_.Item(place_));
  }

 private:
  // The bank at the place and the one kept here change places.
  void Swap() {
    // The shown bank must be saved before Put overwrites it. With A in the register and B kept,
    // one Swap leaves B shown and A kept, and the next brings A back.
    BanksStorage::SavedBank shown = storage_.Saved(place_);
    storage_.Put(place_, other_);
    other_ = std::move(shown);
  }

  BanksStorage& storage_;
  const std::int32_t place_;
  BanksStorage::SavedBank other_;  // the bank not in the register now
};

class RemoveBanks final : public HistoryStep {
 public:
  // Only the places are known at first; the entries come with the first Redo.
  RemoveBanks(BanksStorage& storage, std::vector<std::int32_t> places) : storage_(storage) {
    taken_.Places = std::move(places);
  }
  std::string Name() const override { return RemovalName(Count()); }
  void Undo(Progress* progress) override { storage_.PutBack(taken_, progress); }
  void Redo(Progress* progress) override {
    // The places are moved in and expected back in the result, since Count, Empty, Change and the
    // next Redo all read them from taken_.
    taken_ = storage_.Take(std::move(taken_.Places), progress);
  }
  std::size_t Bytes() const override { return sizeof *this + TakenBytes(taken_); }
  BankTally Done() const override { return {0, 0, Count()}; }
  // Goes by the places, which are there from the start, so an empty removal can be told before it
  // is done.
  bool Empty() const override { return taken_.Places.empty(); }
  RegisterChange Change() const override {
    RegisterChange change = RegisterChange::Of(RegisterChange::Kind::Removed);
    // A view into the step's own vector, not a copy: it holds only until the places are moved or
    // replaced, as the next Redo does.
    change.Places = taken_.Places;
    return change;
  }
  void Describe(StepDescriber& describer) const override { describer.RemoveBanks(taken_.Places); }

 private:
  std::int64_t Count() const { return static_cast<std::int64_t>(taken_.Places.size()); }
  BanksStorage& storage_;
  BanksStorage::Taken taken_;
};

// Unlike RemoveBanks it is given no places: the storage finds the bankrupts during Redo and notes
// what Undo needs to put them back.
class RemoveBankrupts final : public HistoryStep {
 public:
  explicit RemoveBankrupts(BanksStorage& storage) : storage_(storage) {}
  std::string Name() const override { return "удаление банкротов"; }
  void Undo(Progress* progress) override { storage_.PutBackBankrupts(taken_, progress); }
  // Each Redo searches afresh and replaces the earlier note.
  void Redo(Progress* progress) override { taken_ = storage_.RemoveBankruptsNoting(progress); }
  std::size_t Bytes() const override { return sizeof *this + TakenBytes(taken_); }
  // True until the first Redo has run, so the answer means something only after it.
  bool Empty() const override { return taken_.Entries.empty(); }
  // The places are those of exchanges, not of the banks removed.
  RegisterChange Change() const override {
    return RegisterChange::Of(RegisterChange::Kind::Removed);
  }
  void Describe(StepDescriber& describer) const override { describer.RemoveBankrupts(); }

 private:
  BanksStorage& storage_;
  BanksStorage::Taken taken_;
};

// Any new order of the live banks, given whole.
class Reorder : public HistoryStep {
 public:
  Reorder(BanksStorage& storage, std::string name, PackedOrder order,
          std::optional<ColumnSorted> sorted = std::nullopt)
      : storage_(storage), name_(std::move(name)), order_(std::move(order)), sorted_(sorted) {}
  std::string Name() const override { return name_; }
  // The same order is applied backwards, so no second permutation is kept for the way back.
  void Undo(Progress* progress) override { storage_.Unorder(order_, progress); }
  void Redo(Progress* progress) override { storage_.Reorder(order_, progress); }
  std::size_t Bytes() const override { return sizeof *this + order_.Bytes(); }
  bool Empty() const override { return order_.empty(); }
  RegisterChange Change() const override {
    return RegisterChange::Of(RegisterChange::Kind::Reordered);
  }
  // An order that came without its column and direction can't be named to the describer, whatever
  // name_ says.
  void Describe(StepDescriber& describer) const override {
    if (sorted_)
      describer.ColumnSort(sorted_->Column, sorted_->Descending);
    else
      describer.Unknown();
  }

 protected:
  BanksStorage& storage_;
  std::string name_;
  PackedOrder order_;
  std::optional<ColumnSorted> sorted_;
};

// Sort(key): the order is the sort's result, made under the progress of
// the step's first doing; done again, the step reorders by it.
class SortBanks final : public Reorder {
 public:
  // The base gets an empty order, which marks the sort as not yet done. Key 1 is named as the
  // capital, any other key as the percent.
  SortBanks(BanksStorage& storage, std::uint8_t key)
      : Reorder(storage, key == 1 ? "сортировка по капиталу" : "сортировка по проценту", {}),
        key_(key) {}
  void Describe(StepDescriber& describer) const override { describer.Sort(key_); }
  void Redo(Progress* progress) override {
    // An order is there once the sort has been done; sorting again is not needed.
    if (!order_.empty()) return Reorder::Redo(progress);
    // order_ stays empty, so Empty() reports that nothing was done.
    if (storage_.Count() < 2) return;  // nothing to order: no step
    PageArray<BanksStorage::Entry> room;
    // The room passed to the sort is handed on to the reorder instead of being given up in
    // between.
    PackedOrder order = storage_.SortOrder(key_, progress, &room);
    storage_.Reorder(order, progress, std::move(room));
    // Kept only once the register is reordered: if the sort or the reorder throws, order_ is still
    // empty and the step still counts as not done.
    order_ = std::move(order);
  }

 private:
  const std::uint8_t key_;
};

class Load final : public HistoryStep {
 public:
  // `replaced` is the register from before the load, so the first call this step expects is Undo,
  // not Redo.
  Load(BanksStorage& storage, BanksStorage replaced, std::filesystem::path file)
      : storage_(storage), other_(std::move(replaced)), file_(std::move(file)) {}
  std::string Name() const override { return "загрузка"; }
  // The contents change places while the storage object stays where it is, so references to it,
  // such as those in other steps, still hold.
  void Undo(Progress*) override { std::swap(storage_, other_); }
  void Redo(Progress*) override { std::swap(storage_, other_); }
  std::size_t Bytes() const override {
    // Measures the register not shown, so the figure changes when an undo or redo exchanges the
    // two.
    return sizeof *this + static_cast<std::size_t>(other_.Length()) * sizeof(BanksStorage::Entry) +
           other_.TextBytes();
  }
  bool Loads() const override { return true; }
  RegisterChange Change() const override {
    return RegisterChange::Of(RegisterChange::Kind::Replaced);
  }
  void Describe(StepDescriber& describer) const override {
    if (file_.empty())
      describer.Unknown();
    else
      describer.Load(file_);
  }

 private:
  BanksStorage& storage_;
  BanksStorage other_;  // the register not shown now
  const std::filesystem::path file_;
};

}  // namespace

std::string RemovalName(std::int64_t banks) {
  return "удаление " + RussianCount(banks, "банка", "банков", "банков");
}

std::unique_ptr<HistoryStep> AddBankStep(BanksStorage& storage, std::string_view name,
                                         std::string_view address, std::string_view status,
                                         std::int32_t percent, std::int32_t capital) {
  return std::make_unique<AddBank>(storage,
                                   BanksStorage::Typed(name, address, status, percent, capital));
}

std::unique_ptr<HistoryStep> AddBanksStep(BanksStorage& storage, BanksStorage banks) {
  return std::make_unique<AddBanks>(storage, std::move(banks));
}

std::unique_ptr<HistoryStep> ChangeBankStep(BanksStorage& storage, std::int32_t place,
                                            std::string_view name, std::string_view address,
                                            std::string_view status, std::int32_t percent,
                                            std::int32_t capital) {
  return std::make_unique<ChangeBank>(storage, place,
                                      BanksStorage::Typed(name, address, status, percent, capital));
}

std::unique_ptr<HistoryStep> RemoveBanksStep(BanksStorage& storage,
                                             std::vector<std::int32_t> places) {
  return std::make_unique<RemoveBanks>(storage, std::move(places));
}

std::unique_ptr<HistoryStep> RemoveBankRunStep(BanksStorage& storage, std::int32_t first,
                                               std::int32_t count) {
  // A negative count is taken as 0, giving a step that is Empty. Otherwise first 5 and count 3
  // give the places 5, 6, 7, ascending and distinct as the removal needs.
  std::vector<std::int32_t> places(static_cast<std::size_t>(std::max(count, 0)));
  std::iota(places.begin(), places.end(), first);
  return std::make_unique<RemoveBanks>(storage, std::move(places));
}

std::unique_ptr<HistoryStep> RemoveBankruptsStep(BanksStorage& storage) {
  return std::make_unique<RemoveBankrupts>(storage);
}

std::unique_ptr<HistoryStep> SortStep(BanksStorage& storage, std::uint8_t key) {
  return std::make_unique<SortBanks>(storage, key);
}

std::unique_ptr<HistoryStep> ReorderStep(BanksStorage& storage, std::string name, PackedOrder order,
                                         std::optional<ColumnSorted> sorted) {
  return std::make_unique<Reorder>(storage, std::move(name), std::move(order), sorted);
}

// `storage` must already hold the loaded register, as the step does not load anything itself.
std::unique_ptr<HistoryStep> LoadStep(BanksStorage& storage, BanksStorage replaced,
                                      std::filesystem::path file) {
  return std::make_unique<Load>(storage, std::move(replaced), std::move(file));
}
