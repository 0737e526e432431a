#include "ColumnSort.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>

#include "CollationKeys.h"
#include "DistinctTexts.h"
#include "PageArray.h"
#include "Progress.h"
#include "SharedWork.h"
#include "StableOrder.h"
#include "Storage.h"

namespace {

// A bank's key and its present position: the items that the stable radix
// sort moves, small so that its sweeps stay quick.
struct Keyed {
  std::uint32_t Key;
  std::int32_t Position;
};

constexpr std::int32_t kBlock = 1 << 14;
// How far ahead a bank's texts are asked for: they lie anywhere after a sort.
constexpr std::int32_t kAhead = 24;

std::string_view TextOf(const BankTexts::Stored& texts, SortColumn column) {
  switch (column) {
    case SortColumn::Name:
      return texts.Name;
    case SortColumn::Address:
      return texts.Address;
    default:
      return texts.Status;
  }
}

bool IsText(SortColumn column) {
  return column == SortColumn::Name || column == SortColumn::Address ||
         column == SortColumn::Status;
}

// The key of one distinct text, with its first eight bytes in order as a
// number: most comparisons end there.
struct KeyRef {
  std::uint64_t Head;
  const char* Key;
  std::uint32_t Id;
};

bool Before(const KeyRef& a, const KeyRef& b) {
  if (a.Head != b.Head) return a.Head < b.Head;
  return std::strcmp(a.Key, b.Key) < 0;
}

bool Same(const KeyRef& a, const KeyRef& b) {
  return a.Head == b.Head && std::strcmp(a.Key, b.Key) == 0;
}

std::uint64_t HeadOf(const char* key) {
  std::uint64_t head = 0;
  for (int i = 0; i < 8; ++i) {
    const auto byte = static_cast<unsigned char>(key[i]);
    head |= std::uint64_t{byte} << (56 - 8 * i);
    if (byte == 0) break;
  }
  return head;
}

// Banks per share at least: below that a thread costs more than it saves.
constexpr std::int64_t kShareBanks = std::int64_t{1} << 15;

// The table, of `parts`, that holds a text of this hash: by the hash's top
// bits, as the tables place texts by the low ones.
std::size_t PartOf(std::uint64_t hash, int parts) {
  return static_cast<std::size_t>((hash >> 40) * static_cast<std::uint64_t>(parts) >> 24);
}

// Ranks of the distinct texts (keyed[id] for text id) by their keys, texts
// of equal keys sharing one, 0 for the first: a sample sort, each core
// sorting a stretch of keys that no other holds.
std::uint32_t RankKeys(std::vector<KeyRef>& keyed, std::vector<std::uint32_t>& rank,
                       SharedWork& work, Progress* progress) {
  const auto distinct = static_cast<std::int64_t>(keyed.size());
  const int shares = SharesFor(distinct, kShareBanks);
  if (shares == 1) {
    std::uint32_t r = 0;
    RunShares(1, work, progress, [&](int) {
      std::sort(keyed.begin(), keyed.end(), Before);
      for (std::size_t k = 0; k < keyed.size(); ++k) {
        if (k > 0 && !Same(keyed[k - 1], keyed[k])) ++r;
        rank[keyed[k].Id] = r;
      }
    });
    return r;
  }
  // Splitters from a sample: equal keys always fall into one bucket.
  const int buckets = shares * 4;
  constexpr int kSamples = 32;
  std::vector<KeyRef> sample;
  for (std::int64_t k = 0; k < std::int64_t{buckets} * kSamples; ++k)
    sample.push_back(keyed[static_cast<std::size_t>(k * distinct / (buckets * kSamples))]);
  std::sort(sample.begin(), sample.end(), Before);
  std::vector<KeyRef> splitters;
  for (int b = 1; b < buckets; ++b)
    splitters.push_back(sample[static_cast<std::size_t>(b * kSamples)]);
  const auto bucketOf = [&](const KeyRef& key) {
    return static_cast<std::uint16_t>(
        std::upper_bound(splitters.begin(), splitters.end(), key, Before) - splitters.begin());
  };
  std::vector<std::uint16_t> bucket(keyed.size());
  std::vector<std::vector<std::size_t>> at(static_cast<std::size_t>(shares),
                                           std::vector<std::size_t>(buckets, 0));
  RunShares(shares, work, progress, [&](int share) {
    const auto [begin, end] = ShareOf(distinct, share, shares);
    std::vector<std::size_t>& counts = at[static_cast<std::size_t>(share)];
    for (std::int64_t k = begin; k < end; ++k) {
      const std::uint16_t b = bucketOf(keyed[static_cast<std::size_t>(k)]);
      bucket[static_cast<std::size_t>(k)] = b;
      ++counts[b];
    }
  });
  std::vector<std::size_t> first(static_cast<std::size_t>(buckets) + 1, 0);
  std::size_t sum = 0;
  for (int b = 0; b < buckets; ++b) {
    first[static_cast<std::size_t>(b)] = sum;
    for (auto& counts : at) {
      const std::size_t c = counts[static_cast<std::size_t>(b)];
      counts[static_cast<std::size_t>(b)] = sum;
      sum += c;
    }
  }
  first[static_cast<std::size_t>(buckets)] = sum;
  std::vector<KeyRef> spread(keyed.size());
  RunShares(shares, work, progress, [&](int share) {
    const auto [begin, end] = ShareOf(distinct, share, shares);
    std::vector<std::size_t>& next = at[static_cast<std::size_t>(share)];
    for (std::int64_t k = begin; k < end; ++k)
      spread[next[bucket[static_cast<std::size_t>(k)]]++] = keyed[static_cast<std::size_t>(k)];
  });
  // Each bucket sorted and its distinct keys counted, then ranked from the
  // count before it.
  std::vector<std::uint32_t> groups(static_cast<std::size_t>(buckets), 0);
  std::atomic<int> next{0};
  RunShares(shares, work, progress, [&](int) {
    for (int b = next++; b < buckets && !work.Stopped(); b = next++) {
      const auto from = spread.begin() + static_cast<std::ptrdiff_t>(first[b]);
      const auto to = spread.begin() + static_cast<std::ptrdiff_t>(first[b + 1]);
      std::sort(from, to, Before);
      std::uint32_t count = 0;
      for (auto it = from; it != to; ++it)
        if (it == from || !Same(*(it - 1), *it)) ++count;
      groups[static_cast<std::size_t>(b)] = count;
    }
  });
  std::vector<std::uint32_t> base(static_cast<std::size_t>(buckets), 0);
  std::uint32_t total = 0;
  for (int b = 0; b < buckets; ++b) {
    base[static_cast<std::size_t>(b)] = total;
    total += groups[static_cast<std::size_t>(b)];
  }
  next = 0;
  RunShares(shares, work, progress, [&](int) {
    for (int b = next++; b < buckets && !work.Stopped(); b = next++) {
      std::uint32_t r = base[static_cast<std::size_t>(b)];
      for (std::size_t k = first[b]; k < first[b + 1]; ++k) {
        if (k > first[b] && !Same(spread[k - 1], spread[k])) ++r;
        rank[spread[k].Id] = r;
      }
    }
  });
  return total - 1;
}

// Gives every bank (items[k].Key) the rank of its text among the distinct
// texts, texts equal by the collation sharing one, reversed when
// descending: the same ranks whatever the number of cores. Each share
// gathers the distinct texts of its banks; tables split by the texts' hash
// then take in all the shares' texts, one core each, and compute their
// keys. With `atOffsets`, items[k] holds where a bank's texts lie (Key) and
// its position; without, item k is bank k. Reports work.Done from `base`
// up to base + 3n.
void RankTexts(const BanksStorage& banks, SortColumn column, bool descending, Keyed* items,
               std::int32_t n, bool atOffsets, SharedWork& work, std::int64_t base,
               Progress* progress) {
  const int shares = SharesFor(n, kShareBanks);
  std::vector<DistinctTexts> tables(static_cast<std::size_t>(shares));
  RunShares(shares, work, progress, [&](int share) {
    const auto [begin, end] = ShareOf(n, share, shares);
    DistinctTexts& table = tables[static_cast<std::size_t>(share)];
    for (std::int64_t start = begin; start < end && !work.Stopped(); start += kBlock) {
      const std::int64_t stop = std::min(end, start + kBlock);
      if (atOffsets) {
        for (std::int64_t k = start; k < stop; ++k) {
          const BankTexts::Stored texts = banks.TextsAt(items[k].Key);
          items[k].Key = table.Find(TextOf(texts, column), texts.Utf8);
        }
        work.Add(stop - start);
        continue;
      }
      for (std::int64_t i = start; i < stop; ++i) {
        banks.Prefetch(static_cast<std::int32_t>(i + kAhead));
        const BankTexts::Stored texts = banks.Item(static_cast<std::int32_t>(i)).Texts();
        items[i] =
            Keyed{table.Find(TextOf(texts, column), texts.Utf8), static_cast<std::int32_t>(i)};
      }
      work.Add(stop - start);
    }
  });

  // Every share's texts in the table of their hash, the shares in order.
  const int parts = shares;
  std::vector<DistinctTexts> all(static_cast<std::size_t>(parts));
  std::vector<std::vector<std::uint32_t>> renumber(static_cast<std::size_t>(shares));
  for (int share = 0; share < shares; ++share)
    renumber[static_cast<std::size_t>(share)].resize(
        tables[static_cast<std::size_t>(share)].Count());
  RunShares(parts, work, progress, [&](int part) {
    DistinctTexts& into = all[static_cast<std::size_t>(part)];
    for (int share = 0; share < shares && !work.Stopped(); ++share) {
      const DistinctTexts& table = tables[static_cast<std::size_t>(share)];
      auto& ids = renumber[static_cast<std::size_t>(share)];
      for (std::uint32_t id = 0; id < table.Count(); ++id) {
        const DistinctTexts::Text& t = table[id];
        if (PartOf(t.Hash, parts) == static_cast<std::size_t>(part))
          ids[id] = into.Find(t.View(), t.Utf8, t.Hash);
      }
    }
  });
  std::vector<std::uint32_t> firstOf(static_cast<std::size_t>(parts), 0);
  std::uint32_t distinct = 0;
  for (int part = 0; part < parts; ++part) {
    firstOf[static_cast<std::size_t>(part)] = distinct;
    distinct += all[static_cast<std::size_t>(part)].Count();
  }
  RunShares(shares, work, progress, [&](int share) {
    const DistinctTexts& table = tables[static_cast<std::size_t>(share)];
    auto& ids = renumber[static_cast<std::size_t>(share)];
    for (std::uint32_t id = 0; id < table.Count(); ++id)
      ids[id] += firstOf[PartOf(table[id].Hash, parts)];
  });
  tables.clear();

  std::vector<std::string> keys(static_cast<std::size_t>(parts));
  std::vector<std::uint64_t> keyAt(distinct);
  RunShares(parts, work, progress, [&](int part) {
    CollationKeys collation;
    const DistinctTexts& table = all[static_cast<std::size_t>(part)];
    const std::uint32_t first = firstOf[static_cast<std::size_t>(part)];
    std::string& bytes = keys[static_cast<std::size_t>(part)];
    for (std::uint32_t id = 0; id < table.Count() && !work.Stopped(); ++id) {
      keyAt[first + id] = bytes.size();
      const DistinctTexts::Text& t = table[id];
      collation.Append(t.View(), t.Utf8, bytes);
      if ((id & 1023) == 1023) work.Add(std::int64_t{1024} * n / distinct);
    }
  });
  work.Done = base + std::int64_t{2} * n;

  // The distinct texts in key order.
  std::vector<KeyRef> keyed(distinct);
  std::vector<std::uint32_t> rank(distinct);
  RunShares(parts, work, progress, [&](int part) {
    const std::uint32_t first = firstOf[static_cast<std::size_t>(part)];
    const std::uint32_t count = all[static_cast<std::size_t>(part)].Count();
    const std::string& bytes = keys[static_cast<std::size_t>(part)];
    for (std::uint32_t id = first; id < first + count; ++id) {
      const char* key = bytes.data() + keyAt[id];
      keyed[id] = KeyRef{HeadOf(key), key, id};
    }
  });
  const std::uint32_t last = RankKeys(keyed, rank, work, progress);
  if (descending)
    for (std::uint32_t& v : rank) v = last - v;

  RunShares(shares, work, progress, [&](int share) {
    const auto [begin, end] = ShareOf(n, share, shares);
    const std::vector<std::uint32_t>& ids = renumber[static_cast<std::size_t>(share)];
    InSharedBlocks(begin, end, kBlock, work, [&](std::int64_t start, std::int64_t stop) {
      for (std::int64_t i = start; i < stop; ++i) items[i].Key = rank[ids[items[i].Key]];
    });
  });
}

}  // namespace

PackedOrder ColumnOrder(const BanksStorage& banks, SortColumn column, bool descending,
                        Progress* progress, PageArray<BanksStorage::Entry>* room) {
  if (!IsText(column)) {
    const auto number = column == SortColumn::Percent ? BanksStorage::Number::Percent
                                                      : BanksStorage::Number::Capital;
    return banks.NumberOrder(number, descending, progress, room);
  }
  const std::int32_t n = banks.Count();
  if (n == 0) return PackedOrder{};
  SharedWork work;
  // After a sort the banks' texts lie anywhere in the store, and reading
  // them in the banks' order waits for memory at every bank. So they are
  // read in the order they lie in, a radix sort by offset first, and each
  // bank's rank goes back to its position afterwards.
  const bool byOffset = banks.TextBytes() <= UINT32_MAX;
  const std::int64_t before = byOffset ? n + stable_order::Steps(n) : 0;
  const std::int64_t after = byOffset ? n : 0;
  work.Total = before + std::int64_t{3} * n + after + stable_order::Steps(n) + n;
  // The banks, and the same sorted by the order of their texts, then by
  // rank: one array, handed on to Reorder at the end, as fresh memory costs
  // the kernel's clearing of every page.
  PageArray<Keyed> scratch;
  Keyed* const keyed = scratch.extend(2 * static_cast<std::size_t>(n));
  Keyed* const sorted = keyed + n;
  const int shares = SharesFor(n, kShareBanks);
  const auto inBlocks = [&](const std::function<void(std::int32_t, std::int32_t, int)>& step) {
    RunShares(shares, work, progress, [&](int share) {
      const auto [begin, end] = ShareOf(n, share, shares);
      InSharedBlocks(begin, end, kBlock, work, [&](std::int64_t start, std::int64_t stop) {
        step(static_cast<std::int32_t>(start), static_cast<std::int32_t>(stop), share);
      });
    });
  };
  const auto byKey = [](const Keyed& k) { return k.Key; };
  if (byOffset) {
    // Banks loaded and not yet sorted lie in the store in their order:
    // then nothing needs moving.
    std::vector<char> ordered(static_cast<std::size_t>(shares), 1);
    inBlocks([&](std::int32_t start, std::int32_t stop, int share) {
      bool inOrder = true;
      for (std::int32_t i = start; i < stop; ++i) {
        keyed[i] = Keyed{static_cast<std::uint32_t>(banks.TextsOffset(i)), i};
        inOrder = inOrder && (i == 0 || banks.TextsOffset(i) > banks.TextsOffset(i - 1));
      }
      if (!inOrder) ordered[static_cast<std::size_t>(share)] = 0;
    });
    const bool inOrder = std::find(ordered.begin(), ordered.end(), 0) == ordered.end();
    if (inOrder) {
      work.Done = before;
      RankTexts(banks, column, descending, keyed, n, true, work, before, progress);
    } else {
      std::int64_t done = work.Done;
      stable_order::SharedSortInto(keyed, static_cast<std::size_t>(n), sorted, byKey, progress,
                                   done, work.Total);
      work.Done = before;
      RankTexts(banks, column, descending, sorted, n, true, work, before, progress);
      // Each rank back to its bank's position.
      inBlocks([&](std::int32_t start, std::int32_t stop, int) {
        for (std::int32_t k = start; k < stop; ++k) keyed[sorted[k].Position] = sorted[k];
      });
    }
  } else {
    RankTexts(banks, column, descending, keyed, n, false, work, 0, progress);
  }
  std::int64_t done = before + std::int64_t{3} * n + after;
  stable_order::SharedSortInto(keyed, static_cast<std::size_t>(n), sorted, byKey, progress, done,
                               work.Total);
  work.Done = done;
  PackedOrder order(static_cast<std::size_t>(n));
  stable_order::SharedWrite(
      order, static_cast<std::size_t>(n), [&](std::size_t i) { return sorted[i].Position; }, work,
      progress);
  ReportProgress(progress, work.Total, work.Total);
  if (room) *room = std::move(scratch).Recast<BanksStorage::Entry>();
  return order;
}
