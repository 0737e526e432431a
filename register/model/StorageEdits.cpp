// The register's operations for steps that can be undone: one bank changed,
// chosen banks taken out and put back, bankrupts removed and brought back,
// and the live banks put into an order and back.
#include <algorithm>
#include <cassert>
#include <utility>

#include "Progress.h"
#include "StableOrder.h"
#include "Storage.h"

namespace {

constexpr std::int64_t kBlock = 1 << 16;

}  // namespace

BanksStorage::SavedBank BanksStorage::Saved(std::int32_t i) const {
  const Entry& entry = entries_[static_cast<std::size_t>(i)];
  return SavedBank{std::string(texts_.Raw(entry.Texts)), entry.Percent, entry.Capital};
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

void BanksStorage::RemoveLast() {
  assert(count_ > 0);
  --count_;
  unused_ += texts_.SizeAt(entries_[static_cast<std::size_t>(count_)].Texts);
  entries_.truncate(static_cast<std::size_t>(count_));
}

BanksStorage::Taken BanksStorage::Take(std::vector<std::int32_t>&& places, Progress* progress) {
  Taken taken;
  const auto k = static_cast<std::int64_t>(places.size());
  const std::int64_t total = k + entries_.size();
  ReportProgress(progress, 0, total);
  // Room reserved, and touched as it fills, in reported steps: fresh memory
  // costs more than the copy.
  taken.Entries.reserve(places.size());
  for (std::int64_t j = 0; j < k; ++j) {
    assert(places[j] >= 0 && places[j] < count_ && (j == 0 || places[j - 1] < places[j]));
    taken.Entries.push_back(entries_[static_cast<std::size_t>(places[j])]);
    if (j % kBlock == 0) ReportProgress(progress, j, total);
  }
  // The last chance to stop; from here on the register changes.
  ReportProgress(progress, k, total);
  taken.Places = std::move(places);
  if (k == 0) return taken;
  // The banks between two places move down as runs.
  std::size_t to = static_cast<std::size_t>(taken.Places[0]);
  for (std::size_t j = 0; j < taken.Places.size(); ++j) {
    const std::size_t from = static_cast<std::size_t>(taken.Places[j]) + 1;
    const std::size_t end = j + 1 < taken.Places.size()
                                ? static_cast<std::size_t>(taken.Places[j + 1])
                                : entries_.size();
    std::copy(entries_.data() + from, entries_.data() + end, entries_.data() + to);
    to += end - from;
    if (j % kBlock == 0) ReportWithoutStop(progress, k + static_cast<std::int64_t>(from), total);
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
  // Merged from the back, so that every entry moves once.
  std::size_t from = size;
  std::size_t j = k;
  for (std::size_t at = size + k; at-- > 0 && j > 0;) {
    if (static_cast<std::size_t>(taken.Places[j - 1]) == at) {
      entries_[at] = taken.Entries[--j];
    } else {
      entries_[at] = entries_[--from];
    }
    if (at % kBlock == 0) ReportWithoutStop(progress, total - static_cast<std::int64_t>(at), total);
  }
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
  taken.Entries.assign(entries_.data() + count_, entries_.data() + before);
  return taken;
}

void BanksStorage::PutBackBankrupts(const Taken& taken, Progress* progress) {
  const std::size_t k = taken.Entries.size();
  const auto total = static_cast<std::int64_t>(k);
  ReportProgress(progress, 0, total);
  entries_.truncate(static_cast<std::size_t>(count_));
  entries_.make_room(k);
  ReportProgress(progress, 0, total);
  std::copy(taken.Entries.begin(), taken.Entries.end(), entries_.extend(k));
  // The exchanges undone, the last first: the j-th bankrupt found changed
  // places with the bank then last of the live region.
  const std::size_t n = static_cast<std::size_t>(count_) + k;
  for (std::size_t j = k; j-- > 0;) {
    std::swap(entries_[static_cast<std::size_t>(taken.Places[j])], entries_[n - 1 - j]);
    if (j % kBlock == 0) ReportWithoutStop(progress, static_cast<std::int64_t>(k - j), total);
  }
  count_ = static_cast<std::int32_t>(n);
}

std::vector<std::int32_t> BanksStorage::SortOrder(std::uint8_t key, Progress* progress) const {
  const auto n = static_cast<std::size_t>(count_);
  // Filled as it is touched, in reported steps, like every large array here.
  std::vector<std::int32_t> order;
  order.reserve(n);
  struct Keyed {
    std::uint32_t Key;
    std::int32_t Place;
  };
  const std::int64_t total = stable_order::Steps(count_) + 2 * std::int64_t{count_};
  std::int64_t done = 0;
  PageArray<Keyed> keyed;
  Keyed* const items = keyed.extend(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Entry& e = entries_[i];
    const std::int32_t value = key == 1 ? e.Capital : key == 0 ? e.Percent : 0;
    // Descending by the signed value: the sign bit flipped and complemented.
    items[i] =
        Keyed{~(static_cast<std::uint32_t>(value) ^ 0x80000000u), static_cast<std::int32_t>(i)};
    if (i % kBlock == 0) ReportProgress(progress, static_cast<std::int64_t>(i), total);
  }
  done = static_cast<std::int64_t>(n);
  PageArray<Keyed> sorted;
  stable_order::StableSortInto(
      items, n, sorted, [](const Keyed& k) { return k.Key; }, progress, done, total);
  for (std::size_t i = 0; i < n; ++i) {
    order.push_back(sorted[i].Place);
    if (i % kBlock == 0) ReportProgress(progress, done + static_cast<std::int64_t>(i), total);
  }
  return order;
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

void BanksStorage::Unorder(const std::vector<std::int32_t>& order, Progress* progress) {
  Permute(
      order.size(), [&](std::size_t i) { return order[i]; }, progress);
}
