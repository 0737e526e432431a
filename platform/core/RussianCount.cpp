/*
 * Chooses the noun by the number's last two digits and sets it after the grouped digits, parted by
 * an ordinary space.
 */
#include "RussianCount.h"

std::string RussianCount(std::int64_t n, std::string_view one, std::string_view few,
                         std::string_view many) {
  const std::int64_t last2 = (n < 0 ? -n : n) % 100;
  const std::int64_t last = last2 % 10;
  std::string_view noun = many;
  // 11 to 14 keep `many` whatever their last digit: 111 takes `many`, 121 takes `one`.
  if (last2 < 11 || last2 > 14) {
    if (last == 1)
      noun = one;
    else if (last >= 2 && last <= 4)
      noun = few;
  }
  std::string out = GroupedCount(n);
  out += ' ';
  out += noun;
  return out;
}

std::string GroupedCount(std::int64_t n) {
  const std::string digits = std::to_string(n);
  const std::size_t first = digits[0] == '-' ? 1 : 0;
  std::string out = digits.substr(0, first);
  for (std::size_t i = first; i < digits.size(); ++i) {
    // Groups count from the right: 1234567 parts before 2 and before 5.
    if (i > first && (digits.size() - i) % 3 == 0) out += "\u202f";
    out += digits[i];
  }
  return out;
}
