// The register's operations for steps that can be undone: one bank changed,
// chosen banks taken out and put back, bankrupts removed and brought back,
// and the live banks put into an order and back.
#include <algorithm>
#include <cassert>
#include <utility>

#include "Progress.h"
#include "Storage.h"

namespace {

constexpr std::int64_t kBlock = 1 << 16;

}  // namespace

BanksStorage::SavedBank BanksStorage::Saved(std::int32_t i) const {
  const Entry& entry = entries_[static_cast<std::size_t>(i)];
  return SavedBank{std::string(texts_.Raw(entry.Texts)), entry.Percent, entry.Capital};
}

BanksStorage::SavedBank BanksStorage::Typed(std::string_view name, std::string_view address,
                                            std::string_view status, std::int32_t percent,
                                            std::int32_t capital) {
  return SavedBank{BankTexts::Encode(name, address, status), percent, capital};
}

void BanksStorage::Change(std::int32_t i, std::string_view name, std::string_view address,
                          std::string_view status, std::int32_t percent, std::int32_t capital) {
  assert(i >= 0 && i < count_);
  const std::uint64_t texts = texts_.Append(name, address, status);
  Entry& entry = entries_[static_cast<std::size_t>(i)];
  unused_ += texts_.SizeAt(entry.Texts);
  entry = Entry{texts, percent, capital};
}

void BanksStorage::Put(std::int32_t i, const SavedBank& bank) {
  assert(i >= 0 && i < count_);
  const std::uint64_t texts = texts_.AppendRaw(bank.Texts);
  Entry& entry = entries_[static_cast<std::size_t>(i)];
  unused_ += texts_.SizeAt(entry.Texts);
  entry = Entry{texts, bank.Percent, bank.Capital};
}

void BanksStorage::Append(const SavedBank& bank) {
  MakeRoom();
  Push(texts_.AppendRaw(bank.Texts), bank.Percent, bank.Capital);
}

void BanksStorage::RemoveLast() { RemoveLast(1); }

void BanksStorage::AppendAll(const BanksStorage& from) {
  const auto n = static_cast<std::size_t>(from.count_);
  if (n == 0) return;
  const auto live = static_cast<std::size_t>(count_);
  // Room for the entries first, then the texts: a failure of either leaves
  // the banks as they were, texts stored by then only unused.
  entries_.reserve(live + n);
  PageArray<std::uint64_t> offsets;
  offsets.extend(n);
  const std::size_t textsBefore = texts_.Bytes();
  try {
    for (std::size_t i = 0; i < n; ++i)
      offsets[i] = texts_.AppendFrom(from.texts_, from.entries_[i].Texts);
  } catch (...) {
    unused_ += texts_.Bytes() - textsBefore;
    throw;
  }
  // The inactive entries go, as with every add.
  DropInactive();
  for (std::size_t i = 0; i < n; ++i)
    entries_.push_back(Entry{offsets[i], from.entries_[i].Percent, from.entries_[i].Capital});
  count_ += from.count_;
}

void BanksStorage::RemoveLast(std::int32_t n) {
  assert(n >= 0 && n <= count_);
  for (std::int32_t i = 0; i < n; ++i) {
    --count_;
    unused_ += texts_.SizeAt(entries_[static_cast<std::size_t>(count_)].Texts);
  }
  entries_.truncate(static_cast<std::size_t>(count_));
}

namespace {

// Moves entries [from, end) down to `to`, returning the new `to`. Runs
// between two removed banks are mostly short, where a call to memmove costs
// more than the copy.
std::size_t MoveDown(BanksStorage::Entry* entries, std::size_t from, std::size_t end,
                     std::size_t to) {
  if (end - from >= 32) {
    std::copy(entries + from, entries + end, entries + to);
    return to + (end - from);
  }
  for (; from < end; ++from) entries[to++] = entries[from];
  return to;
}

// Undoes the taking of the first k banks of `taken` from a region that ended
// at `end`, its kept banks now below `kept`: merged from the back, so that
// every entry moves once.
void MergeBack(BanksStorage::Entry* entries, std::size_t end, std::size_t kept,
               const BanksStorage::Taken& taken, std::size_t k, Progress* progress,
               std::int64_t total) {
  for (std::size_t at = end; at-- > 0 && k > 0;) {
    if (static_cast<std::size_t>(taken.Places[k - 1]) == at) {
      entries[at] = taken.Entries[--k];
    } else {
      entries[at] = entries[--kept];
    }
    if (at % kBlock == 0) ReportWithoutStop(progress, total - static_cast<std::int64_t>(at), total);
  }
}

}  // namespace

BanksStorage::Taken BanksStorage::Take(std::vector<std::int32_t>&& places, Progress* progress) {
  Taken taken;
  const std::size_t k = places.size();
  const std::size_t size = entries_.size();
  const auto total = static_cast<std::int64_t>(size);
  ReportProgress(progress, 0, total);
  // Room first: a failure to get it leaves `places` as they were.
  taken.Entries.reserve(k);
  taken.Places = std::move(places);
  if (k == 0) return taken;
  // One pass: each taken bank saved, the run behind it moved down. A stop
  // puts back what was taken so far, so that nothing has changed.
  Entry* const entries = entries_.data();
  std::size_t to = static_cast<std::size_t>(taken.Places[0]);
  std::size_t j = 0;
  try {
    while (j < k) {
      const std::size_t stop = std::min(k, j + static_cast<std::size_t>(kBlock));
      for (; j < stop; ++j) {
        const auto at = static_cast<std::size_t>(taken.Places[j]);
        assert(at < static_cast<std::size_t>(count_) &&
               (j == 0 || taken.Places[j - 1] < taken.Places[j]));
        taken.Entries.push_back(entries[at]);
        to = MoveDown(entries, at + 1,
                      j + 1 < k ? static_cast<std::size_t>(taken.Places[j + 1]) : size, to);
      }
      ReportProgress(progress, j < k ? taken.Places[j] : total, total);
    }
  } catch (const Cancelled&) {
    MergeBack(entries, j < k ? static_cast<std::size_t>(taken.Places[j]) : size, to, taken, j,
              nullptr, total);
    places = std::move(taken.Places);
    throw;
  }
  entries_.truncate(to);
  count_ -= static_cast<std::int32_t>(k);
  return taken;
}

void BanksStorage::PutBack(const Taken& taken, Progress* progress) {
  const std::size_t k = taken.Places.size();
  const std::size_t size = entries_.size();
  const auto total = static_cast<std::int64_t>(size + k);
  ReportProgress(progress, 0, total);
  entries_.make_room(k);
  ReportProgress(progress, 0, total);
  entries_.extend(k);
  MergeBack(entries_.data(), size + k, size, taken, k, progress, total);
  count_ += static_cast<std::int32_t>(k);
  placeholders_ = 0;
}

BanksStorage::Taken BanksStorage::RemoveBankruptsNoting(Progress* progress) {
  Taken taken;
  const std::int32_t before = count_;
  RemoveBankruptsInto(&taken.Places, progress);
  if (count_ == before) return taken;
  // Nothing can stop now, and the copy is of the removed banks only; they
  // stay behind the live ones as well, until the next Add.
  const auto removed = static_cast<std::size_t>(before - count_);
  std::copy(entries_.data() + count_, entries_.data() + before, taken.Entries.extend(removed));
  return taken;
}

void BanksStorage::PutBackBankrupts(const Taken& taken, Progress* progress) {
  const std::size_t k = taken.Entries.size();
  const auto total = static_cast<std::int64_t>(k);
  ReportProgress(progress, 0, total);
  entries_.truncate(static_cast<std::size_t>(count_));
  entries_.make_room(k);
  ReportProgress(progress, 0, total);
  std::copy(taken.Entries.data(), taken.Entries.data() + k, entries_.extend(k));
  // The exchanges undone, the last first: the j-th bankrupt found changed
  // places with the bank then last of the live region.
  const std::size_t n = static_cast<std::size_t>(count_) + k;
  for (std::size_t j = k; j-- > 0;) {
    std::swap(entries_[static_cast<std::size_t>(taken.Places[j])], entries_[n - 1 - j]);
    if (j % kBlock == 0) ReportWithoutStop(progress, static_cast<std::int64_t>(k - j), total);
  }
  count_ = static_cast<std::int32_t>(n);
}

PackedOrder BanksStorage::SortOrder(std::uint8_t key, Progress* progress,
                                    PageArray<Entry>* room) const {
  return NumberOrder(key == 1 ? Number::Capital : Number::Percent, true, progress, room);
}

template <class Place>
void BanksStorage::Permute(std::size_t n, Place place, Progress* progress) {
  assert(n == static_cast<std::size_t>(count_));
  const auto total = static_cast<std::int64_t>(entries_.size());
  ReportProgress(progress, 0, total);
  PageArray<Entry> moved;
  Entry* const to = moved.extend(entries_.size());
  for (std::size_t i = 0; i < n; ++i) {
    to[static_cast<std::size_t>(place(i))] = entries_[i];
    if (i % kBlock == 0) ReportProgress(progress, static_cast<std::int64_t>(i), total);
  }
  std::copy(entries_.data() + n, entries_.data() + entries_.size(), to + n);
  // The last chance to stop: nothing has moved yet.
  ReportProgress(progress, total, total);
  entries_ = std::move(moved);
}

void BanksStorage::Unorder(const PackedOrder& order, Progress* progress) {
  Permute(
      order.size(), [&](std::size_t i) { return order[i]; }, progress);
}
