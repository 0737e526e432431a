#include "Numbers.h"

#include <charconv>

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Positions are counted from 1. Everything before the first offending
// character is ASCII, so byte positions are character positions.
ParsedInteger Failure(std::uint32_t magnitude, std::size_t index) {
  return {static_cast<std::int32_t>(magnitude), static_cast<int>(index + 1)};
}

}  // namespace

ParsedInteger ParseInteger(std::string_view text) {
  if (text.empty()) return {0, 1};
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i == n) return Failure(0, n);  // nothing after blanks, sign or prefix

  std::uint32_t magnitude = 0;
  if (hex) {
    for (; i < n; ++i) {
      const int digit = HexDigit(text[i]);
      if (digit < 0 || magnitude > 0x0FFFFFFFu) return Failure(magnitude, i);
      magnitude = magnitude * 16 + static_cast<std::uint32_t>(digit);
    }
    // The bit pattern as it stands, no range check.
    const std::uint32_t bits = negative ? 0u - magnitude : magnitude;
    return {static_cast<std::int32_t>(bits), 0};
  }

  for (; i < n; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9' || magnitude > 214748364u) return Failure(magnitude, i);
    magnitude = magnitude * 10 + static_cast<std::uint32_t>(c - '0');
  }
  const std::uint32_t bits = negative ? 0u - magnitude : magnitude;
  const std::uint32_t limit = negative ? 2147483648u : 2147483647u;
  // Ten digits that passed the digit test but leave the range: the wrapped
  // value, and an error just past the end.
  if (magnitude > limit) return {static_cast<std::int32_t>(bits), static_cast<int>(n + 1)};
  return {static_cast<std::int32_t>(bits), 0};
}

std::string FormatInteger(std::int32_t value) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
