/*
 * Picks the noun by the last digits of the number, its sign ignored.
 */
#include "RussianCount.h"

std::string RussianCount(std::int64_t n, std::string_view one, std::string_view few,
                         std::string_view many) {
  const std::int64_t last2 = (n < 0 ? -n : n) % 100;
  const std::int64_t last = last2 % 10;
  std::string_view noun = many;
  // 11 to 14 keep `many`: 112 gives last2 = 12, while 22 gives `few`.
  if (last2 < 11 || last2 > 14) {
    if (last == 1)
      noun = one;
    else if (last >= 2 && last <= 4)
      noun = few;
  }
  std::string out = std::to_string(n);
  out += ' ';
  out += noun;
  return out;
}
