/*
 * Joins two counts, grouped by GroupedCount, into a long and a short Russian phrase.
 */
#include "ShownCountText.h"

#include "RussianCount.h"

std::string ShownBanksText(std::int64_t shown, std::int64_t all) {
  return "Показано банков: " + GroupedCount(shown) + " из " + GroupedCount(all);
}

std::string ShownShortText(std::int64_t shown, std::int64_t all) {
  return "Показано: " + GroupedCount(shown) + " из " + GroupedCount(all);
}
