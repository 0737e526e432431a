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

#include <atomic>
#include <vector>

#include "PackedOrder.h"
#include "PageArray.h"
#include "Progress.h"
#include "SharedWork.h"

namespace stable_order {

// Items between two reports: a few milliseconds of work at most.
inline constexpr std::size_t kBlock = std::size_t{1} << 16;

// Below this many banks one core orders and gathers them: a few
// milliseconds of work, where starting the helpers and merging their counts
// gain little, and the progress goes in steps of the work itself.
inline constexpr std::int64_t kSharedFrom = std::int64_t{1} << 21;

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

namespace detail {

// Items per share at least: below that a thread costs more than it saves.
inline constexpr std::int64_t kShareItems = std::int64_t{1} << 16;

// Counts of each byte value in [first, last), for the bytes below `bytes`.
template <class T, class Key>
void CountBytes(const T* items, std::size_t first, std::size_t last, int bytes, Key key,
                Counts& counts, SharedWork& work) {
  InSharedBlocks(static_cast<std::int64_t>(first), static_cast<std::int64_t>(last), kBlock, work,
                 [&](std::int64_t start, std::int64_t end) {
                   for (auto i = static_cast<std::size_t>(start); i < static_cast<std::size_t>(end);
                        ++i) {
                     const std::uint32_t k = key(items[i]);
                     for (int d = 0; d < bytes; ++d) ++counts[d][Byte(k, d)];
                   }
                 });
}

// One stable sweep by byte d of `from` into `to`, both of n items, on every
// core: each share spreads its part of `from` behind the earlier shares'
// items of the same byte value.
template <class T, class Key>
void SharedSpread(const T* from, T* to, std::size_t n, int d, Key key, SharedWork& work,
                  Progress* progress) {
  const int shares = SharesFor(static_cast<std::int64_t>(n), kShareItems);
  std::vector<std::array<std::size_t, 256>> next(static_cast<std::size_t>(shares));
  RunShares(shares, work, progress, [&](int share) {
    const auto [first, last] = ShareOf(static_cast<std::int64_t>(n), share, shares);
    std::array<std::size_t, 256>& counts = next[static_cast<std::size_t>(share)];
    counts.fill(0);
    for (auto i = static_cast<std::size_t>(first); i < static_cast<std::size_t>(last); ++i)
      ++counts[Byte(key(from[i]), d)];
  });
  std::size_t sum = 0;
  for (int v = 0; v < 256; ++v) {
    for (auto& counts : next) {
      const std::size_t c = counts[v];
      counts[v] = sum;
      sum += c;
    }
  }
  RunShares(shares, work, progress, [&](int share) {
    const auto [first, last] = ShareOf(static_cast<std::int64_t>(n), share, shares);
    std::array<std::size_t, 256>& at = next[static_cast<std::size_t>(share)];
    InSharedBlocks(first, last, kBlock, work, [&](std::int64_t start, std::int64_t end) {
      for (auto i = static_cast<std::size_t>(start); i < static_cast<std::size_t>(end); ++i)
        to[at[Byte(key(from[i]), d)]++] = from[i];
    });
  });
}

// Sorts a group of items that agree above byte `top` by its lower bytes,
// least significant first, using `spare` (room for as many) and ending in
// `items`. `counts` are the group's counts per byte.
template <class T, class Key>
void SortGroup(T* items, T* spare, std::size_t size, int top, const Counts& counts, Key key,
               SharedWork& work) {
  T* from = items;
  T* to = spare;
  for (int d = 0; d < top && !work.Stopped(); ++d) {
    if (counts[d][Byte(key(items[0]), d)] == size) continue;
    std::array<std::size_t, 256> next;
    std::size_t sum = 0;
    for (int v = 0; v < 256; ++v) {
      next[v] = sum;
      sum += counts[d][v];
    }
    InSharedBlocks(0, static_cast<std::int64_t>(size), kBlock, work,
                   [&](std::int64_t start, std::int64_t end) {
                     for (auto i = static_cast<std::size_t>(start);
                          i < static_cast<std::size_t>(end); ++i)
                       to[next[Byte(key(from[i]), d)]++] = from[i];
                   });
    std::swap(from, to);
  }
  if (from != items) std::copy(from, from + size, items);
}

}  // namespace detail

// StableSortInto on every core, for input that is not needed afterwards:
// `in` serves as the spare room (no other memory than a few counts is
// taken) and is left in no particular state. The order is the same as
// StableSortInto's, whatever the number of cores.
template <class T, class Key>
void SharedSortInto(T* in, std::size_t n, T* target, Key key, Progress* progress,
                    std::int64_t& done, std::int64_t total) {
  using namespace detail;
  SharedWork work;
  work.Done = done;
  work.Total = total;
  const auto count = static_cast<std::int64_t>(n);
  // Counting, and touching the fresh output meanwhile, in shares.
  const int shares = SharesFor(count, kShareItems);
  std::vector<Counts> parts(static_cast<std::size_t>(shares));
  RunShares(shares, work, progress, [&](int share) {
    const auto [first, last] = ShareOf(count, share, shares);
    parts[static_cast<std::size_t>(share)] = Counts{};
    CountBytes(in, static_cast<std::size_t>(first), static_cast<std::size_t>(last), 4, key,
               parts[static_cast<std::size_t>(share)], work);
    constexpr std::size_t kPage = 4096;
    char* const begin = reinterpret_cast<char*>(target + first);
    char* const end = reinterpret_cast<char*>(target + last);
    for (char* p = begin; p < end && !work.Stopped(); p += kPage)
      *static_cast<volatile char*>(p) = 0;
    work.Add(last - first);
  });
  Counts counts{};
  for (const Counts& part : parts)
    for (int d = 0; d < 4; ++d)
      for (int v = 0; v < 256; ++v) counts[d][v] += part[d][v];
  int top = -1;
  for (int d = 0; d < 4; ++d) {
    if (n > 0 && counts[d][Byte(key(in[0]), d)] != n) top = d;
  }
  if (top < 0) {
    RunShares(shares, work, progress, [&](int share) {
      const auto [first, last] = ShareOf(count, share, shares);
      std::copy(in + first, in + last, target + first);
      work.Add(last - first);
    });
    done = work.Done;
    return;
  }
  SharedSpread(in, target, n, top, key, work, progress);
  if (top > 0) {
    // Each group in the target, its spare room in the same place of `in`.
    // A group larger than a core's share is sorted on every core, one such
    // group after another; the rest go a whole group to a core, which keeps
    // the cores evenly busy without starting threads for each group.
    std::array<std::size_t, 257> start{};
    for (int g = 0; g < 256; ++g) start[g + 1] = start[g] + counts[top][g];
    const std::size_t large = std::max<std::size_t>(static_cast<std::size_t>(kShareItems),
                                                    n / static_cast<std::size_t>(shares));
    for (int g = 0; g < 256; ++g) {
      const std::size_t size = start[g + 1] - start[g];
      if (size < large || shares == 1) continue;
      T* items = target + start[g];
      T* spare = in + start[g];
      T* from = items;
      T* to = spare;
      for (int d = 0; d < top; ++d) {
        SharedSpread(from, to, size, d, key, work, progress);
        std::swap(from, to);
      }
      if (from != items) {
        RunShares(shares, work, progress, [&](int share) {
          const auto [first, last] = ShareOf(static_cast<std::int64_t>(size), share, shares);
          std::copy(from + first, from + last, items + first);
        });
      }
    }
    std::atomic<int> nextGroup{0};
    RunShares(shares, work, progress, [&](int) {
      for (int g = nextGroup++; g < 256 && !work.Stopped(); g = nextGroup++) {
        const std::size_t size = start[g + 1] - start[g];
        if (size < 2 || (size >= large && shares > 1)) continue;
        T* items = target + start[g];
        Counts local{};
        CountBytes(items, 0, size, top, key, local, work);
        SortGroup(items, in + start[g], size, top, local, key, work);
      }
    });
  }
  done = work.Done;
  ReportProgress(progress, done, total);
}

// Fills `order` (of n values) with value(i) for i from 0 to n - 1 on every
// core, adding each block's items to `work`.
template <class Value>
void SharedWrite(PackedOrder& order, std::size_t n, Value value, SharedWork& work,
                 Progress* progress) {
  // Stretches of whole 32-value words, so that no two share a byte.
  const std::size_t words = (n + 31) / 32;
  const int shares = SharesFor(static_cast<std::int64_t>(n), detail::kShareItems);
  RunShares(shares, work, progress, [&](int share) {
    const auto [first, last] = ShareOf(static_cast<std::int64_t>(words), share, shares);
    const std::size_t begin = static_cast<std::size_t>(first) * 32;
    const std::size_t end = std::min(n, static_cast<std::size_t>(last) * 32);
    PackedOrder::Writer writer(order, begin);
    InSharedBlocks(static_cast<std::int64_t>(begin), static_cast<std::int64_t>(end), kBlock, work,
                   [&](std::int64_t start, std::int64_t stop) {
                     for (auto i = static_cast<std::size_t>(start);
                          i < static_cast<std::size_t>(stop); ++i)
                       writer.Add(value(i));
                   });
  });
}

namespace detail {

// to[i] = from[order[i]] for i in [start, stop) of a stretch ending at
// `end`. The reads go anywhere: asked for a little ahead, so that the waits
// for memory overlap.
template <class T>
void GatherRange(const PackedOrder& order, const T* from, T* to, std::size_t start,
                 std::size_t stop, std::size_t end) {
  constexpr std::size_t kAhead = 16;
  for (std::size_t i = start; i < stop; ++i) {
    if (i + kAhead < end) __builtin_prefetch(from + order[i + kAhead]);
    to[i] = from[static_cast<std::size_t>(order[i])];
  }
}

}  // namespace detail

// to[i] = from[order[i]] for i from 0 to n - 1, on every core: a reorder's
// gathering, whose reads wait for memory, which more cores wait for at
// once. Reports `done` (counted up by n) of `total`; Cancelled may be
// thrown, `to` then in no particular state.
template <class T>
void SharedGather(const PackedOrder& order, const T* from, T* to, std::size_t n, Progress* progress,
                  std::int64_t& done, std::int64_t total) {
  SharedWork work;
  work.Done = done;
  work.Total = total;
  const int shares = SharesFor(static_cast<std::int64_t>(n), detail::kShareItems);
  RunShares(shares, work, progress, [&](int share) {
    const auto [first, last] = ShareOf(static_cast<std::int64_t>(n), share, shares);
    // A copy: clang takes no structured binding into a lambda.
    const auto end = static_cast<std::size_t>(last);
    InSharedBlocks(first, last, kBlock, work, [&](std::int64_t start, std::int64_t stop) {
      detail::GatherRange(order, from, to, static_cast<std::size_t>(start),
                          static_cast<std::size_t>(stop), end);
    });
  });
  done = work.Done;
}

// The same on the caller's thread below kSharedFrom items, reporting each
// block.
template <class T>
void Gather(const PackedOrder& order, const T* from, T* to, std::size_t n, Progress* progress,
            std::int64_t& done, std::int64_t total) {
  if (static_cast<std::int64_t>(n) >= kSharedFrom)
    return SharedGather(order, from, to, n, progress, done, total);
  for (std::size_t start = 0; start < n; start += kBlock) {
    const std::size_t stop = std::min(n, start + kBlock);
    detail::GatherRange(order, from, to, start, stop, n);
    done += static_cast<std::int64_t>(stop - start);
    ReportProgress(progress, done, total);
  }
}

}  // namespace stable_order
