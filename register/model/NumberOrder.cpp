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

PackedOrder BanksStorage::NumberOrder(Number number, bool descending, Progress* progress,
                                      PageArray<Entry>* room) const {
  constexpr std::size_t kBlock = stable_order::kBlock;
  const auto n = static_cast<std::size_t>(count_);
  const std::int64_t total = stable_order::Steps(count_) + 2 * std::int64_t{count_};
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
  const auto fill = [&](std::size_t start, std::size_t stop) {
    for (std::size_t i = start; i < stop; ++i)
      items[i] =
          Keyed{static_cast<std::uint32_t>(entries[i].*field) ^ flip, static_cast<std::int32_t>(i)};
  };
  const auto key = [](const Keyed& k) { return k.Key; };
  PackedOrder order(n);
  if (count_ < stable_order::kSharedFrom) {
    // One core, reporting by its own steps.
    for (std::size_t start = 0; start < n; start += kBlock) {
      ReportProgress(progress, static_cast<std::int64_t>(start), total);
      fill(start, std::min(n, start + kBlock));
    }
    std::int64_t done = count_;
    stable_order::StableSortInto(items, n, sorted, key, progress, done, total);
    PackedOrder::Writer writer(order);
    for (std::size_t start = 0; start < n; start += kBlock) {
      ReportProgress(progress, done + static_cast<std::int64_t>(start), total);
      const std::size_t stop = std::min(n, start + kBlock);
      for (std::size_t i = start; i < stop; ++i) writer.Add(sorted[i].Place);
    }
  } else {
    SharedWork work;
    work.Total = total;
    const int shares = SharesFor(count_, stable_order::detail::kShareItems);
    RunShares(shares, work, progress, [&](int share) {
      const auto [first, last] = ShareOf(count_, share, shares);
      InSharedBlocks(first, last, kBlock, work, [&](std::int64_t start, std::int64_t stop) {
        fill(static_cast<std::size_t>(start), static_cast<std::size_t>(stop));
      });
    });
    std::int64_t done = work.Done;
    stable_order::SharedSortInto(items, n, sorted, key, progress, done, total);
    work.Done = done;
    stable_order::SharedWrite(
        order, n, [&](std::size_t i) { return sorted[i].Place; }, work, progress);
  }
  if (room) *room = std::move(scratch).Recast<Entry>();
  return order;
}
