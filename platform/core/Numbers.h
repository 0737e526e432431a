#pragma once
// Integer conversion with the run-time library's rules: leading blanks, one
// sign, decimal or hexadecimal ("$", "x", "X", "0x", "0X"), nothing after the
// digits. ErrorPos is 0 for a valid text, otherwise the 1-based position of
// the first offending character (past the end when the text ends too early).
#include <cstdint>
#include <string>
#include <string_view>

struct ParsedInteger {
  std::int32_t Value = 0;
  int ErrorPos = 0;
};

[[nodiscard]] ParsedInteger ParseInteger(std::string_view text);

// Plain decimal, "-" for negatives, no leading zeros or blanks.
std::string FormatInteger(std::int32_t value);
