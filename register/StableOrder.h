#pragma once
// Stable sorting of many plain items by a 32-bit key in linear time (least
// significant byte first), telling a progress how far it has come as it
// goes. The items are moved in sequential sweeps, never one by one along a
// permutation, so the memory is read and written in streams.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "PageArray.h"
#include "Progress.h"

namespace stable_order {

// Items between two reports: a few milliseconds of work at most.
inline constexpr std::size_t kBlock = std::size_t{1} << 16;

// The work StableSortInto reports for n items at most, for totals.
inline std::int64_t Steps(std::int64_t n) { return 5 * n; }

// Appends the n items of `in` to `out` in ascending order of key(item)
// (an unsigned 32-bit value), items with equal keys in their order in `in`.
// `in` is only read. Reports to `progress` every kBlock items as `done`
// grows towards `total`, and throws Cancelled when told to stop, or
// std::bad_alloc when the room cannot be had; `out` is then in no
// particular state.
template <class T, class Key>
void StableSortInto(const T* in, std::size_t n, PageArray<T>& out, Key key, Progress* progress,
                    std::int64_t& done, std::int64_t total) {
  constexpr int kDigits = 4;
  const auto digit = [&](const T& item, int d) { return (static_cast<std::uint32_t>(key(item)) >> (8 * d)) & 0xFF; };
  std::array<std::array<std::size_t, 256>, kDigits> counts{};
  for (std::size_t start = 0; start < n; start += kBlock) {
    const std::size_t end = std::min(n, start + kBlock);
    for (std::size_t i = start; i < end; ++i) {
      for (int d = 0; d < kDigits; ++d) ++counts[d][digit(in[i], d)];
    }
    ReportProgress(progress, done += static_cast<std::int64_t>(end - start), total);
  }
  // A byte that every key shares changes nothing and is skipped.
  int passes[kDigits];
  int p = 0;
  for (int d = 0; d < kDigits; ++d) {
    if (n > 0 && counts[d][digit(in[0], d)] != n) passes[p++] = d;
  }
  T* target = out.extend(n);
  if (p == 0) {
    std::copy(in, in + n, target);
    return;
  }
  PageArray<T> spare;
  if (p > 1) spare.extend(n);
  const T* from = in;
  for (int k = 0; k < p; ++k) {
    // The buffers alternate so that the last pass writes into `out`.
    T* to = (p - 1 - k) % 2 == 0 ? target : spare.data();
    std::array<std::size_t, 256> next;
    std::size_t sum = 0;
    for (int v = 0; v < 256; ++v) {
      next[v] = sum;
      sum += counts[passes[k]][v];
    }
    for (std::size_t start = 0; start < n; start += kBlock) {
      const std::size_t end = std::min(n, start + kBlock);
      for (std::size_t i = start; i < end; ++i) to[next[digit(from[i], passes[k])]++] = from[i];
      ReportProgress(progress, done += static_cast<std::int64_t>(end - start), total);
    }
    from = to;
  }
}

}  // namespace stable_order
