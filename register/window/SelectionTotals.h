#pragma once
// What the work layout's status bar says of the banks a selection covers:
// their count and the sums of their capitals and percents, added up on
// every core for a large selection.
#include <cstdint>
#include <span>

#include "BankGrid.h"

class BanksStorage;

struct SelectionTotals {
  std::int64_t Banks = 0;
  std::int64_t CapitalSum = 0;
  std::int64_t PercentSum = 0;

  SelectionTotals& operator+=(const SelectionTotals& other);
  bool operator==(const SelectionTotals&) const = default;
};

// The live banks at places run.First .. run.First + run.Count - 1.
SelectionTotals TotalsOf(const BanksStorage& storage, PlaceRun run);
// The live banks at these places (a filtered view's rows).
SelectionTotals TotalsOf(const BanksStorage& storage, std::span<const std::int32_t> places);
// The bank at one place added to `totals`.
void AddBank(SelectionTotals& totals, const BanksStorage& storage, std::int32_t place);
