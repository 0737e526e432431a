#pragma once
// The order of the live banks by any of their five values, for
// BanksStorage::Reorder: texts in Russian alphabetical order (CollationKeys),
// numbers by value, ascending or descending, banks that compare equal in
// their present order.
#include <cstdint>
#include <vector>

#include "PackedOrder.h"

#include "Storage.h"

class Progress;

enum class SortColumn : std::uint8_t { Name, Address, Status, Percent, Capital };

// order[i] is the present position of the bank that goes to position i. The
// texts are ranked on threads of their own while the calling thread reports
// to `progress`; Cancelled may be thrown, or std::bad_alloc. Nothing in the
// register changes.
// Its scratch memory goes to `room`, for BanksStorage::Reorder.
PackedOrder ColumnOrder(const BanksStorage& banks, SortColumn column, bool descending,
                        Progress* progress = nullptr,
                        PageArray<BanksStorage::Entry>* room = nullptr);
