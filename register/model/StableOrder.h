#pragma once
// Stable sorting of many plain items by a 32-bit key in linear time, telling
// a progress how far it has come as it goes. One sweep spreads the items by
// the highest byte in which keys differ into the output; each of the 256
// groups, small enough to stay in the cache, is then sorted by the lower
// bytes, least significant first. The items are moved in sequential sweeps,
// never one by one along a permutation, and besides the output only room
// for the largest group is needed. Every loop reports by the work it has
// done, never by whole groups, so that no stretch goes without a report
// whatever the keys; fresh memory is touched in reported steps too, as its
// first touch can cost more than the sorting.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "PageArray.h"
#include "Progress.h"

namespace stable_order {

// Items between two reports: a few milliseconds of work at most.
inline constexpr std::size_t kBlock = std::size_t{1} << 16;

// The work StableSortInto reports for n items at most, for totals: touching
// the output and the spare room, counting, spreading by up to four bytes,
// and one copy back.
inline std::int64_t Steps(std::int64_t n) { return 9 * n; }

namespace detail {

// Reports once at least a block of work has been done since the last report.
class Reporter {
 public:
  Reporter(Progress* progress, std::int64_t& done, std::int64_t total)
      : progress_(progress), done_(done), total_(total), reported_(done) {}
  void Add(std::size_t work) {
    done_ += static_cast<std::int64_t>(work);
    if (done_ - reported_ >= static_cast<std::int64_t>(kBlock)) {
      reported_ = done_;
      ReportProgress(progress_, done_, total_);
    }
  }

 private:
  Progress* progress_;
  std::int64_t& done_;
  std::int64_t total_;
  std::int64_t reported_;
};

// Calls work(start, end) for the blocks of [0, n), reporting each.
template <class Work>
void InBlocks(std::size_t n, Reporter& reporter, Work&& work) {
  for (std::size_t start = 0; start < n; start += kBlock) {
    const std::size_t end = std::min(n, start + kBlock);
    work(start, end);
    reporter.Add(end - start);
  }
}

// Writes into every page of fresh memory once, so that the faults (and, for
// huge pages, the kernel's search for room) happen here, in reported steps,
// and not all at once in the first sweep, whose 256 write positions would
// touch the whole output in its first block.
template <class T>
void Touch(T* items, std::size_t n, Reporter& reporter) {
  constexpr std::size_t kPage = 4096;
  InBlocks(n, reporter, [&](std::size_t start, std::size_t end) {
    char* const first = reinterpret_cast<char*>(items + start);
    char* const last = reinterpret_cast<char*>(items + end);
    for (char* p = first; p < last; p += kPage) *static_cast<volatile char*>(p) = 0;
  });
}

// Counts of each byte value, per byte of the key.
using Counts = std::array<std::array<std::size_t, 256>, 4>;

inline unsigned Byte(std::uint32_t key, int d) { return (key >> (8 * d)) & 0xFF; }

// One stable sweep by byte d from `from` to `to`.
template <class T, class Key>
void Spread(const T* from, T* to, std::size_t n, const std::array<std::size_t, 256>& counts, int d,
            Key key, Reporter& reporter) {
  std::array<std::size_t, 256> next;
  std::size_t sum = 0;
  for (int v = 0; v < 256; ++v) {
    next[v] = sum;
    sum += counts[v];
  }
  InBlocks(n, reporter, [&](std::size_t start, std::size_t end) {
    for (std::size_t i = start; i < end; ++i) to[next[Byte(key(from[i]), d)]++] = from[i];
  });
}

}  // namespace detail

// Writes the n items of `in` to `target` (room for n, apart from `in`) in
// ascending order of key(item) (an unsigned 32-bit value), items with equal
// keys in their order in `in`. `in` is only read. Reports to `progress`
// about every kBlock items as `done` grows towards `total`, and throws
// Cancelled when told to stop, or std::bad_alloc when the room cannot be
// had; `target` is then in no particular state.
template <class T, class Key>
void StableSortInto(const T* in, std::size_t n, T* target, Key key, Progress* progress,
                    std::int64_t& done, std::int64_t total) {
  using namespace detail;
  Reporter reporter(progress, done, total);
  Counts counts{};
  InBlocks(n, reporter, [&](std::size_t start, std::size_t end) {
    for (std::size_t i = start; i < end; ++i) {
      const std::uint32_t k = key(in[i]);
      for (int d = 0; d < 4; ++d) ++counts[d][Byte(k, d)];
    }
  });
  Touch(target, n, reporter);
  // Bytes that every key shares change nothing and are skipped.
  int top = -1;
  for (int d = 0; d < 4; ++d) {
    if (n > 0 && counts[d][Byte(key(in[0]), d)] != n) top = d;
  }
  if (top < 0) {
    InBlocks(n, reporter, [&](std::size_t start, std::size_t end) {
      std::copy(in + start, in + end, target + start);
    });
    return;
  }
  Spread(in, target, n, counts[top], top, key, reporter);
  if (top == 0) return;
  const std::size_t largest = *std::max_element(counts[top].begin(), counts[top].end());
  PageArray<T> spare;
  Touch(spare.extend(largest), largest, reporter);
  std::size_t start = 0;
  for (int group = 0; group < 256; ++group) {
    const std::size_t size = counts[top][group];
    T* items = target + start;
    start += size;
    if (size < 2) continue;
    Counts local{};
    InBlocks(size, reporter, [&](std::size_t from, std::size_t to) {
      for (std::size_t i = from; i < to; ++i) {
        const std::uint32_t k = key(items[i]);
        for (int d = 0; d < top; ++d) ++local[d][Byte(k, d)];
      }
    });
    T* from = items;
    T* to = spare.data();
    for (int d = 0; d < top; ++d) {
      if (local[d][Byte(key(items[0]), d)] == size) continue;
      Spread(from, to, size, local[d], d, key, reporter);
      std::swap(from, to);
    }
    if (from != items) {
      InBlocks(size, reporter,
               [&](std::size_t s, std::size_t e) { std::copy(from + s, from + e, items + s); });
    }
  }
}

// The same appended to `out`.
template <class T, class Key>
void StableSortInto(const T* in, std::size_t n, PageArray<T>& out, Key key, Progress* progress,
                    std::int64_t& done, std::int64_t total) {
  StableSortInto(in, n, out.extend(n), key, progress, done, total);
}

}  // namespace stable_order
