#pragma once
// The register: the live banks first, then inactive entries (placeholders of
// a new register, or banks that RemoveBankrupts moved out). The banks are
// kept compactly: one entry of 16 bytes each, their texts in one store.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "BankTexts.h"
#include "BankView.h"
#include "PackedOrder.h"
#include "PageArray.h"

class Progress;

class BanksStorage {
 public:
  struct Entry {
    std::uint64_t Texts;  // offset in the text store
    std::int32_t Percent;
    std::int32_t Capital;
  };

  // size placeholders (none for size <= 0) and no live bank.
  explicit BanksStorage(std::int32_t size);
  BanksStorage(BanksStorage&&) noexcept = default;
  BanksStorage& operator=(BanksStorage&&) noexcept = default;

  void Clear();
  std::int32_t Count() const { return count_; }
  // Appends a bank behind the live ones, discarding every inactive entry.
  // The texts are capitalised as a new Bankz's are. A failure (memory)
  // leaves the register as it was. The texts may be this register's own
  // (Item(i).Texts()).
  void Add(std::string_view name, std::string_view address, std::string_view status,
           std::int32_t percent, std::int32_t capital);
  // The same with the texts in Windows-1251, decoded on the way in, as a
  // bank file holds them.
  void AddCp1251(std::string_view name, std::string_view address, std::string_view status,
                 std::int32_t percent, std::int32_t capital);
  // Name, address, status, percent, capital joined by CR.
  // 0 <= i < Length().
  std::string ItemText(std::int32_t i) const;
  // The same text appended to `out`, for callers that build many rows in
  // one buffer.
  void AppendItemText(std::string& out, std::int32_t i) const;
  // key 1: by capital, 0: by percent, descending and stable; others: no-op.
  // With a progress, Cancelled may be thrown, the order then unchanged.
  void Sort(std::uint8_t key, Progress* progress = nullptr);
  // switch 1 moves the bankrupts (capital 0) out of the live region;
  // "Никаких банкротов, сэр" when none moved. With a progress, Cancelled
  // may be thrown, the register then unchanged and no notice shown.
  void RemoveBankrupts(std::uint8_t sw, Progress* progress = nullptr);
  // Puts the live banks into a new order: order[i] is the current position
  // of the bank that goes to position i, a permutation of 0 .. Count() - 1.
  // The inactive entries stay behind them. With a progress, Cancelled may
  // be thrown, the order then unchanged. `room` is memory to build the new
  // order in, a caller's scratch whose pages are touched already.
  void Reorder(const PackedOrder& order, Progress* progress = nullptr, PageArray<Entry> room = {});

  // The number of entries, inactive ones included.
  std::int64_t Length() const;
  // The bank at a position, 0 <= i < Length() (a placeholder included);
  // valid until the register changes.
  BankView Item(std::int32_t i) const;
  // A hint that Item(i) is read soon. After a sort the banks' texts lie in
  // no particular order, so a caller going through the banks asks for them a
  // few dozen banks ahead, and the reads wait for memory all at once.
  // Always inline: GCC takes a function that only prefetches for one
  // without effects, and drops calls to the part it splits off.
  [[gnu::always_inline]] void Prefetch(std::int32_t i) const {
    if (i >= 0 && static_cast<std::size_t>(i) < entries_.size())
      texts_.Prefetch(entries_[static_cast<std::size_t>(i)].Texts);
  }

  // Where bank i's texts lie in the store (0 <= i < Count()), and the texts
  // found there. Texts stored later lie further on: a caller reading many
  // banks' texts in the order of these offsets reads memory in order.
  std::uint64_t TextsOffset(std::int32_t i) const {
    return entries_[static_cast<std::size_t>(i)].Texts;
  }
  BankTexts::Stored TextsAt(std::uint64_t offset) const { return texts_.At(offset); }
  // A live bank's entry: its texts' offset and its numbers (0 <= i < Count()).
  const Entry& EntryAt(std::int32_t i) const { return entries_[static_cast<std::size_t>(i)]; }
  std::size_t TextBytes() const { return texts_.Bytes(); }

  // Every stored text's bytes, with their lengths between them and texts
  // of banks gone: a search scans them all at once before it goes bank by
  // bank.
  std::string_view StoredTexts() const { return texts_.All(); }

  // Room for this many banks without reallocation; only a hint, so a
  // request that memory cannot meet is ignored.
  void Reserve(std::int64_t banks);

  // ---- Steps that can be undone (StorageEdits.cpp) ----
  // Texts of banks that left the register stay in the store, so that an undo
  // can bring the banks back by their entries alone.
  void KeepTexts() { keepTexts_ = true; }
  // One bank's stored texts and numbers.
  struct SavedBank {
    std::string Texts;
    std::int32_t Percent = 0;
    std::int32_t Capital = 0;
  };
  SavedBank Saved(std::int32_t i) const;
  // A bank as Add would store it, its texts capitalised, stored nowhere yet.
  static SavedBank Typed(std::string_view name, std::string_view address, std::string_view status,
                         std::int32_t percent, std::int32_t capital);
  // A live bank replaced in place, its texts capitalised as an added bank's.
  void Change(std::int32_t i, std::string_view name, std::string_view address,
              std::string_view status, std::int32_t percent, std::int32_t capital);
  void Put(std::int32_t i, const SavedBank& bank);
  void Append(const SavedBank& bank);
  void RemoveLast();
  // Appends the live banks of another register behind the live ones, as
  // they are stored there; all or none (memory).
  void AppendAll(const BanksStorage& from);
  // Takes the last n live banks out again.
  void RemoveLast(std::int32_t n);
  // Live banks taken out of the register, and where they were.
  struct Taken {
    std::vector<std::int32_t> Places;
    PageArray<Entry> Entries;  // in huge pages: a million are 16 MB of fresh memory
  };
  // Takes out the live banks at `places` (ascending, distinct), which move
  // into the result; the others keep their order. Cancelled or
  // std::bad_alloc may be thrown while nothing has changed, `places` then as
  // they were.
  Taken Take(std::vector<std::int32_t>&& places, Progress* progress = nullptr);
  // Puts the banks back where they were.
  void PutBack(const Taken& taken, Progress* progress = nullptr);
  // RemoveBankrupts(1) that tells what moved: the places of the exchanges in
  // the order made, and the removed banks.
  Taken RemoveBankruptsNoting(Progress* progress = nullptr);
  void PutBackBankrupts(const Taken& taken, Progress* progress = nullptr);
  // The order Sort(key) would give, key 1 or 0.
  PackedOrder SortOrder(std::uint8_t key, Progress* progress = nullptr,
                        PageArray<Entry>* room = nullptr) const;
  // The order of the live banks by a number, banks of equal value in their
  // present order: order[i] is the position of the bank that goes to
  // position i. Cancelled or std::bad_alloc may be thrown; nothing in the
  // register changes. Its scratch memory goes to `room`, for Reorder.
  enum class Number : std::uint8_t { Percent, Capital };
  PackedOrder NumberOrder(Number number, bool descending, Progress* progress = nullptr,
                          PageArray<Entry>* room = nullptr) const;
  // The order before Reorder(order).
  void Unorder(const PackedOrder& order, Progress* progress = nullptr);

 private:
  // Room for one more entry, made before its texts are stored.
  void MakeRoom();
  // Discards the inactive entries behind the live ones.
  void DropInactive();
  // Stores the entry of a bank whose texts are stored, discarding the
  // inactive entries; room for it must have been made.
  void Push(std::uint64_t texts, std::int32_t percent, std::int32_t capital);
  // Moves the live texts into a fresh store, when memory allows.
  void Compact() noexcept;
  void RemoveBankruptsInto(std::vector<std::int32_t>* places, Progress* progress);
  // Entries in a new order, new[place(i)] = old[i].
  template <class Place>
  void Permute(std::size_t n, Place place, Progress* progress);

  BankTexts texts_;
  PageArray<Entry> entries_;
  // Bytes of texts_ that no entry refers to any more.
  std::size_t unused_ = 0;
  // Placeholders behind the entries, made only when looked at.
  std::int32_t placeholders_ = 0;
  std::int32_t count_ = 0;
  bool keepTexts_ = false;
};
