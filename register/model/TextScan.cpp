/*
 * The constructor turns the two case forms of a text into a table of allowed bytes per position
 * and picks one position as the anchor. FoundIn compares 16 bytes at a time with the anchor's two
 * bytes and checks the whole table only where one of them turns up. Since positions are tested one
 * by one, mixed case passes, and so may bytes that spell neither form.
 */
#include "TextScan.h"

#include <emmintrin.h>

#include <cstring>

BytePattern::BytePattern(std::string_view lower, std::string_view upper) : allowed_(lower.size()) {
  for (std::size_t i = 0; i < lower.size(); ++i) {
    allowed_[i].fill(false);
    allowed_[i][static_cast<unsigned char>(lower[i])] = true;
    allowed_[i][static_cast<unsigned char>(upper[i])] = true;
  }
  // The scan looks for one position's bytes: the last one that is no
  // blank and no lead byte of Cyrillic in UTF-8, which nearly every text
  // holds many of.
  anchor_ = lower.empty() ? 0 : lower.size() - 1;
  for (std::size_t i = lower.size(); i-- > 0;) {
    const auto l = static_cast<unsigned char>(lower[i]);
    if (l != ' ' && l != 0xD0 && l != 0xD1) {
      anchor_ = i;
      break;
    }
  }
  if (!lower.empty()) {
    a_ = static_cast<unsigned char>(lower[anchor_]);
    b_ = static_cast<unsigned char>(upper[anchor_]);
  }
}

bool BytePattern::FoundIn(std::string_view bytes) const {
  const std::size_t n = allowed_.size();
  if (n == 0) return true;
  if (bytes.size() < n) return false;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // `at` is where an anchor byte was found, so the pattern would start anchor_ bytes earlier. The
  // first test keeps p inside the block: with anchor_ 3, a hit at 2 has no room before it.
  const auto matches = [&](std::size_t at) {
    if (at < anchor_ || at - anchor_ + n > bytes.size()) return false;
    const unsigned char* p = data + at - anchor_;
    for (std::size_t i = 0; i < n; ++i)
      if (!allowed_[i][p[i]]) return false;
    return true;
  };
  const __m128i a = _mm_set1_epi8(static_cast<char>(a_));
  const __m128i b = _mm_set1_epi8(static_cast<char>(b_));
  std::size_t i = 0;
  for (; i + 16 <= bytes.size(); i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, a), _mm_cmpeq_epi8(chunk, b))));
    while (mask) {
      if (matches(i + static_cast<std::size_t>(__builtin_ctz(mask)))) return true;
      mask &= mask - 1;
    }
  }
  // The last 0 to 15 bytes, where a 16-byte load would read past the end.
  for (; i < bytes.size(); ++i)
    if ((data[i] == a_ || data[i] == b_) && matches(i)) return true;
  return false;
}
