#pragma once
// Which banks of the register a filter lets through, found on every core.
#include <cstdint>

#include "PlaceList.h"

class BankFilter;
class BanksStorage;
class Progress;

// The places of the live banks that meet every condition, ascending. With a
// progress, Cancelled may be thrown.
PlaceList MatchingPlaces(const BanksStorage& storage, const BankFilter& filter,
                         Progress* progress = nullptr);

// Whether the live bank at `place` meets every condition.
bool BankMatches(const BanksStorage& storage, const BankFilter& filter, std::int32_t place);
