#include "SelectionTotals.h"

#include <algorithm>
#include <vector>

#include "SharedWork.h"
#include "Storage.h"
#include "TaskCrew.h"

namespace {

// Below this many banks a share costs more to hand out than to add up.
constexpr std::int64_t kLeastShare = 1 << 16;

// The banks at place(i) for i in first .. stop - 1.
template <typename PlaceOf>
SelectionTotals AddUp(const BanksStorage& storage, std::int64_t first, std::int64_t stop,
                      PlaceOf place) {
  SelectionTotals totals;
  for (std::int64_t i = first; i < stop; ++i) {
    const BanksStorage::Entry& entry = storage.EntryAt(place(i));
    totals.CapitalSum += entry.Capital;
    totals.PercentSum += entry.Percent;
  }
  totals.Banks = stop - first;
  return totals;
}

// AddUp over 0 .. n - 1, in shares on every core when n is large.
template <typename PlaceOf>
SelectionTotals AddUpShared(const BanksStorage& storage, std::int64_t n, PlaceOf place) {
  const int shares = SharesFor(n, kLeastShare);
  if (shares <= 1) return AddUp(storage, 0, n, place);
  std::vector<SelectionTotals> parts(static_cast<std::size_t>(shares));
  TaskCrew crew(static_cast<std::size_t>(shares), [&](std::size_t share) {
    const auto range = ShareOf(n, static_cast<int>(share), shares);
    parts[share] = AddUp(storage, range.first, range.second, place);
  });
  SelectionTotals totals;
  for (std::size_t share = 0; share < parts.size(); ++share) {
    crew.WaitFor(share, [] {});
    totals += parts[share];
  }
  return totals;
}

}  // namespace

SelectionTotals& SelectionTotals::operator+=(const SelectionTotals& other) {
  Banks += other.Banks;
  CapitalSum += other.CapitalSum;
  PercentSum += other.PercentSum;
  return *this;
}

SelectionTotals TotalsOf(const BanksStorage& storage, PlaceRun run) {
  // Only live banks: a run never reaches past them, but a stale one might.
  const std::int32_t first = std::clamp(run.First, 0, storage.Count());
  const std::int32_t stop = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(std::int64_t{run.First} + run.Count, first, storage.Count()));
  return AddUpShared(storage, stop - first,
                     [first](std::int64_t i) { return first + static_cast<std::int32_t>(i); });
}

SelectionTotals TotalsOf(const BanksStorage& storage, std::span<const std::int32_t> places) {
  const std::int32_t live = storage.Count();
  // A place past the live banks (a stale list) counts for nothing.
  if (std::any_of(places.begin(), places.end(),
                  [live](std::int32_t place) { return place < 0 || place >= live; })) {
    SelectionTotals totals;
    for (const std::int32_t place : places) AddBank(totals, storage, place);
    return totals;
  }
  return AddUpShared(storage, static_cast<std::int64_t>(places.size()),
                     [places](std::int64_t i) { return places[static_cast<std::size_t>(i)]; });
}

void AddBank(SelectionTotals& totals, const BanksStorage& storage, std::int32_t place) {
  if (place < 0 || place >= storage.Count()) return;
  const BanksStorage::Entry& entry = storage.EntryAt(place);
  ++totals.Banks;
  totals.CapitalSum += entry.Capital;
  totals.PercentSum += entry.Percent;
}
