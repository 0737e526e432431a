#include "SelectionTotals.h"

#include <algorithm>
#include <vector>

#include "SharedWork.h"
#include "Storage.h"
#include "TaskCrew.h"

namespace {

// Below this many banks a share costs more to hand out than to add up.
constexpr std::int64_t kLeastShare = 1 << 16;

SelectionTotals AddUp(const BanksStorage& storage, std::int32_t first, std::int32_t stop) {
  SelectionTotals totals;
  for (std::int32_t i = first; i < stop; ++i) {
    const BanksStorage::Entry& entry = storage.EntryAt(i);
    totals.CapitalSum += entry.Capital;
    totals.PercentSum += entry.Percent;
  }
  totals.Banks = stop - first;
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
  const std::int64_t n = stop - first;
  const int shares = SharesFor(n, kLeastShare);
  if (shares <= 1) return AddUp(storage, first, stop);
  std::vector<SelectionTotals> parts(static_cast<std::size_t>(shares));
  TaskCrew crew(static_cast<std::size_t>(shares), [&](std::size_t share) {
    const auto range = ShareOf(n, static_cast<int>(share), shares);
    parts[share] = AddUp(storage, first + static_cast<std::int32_t>(range.first),
                         first + static_cast<std::int32_t>(range.second));
  });
  SelectionTotals totals;
  for (std::size_t share = 0; share < parts.size(); ++share) {
    crew.WaitFor(share, [] {});
    totals += parts[share];
  }
  return totals;
}

void AddBank(SelectionTotals& totals, const BanksStorage& storage, std::int32_t place) {
  if (place < 0 || place >= storage.Count()) return;
  const BanksStorage::Entry& entry = storage.EntryAt(place);
  ++totals.Banks;
  totals.CapitalSum += entry.Capital;
  totals.PercentSum += entry.Percent;
}
