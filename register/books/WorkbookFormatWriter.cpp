/*
 * Computes a sheet's share of the banks and grows the row buffer.
 */
#include "WorkbookFormatWriter.h"

#include <algorithm>

std::int64_t BookShape::SheetBanks(int sheet) const {
  const std::int64_t first = static_cast<std::int64_t>(sheet) * BanksPerSheet;
  return std::clamp<std::int64_t>(Banks - first, 0, BanksPerSheet);
}

char* SheetRows::Room(std::size_t most) {
  // Growing may move Bytes, so pointers from an earlier At() become invalid.
  if (Bytes.size() - Used < most) Bytes.resize(std::max(2 * Bytes.size(), Used + most));
  return At();
}
