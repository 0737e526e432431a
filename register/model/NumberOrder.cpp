// The order of the live banks by percent or capital: small keyed items
// sorted by a stable radix sort, their memory handed on to the reorder.
#include <algorithm>
#include <utility>

#include "Progress.h"
#include "SharedWork.h"
#include "StableOrder.h"
#include "Storage.h"

namespace {

// A bank's key and its present position, small so that the sort's sweeps
// stay quick.
struct Keyed {
  std::uint32_t Key;
  std::int32_t Place;
};

}  // namespace

namespace {

template <class Field>
PackedOrder OneCoreOrder(const BanksStorage::Entry* entries, std::size_t n, Field field,
                         std::uint32_t flip, Progress* progress, PageArray<Keyed>& scratch) {
  constexpr std::size_t kBlock = stable_order::kBlock;
  const std::int64_t total =
      stable_order::Steps(static_cast<std::int64_t>(n)) + 2 * static_cast<std::int64_t>(n);
  Keyed* const items = scratch.extend(2 * n);
  Keyed* const sorted = items + n;
  for (std::size_t start = 0; start < n; start += kBlock) {
    ReportProgress(progress, static_cast<std::int64_t>(start), total);
    const std::size_t stop = std::min(n, start + kBlock);
    for (std::size_t i = start; i < stop; ++i)
      items[i] =
          Keyed{static_cast<std::uint32_t>(entries[i].*field) ^ flip, static_cast<std::int32_t>(i)};
  }
  std::int64_t done = static_cast<std::int64_t>(n);
  stable_order::StableSortInto(
      items, n, sorted, [](const Keyed& k) { return k.Key; }, progress, done, total);
  PackedOrder order(n);
  {
    PackedOrder::Writer writer(order);
    for (std::size_t start = 0; start < n; start += kBlock) {
      ReportProgress(progress, done + static_cast<std::int64_t>(start), total);
      const std::size_t stop = std::min(n, start + kBlock);
      for (std::size_t i = start; i < stop; ++i) writer.Add(sorted[i].Place);
    }
  }
  return order;
}

}  // namespace

PackedOrder BanksStorage::NumberOrder(Number number, bool descending, Progress* progress,
                                      PageArray<Entry>* room) const {
  const auto n = static_cast<std::size_t>(count_);
  if (count_ < stable_order::kSharedFrom) {
    const std::uint32_t flip = descending ? 0x7FFFFFFFu : 0x80000000u;
    PageArray<Keyed> scratch;
    PackedOrder order = OneCoreOrder(entries_.data(), n,
                                     number == Number::Capital ? &Entry::Capital : &Entry::Percent,
                                     flip, progress, scratch);
    if (room) *room = std::move(scratch).Recast<Entry>();
    return order;
  }
  SharedWork work;
  work.Total = stable_order::Steps(count_) + 2 * std::int64_t{count_};
  const std::int32_t Entry::*const field =
      number == Number::Capital ? &Entry::Capital : &Entry::Percent;
  // The sign bit flipped maps signed order to unsigned; the other bits
  // flipped as well make it descending.
  const std::uint32_t flip = descending ? 0x7FFFFFFFu : 0x80000000u;
  // The items, then the same sorted: one array, handed on to Reorder at the
  // end, as fresh memory costs the kernel's clearing of every page.
  PageArray<Keyed> scratch;
  Keyed* const items = scratch.extend(2 * n);
  Keyed* const sorted = items + n;
  const Entry* const entries = entries_.data();
  const int shares = SharesFor(count_, stable_order::detail::kShareItems);
  RunShares(shares, work, progress, [&](int share) {
    const auto [first, last] = ShareOf(count_, share, shares);
    for (std::int64_t start = first; start < last && !work.Stopped();
         start += stable_order::kBlock) {
      const std::int64_t stop = std::min<std::int64_t>(last, start + stable_order::kBlock);
      for (std::int64_t i = start; i < stop; ++i)
        items[i] = Keyed{static_cast<std::uint32_t>(entries[i].*field) ^ flip,
                         static_cast<std::int32_t>(i)};
      work.Add(stop - start);
    }
  });
  std::int64_t done = work.Done;
  stable_order::SharedSortInto(
      items, n, sorted, [](const Keyed& k) { return k.Key; }, progress, done, work.Total);
  work.Done = done;
  PackedOrder order(n);
  stable_order::SharedWrite(
      order, n, [&](std::size_t i) { return sorted[i].Place; }, work, progress);
  if (room) *room = std::move(scratch).Recast<Entry>();
  return order;
}
