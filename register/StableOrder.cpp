#include "StableOrder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "Progress.h"

namespace {

// Words between two reports: a few milliseconds of work at most.
constexpr std::size_t kBlock = std::size_t{1} << 16;

constexpr int kDigits = 4;  // bytes of the upper half, lowest first

unsigned Digit(std::uint64_t word, int d) { return static_cast<unsigned>(word >> (32 + 8 * d)) & 0xFF; }

}  // namespace

void SortByUpperHalf(PageArray<std::uint64_t>& words, Progress* progress, std::int64_t done,
                     std::int64_t total) {
  const std::size_t n = words.size();
  if (n < 2) return;
  // Least significant digit first: each pass is stable, so the last leaves
  // the words in order of all four digits, ties in their first order.
  std::array<std::array<std::size_t, 256>, kDigits> counts{};
  for (std::size_t start = 0; start < n; start += kBlock) {
    const std::size_t end = std::min(n, start + kBlock);
    for (std::size_t i = start; i < end; ++i) {
      for (int d = 0; d < kDigits; ++d) ++counts[d][Digit(words[i], d)];
    }
    ReportProgress(progress, done += static_cast<std::int64_t>(end - start), total);
  }
  PageArray<std::uint64_t> other;
  for (int d = 0; d < kDigits; ++d) {
    // A digit that every word shares leaves the order as it is.
    if (counts[d][Digit(words[0], d)] == n) continue;
    if (other.size() != n) other.extend(n);
    std::array<std::size_t, 256> next;
    std::size_t sum = 0;
    for (int v = 0; v < 256; ++v) {
      next[v] = sum;
      sum += counts[d][v];
    }
    const std::uint64_t* from = words.data();
    std::uint64_t* to = other.data();
    for (std::size_t start = 0; start < n; start += kBlock) {
      const std::size_t end = std::min(n, start + kBlock);
      for (std::size_t i = start; i < end; ++i) to[next[Digit(from[i], d)]++] = from[i];
      ReportProgress(progress, done += static_cast<std::int64_t>(end - start), total);
    }
    std::swap(words, other);
  }
}
