/*
 * Turns each kind of change to a BanksStorage into a HistoryStep that asks the storage to make the
 * change and to take it back. The functions at the end only build the steps; the first Redo does
 * the work and notes what going back needs, except for a load, which is done before its step is
 * built. Several steps switch state in that first Redo, so that a later one replays the noted
 * result. Steps refer to banks by position, so Undo and Redo must run strictly in history order,
 * each finding the register as its neighbour left it.
 */
#include "RegisterSteps.h"

#include <string>
#include <utility>

#include "Progress.h"
#include "RussianCount.h"
#include "Storage.h"

namespace {

// Common standard libraries keep strings of up to 15 characters inside the object, where sizeof
// already counts them. Only a larger capacity is a separate block: 40 adds 40 bytes.
std::size_t SavedBytes(const BanksStorage::SavedBank& bank) {
  return sizeof bank + (bank.Texts.capacity() > 15 ? bank.Texts.capacity() : 0);
}

class AddBank final : public HistoryStep {
 public:
  // Copies the texts, as the views may be gone by the time Redo runs.
  AddBank(BanksStorage& storage, std::string_view name, std::string_view address,
          std::string_view status, std::int32_t percent, std::int32_t capital)
      : storage_(storage),
        name_(name),
        address_(address),
        status_(status),
        percent_(percent),
        capital_(capital) {}
  std::string Name() const override { return "добавление банка"; }
  // Steps done later have been undone by now, so the added bank is again the last live one.
  void Undo(Progress*) override { storage_.RemoveLast(); }
  void Redo(Progress*) override {
    if (first_) {
      storage_.Add(name_, address_, status_, percent_, capital_);
      // Read back as stored, so that a later Redo appends the very same bank without converting
      // the typed texts again.
      bank_ = storage_.Saved(storage_.Count() - 1);
      first_ = false;
      // Only status_ is moved into; the other two are assigned by copy, which may keep their old
      // buffers, hence the calls to shrink_to_fit.
      name_ = address_ = status_ = std::string();
      name_.shrink_to_fit();
      address_.shrink_to_fit();
      status_.shrink_to_fit();
    } else {
      storage_.Append(bank_);
    }
  }
  // sizeof *this already includes bank_, so its fixed part is taken off once.
  std::size_t Bytes() const override { return sizeof *this + SavedBytes(bank_) - sizeof bank_; }
  BankTally Done() const override { return {1, 0, 0}; }

 private:
  BanksStorage& storage_;
  bool first_ = true;
  std::string name_, address_, status_;
  std::int32_t percent_, capital_;
  BanksStorage::SavedBank bank_;
};

// Until the first Redo, after_ holds just the new numbers and typed_ the new texts. From then on
// before_ and after_ are both whole banks and typed_ is empty, which is how Redo tells the two
// states apart.
class ChangeBank final : public HistoryStep {
 public:
  ChangeBank(BanksStorage& storage, std::int32_t place, std::string_view name,
             std::string_view address, std::string_view status, std::int32_t percent,
             std::int32_t capital)
      : storage_(storage), place_(place) {
    // Stored as an added bank's would be; the texts are capitalised on the way.
    after_.Percent = percent;
    after_.Capital = capital;
    typed_ = {std::string(name), std::string(address), std::string(status)};
  }
  std::string Name() const override { return "изменение банка"; }
  void Undo(Progress*) override { storage_.Put(place_, before_); }
  void Redo(Progress*) override {
    if (!typed_.empty()) {
      // Must come before Change, which overwrites the values Undo will need.
      before_ = storage_.Saved(place_);
      storage_.Change(place_, typed_[0], typed_[1], typed_[2], after_.Percent, after_.Capital);
      after_ = storage_.Saved(place_);
      typed_ = {};
    } else {
      storage_.Put(place_, after_);
    }
  }
  std::size_t Bytes() const override {
    return sizeof *this + SavedBytes(before_) + SavedBytes(after_) - sizeof before_ - sizeof after_;
  }
  BankTally Done() const override { return {0, 1, 0}; }

 private:
  BanksStorage& storage_;
  std::int32_t place_;
  std::vector<std::string> typed_;
  BanksStorage::SavedBank before_, after_;
};

// Given either a ready list of places or a run, first_ and count_, which the first Redo turns into
// a list. Until then a run's Count() is 0, so Name and Done are right only once the step is done.
class RemoveBanks final : public HistoryStep {
 public:
  RemoveBanks(BanksStorage& storage, std::vector<std::int32_t> places, std::int32_t first = 0,
              std::int32_t count = 0)
      : storage_(storage), first_(first), count_(count) {
    taken_.Places = std::move(places);
  }
  std::string Name() const override { return RemovalName(Count()); }
  void Undo(Progress* progress) override { storage_.PutBack(taken_, progress); }
  void Redo(Progress* progress) override {
    if (count_ > 0) {
      // Millions of places are made in reported steps, the window painting.
      std::vector<std::int32_t> places;
      // Built aside: if a report throws, count_ is still set and the next Redo starts the list
      // afresh. A run of 3 from 4 gives places 4, 5, 6.
      places.reserve(static_cast<std::size_t>(count_));
      for (std::int32_t i = 0; i < count_; ++i) {
        places.push_back(first_ + i);
        if (i % (1 << 16) == 0) ReportProgress(progress, i, count_);
      }
      taken_.Places = std::move(places);
      count_ = 0;
    }
    // The places go in and come back with the entries removed. A Redo after Undo uses the same
    // list, so PutBack has to leave it in taken_.
    taken_ = storage_.Take(std::move(taken_.Places), progress);
  }
  // The texts are not counted: entries hold offsets into the storage's text store. Compact
  // renumbers just the storage's own entries, so these offsets hold only while the store is not
  // compacted.
  std::size_t Bytes() const override {
    return sizeof *this + taken_.Places.capacity() * sizeof(std::int32_t) +
           taken_.Entries.size() * sizeof(BanksStorage::Entry);
  }
  BankTally Done() const override { return {0, 0, Count()}; }
  bool Empty() const override { return taken_.Places.empty(); }

 private:
  std::int64_t Count() const { return static_cast<std::int64_t>(taken_.Places.size()); }
  BanksStorage& storage_;
  std::int32_t first_, count_;
  BanksStorage::Taken taken_;
};

class RemoveBankrupts final : public HistoryStep {
 public:
  explicit RemoveBankrupts(BanksStorage& storage) : storage_(storage) {}
  std::string Name() const override { return "удаление банкротов"; }
  // The removal exchanges each bankrupt with the last live bank, so capitals 0, 5, 7 leave 7, 5
  // and not 5, 7. Going back must reverse those exchanges as well as return the banks.
  void Undo(Progress* progress) override { storage_.PutBackBankrupts(taken_, progress); }
  // Searches anew each time; since the register is as it was before the first Redo, it finds the
  // same banks.
  void Redo(Progress* progress) override { taken_ = storage_.RemoveBankruptsNoting(progress); }
  std::size_t Bytes() const override {
    return sizeof *this + taken_.Places.capacity() * sizeof(std::int32_t) +
           taken_.Entries.size() * sizeof(BanksStorage::Entry);
  }
  bool Empty() const override { return taken_.Entries.empty(); }

 private:
  BanksStorage& storage_;
  BanksStorage::Taken taken_;
};

class Reorder final : public HistoryStep {
 public:
  Reorder(BanksStorage& storage, std::string name, PackedOrder order, std::uint8_t key)
      : storage_(storage), name_(std::move(name)), order_(std::move(order)), key_(key) {}
  std::string Name() const override { return name_; }
  // Sends the bank at i back to order_[i]: order 2, 0, 1 makes 30, 10, 20 of capitals 10, 20, 30,
  // and this restores them.
  void Undo(Progress* progress) override { storage_.Unorder(order_, progress); }
  void Redo(Progress* progress) override {
    if (key_ <= 1 && order_.empty()) {
      // order_ stays empty, so Empty() holds and History::Do drops the step.
      if (storage_.Count() < 2) return;
      PageArray<BanksStorage::Entry> room;
      // The sort's working memory comes back in room and serves as the array the entries are moved
      // into, sparing fresh pages.
      PackedOrder order = storage_.SortOrder(key_, progress, &room);
      storage_.Reorder(order, progress, std::move(room));
      // Kept only after the register has moved: if either call above throws, order_ is still empty
      // and the step is as before.
      order_ = std::move(order);
      return;
    }
    storage_.Reorder(order_, progress);
  }
  std::size_t Bytes() const override { return sizeof *this + order_.Bytes(); }
  bool Empty() const override { return order_.empty(); }

 private:
  BanksStorage& storage_;
  std::string name_;
  PackedOrder order_;
  std::uint8_t key_;  // 1, 0: Sort's key, its order made by the first Redo
};

// other_ holds whichever register is not in use, so Undo and Redo are the same exchange. storage_
// stays the same object, and references to it remain good.
class Load final : public HistoryStep {
 public:
  Load(BanksStorage& storage, BanksStorage replaced)
      : storage_(storage), other_(std::move(replaced)) {}
  std::string Name() const override { return "загрузка"; }
  void Undo(Progress*) override { std::swap(storage_, other_); }
  void Redo(Progress*) override { std::swap(storage_, other_); }
  // Measures the register now held, so the figure can change with each Undo or Redo.
  std::size_t Bytes() const override {
    return sizeof *this + static_cast<std::size_t>(other_.Length()) * sizeof(BanksStorage::Entry) +
           other_.TextBytes();
  }
  bool Loads() const override { return true; }

 private:
  BanksStorage& storage_;
  BanksStorage other_;
};

}  // namespace

std::string RemovalName(std::int64_t banks) {
  // The noun is in the genitive here, so few and many share a form: 1 банка, but 3 банков and 5
  // банков.
  return "удаление " + RussianCount(banks, "банка", "банков", "банков");
}

std::unique_ptr<HistoryStep> AddBankStep(BanksStorage& storage, std::string_view name,
                                         std::string_view address, std::string_view status,
                                         std::int32_t percent, std::int32_t capital) {
  return std::make_unique<AddBank>(storage, name, address, status, percent, capital);
}

std::unique_ptr<HistoryStep> ChangeBankStep(BanksStorage& storage, std::int32_t place,
                                            std::string_view name, std::string_view address,
                                            std::string_view status, std::int32_t percent,
                                            std::int32_t capital) {
  return std::make_unique<ChangeBank>(storage, place, name, address, status, percent, capital);
}

std::unique_ptr<HistoryStep> RemoveBanksStep(BanksStorage& storage,
                                             std::vector<std::int32_t> places) {
  return std::make_unique<RemoveBanks>(storage, std::move(places));
}

// The empty list makes the step work from first and count; a count of 0 leaves it empty, and so no
// step.
std::unique_ptr<HistoryStep> RemoveBankRunStep(BanksStorage& storage, std::int32_t first,
                                               std::int32_t count) {
  return std::make_unique<RemoveBanks>(storage, std::vector<std::int32_t>{}, first, count);
}

std::unique_ptr<HistoryStep> RemoveBankruptsStep(BanksStorage& storage) {
  return std::make_unique<RemoveBankrupts>(storage);
}

// key must be 0 or 1, since the order passed is empty and only those keys make Redo work one out.
std::unique_ptr<HistoryStep> SortStep(BanksStorage& storage, std::uint8_t key) {
  return std::make_unique<Reorder>(
      storage, key == 1 ? "сортировка по капиталу" : "сортировка по проценту", PackedOrder{}, key);
}

std::unique_ptr<HistoryStep> ReorderStep(BanksStorage& storage, std::string name,
                                         PackedOrder order) {
  // Key 2 marks the order as given, so Redo applies it and never sorts.
  return std::make_unique<Reorder>(storage, std::move(name), std::move(order), 2);
}

// Must be pushed, not done: a Redo now would swap the replaced register back in.
std::unique_ptr<HistoryStep> LoadStep(BanksStorage& storage, BanksStorage replaced) {
  return std::make_unique<Load>(storage, std::move(replaced));
}
