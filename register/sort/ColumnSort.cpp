#include "ColumnSort.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "BothCores.h"
#include "CollationKeys.h"
#include "DistinctTexts.h"
#include "PageArray.h"
#include "Progress.h"
#include "StableOrder.h"
#include "Storage.h"
#include "TaskCrew.h"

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

// The range of `share` of `shares` over n items.
std::pair<std::int64_t, std::int64_t> ShareOf(std::int64_t n, int share, int shares) {
  return {n * share / shares, n * (share + 1) / shares};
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

// Gives every bank (items[k].Key) the rank of its text among the distinct
// texts, texts equal by the collation sharing one, reversed when
// descending. Each share gathers the distinct texts of its banks, the first
// share's table then takes in the others', and the shares share the keys'
// computation and their sorting. With `atOffsets`, items[k] holds where a
// bank's texts lie (Key) and its position; without, item k is bank k.
// Reports work.Done from `base` up to base + 3n.
void RankTexts(const BanksStorage& banks, SortColumn column, bool descending, Keyed* items,
               std::int32_t n, bool atOffsets, int shares, SharedWork& work, std::int64_t base,
               Progress* progress) {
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

  // The numbers of the other shares' texts in the first table.
  DistinctTexts& all = tables[0];
  std::vector<std::vector<std::uint32_t>> renumber(static_cast<std::size_t>(shares));
  RunShares(1, work, progress, [&](int) {
    for (int share = 1; share < shares && !work.Stopped(); ++share) {
      const DistinctTexts& table = tables[static_cast<std::size_t>(share)];
      auto& ids = renumber[static_cast<std::size_t>(share)];
      ids.resize(table.Count());
      for (std::uint32_t id = 0; id < table.Count(); ++id) {
        const DistinctTexts::Text& t = table[id];
        ids[id] = all.Find(t.View(), t.Utf8, t.Hash);
      }
    }
  });

  const std::uint32_t distinct = all.Count();
  std::vector<std::string> keys(static_cast<std::size_t>(shares));
  std::vector<std::uint64_t> keyAt(distinct);
  RunShares(shares, work, progress, [&](int share) {
    CollationKeys collation;
    const auto [begin, end] = ShareOf(distinct, share, shares);
    std::string& bytes = keys[static_cast<std::size_t>(share)];
    for (std::int64_t id = begin; id < end && !work.Stopped(); ++id) {
      keyAt[static_cast<std::size_t>(id)] = bytes.size();
      const DistinctTexts::Text& t = all[static_cast<std::uint32_t>(id)];
      collation.Append(t.View(), t.Utf8, bytes);
      if ((id & 1023) == 1023) work.Add(std::int64_t{1024} * n / distinct);
    }
  });
  work.Done = base + std::int64_t{2} * n;

  // The distinct texts in key order: sorted in shares, then merged.
  std::vector<KeyRef> sorted(distinct);
  std::vector<std::uint32_t> rank(distinct);
  RunShares(shares, work, progress, [&](int share) {
    const auto [begin, end] = ShareOf(distinct, share, shares);
    const std::string& bytes = keys[static_cast<std::size_t>(share)];
    for (std::int64_t id = begin; id < end; ++id) {
      const char* key = bytes.data() + keyAt[static_cast<std::size_t>(id)];
      sorted[static_cast<std::size_t>(id)] =
          KeyRef{HeadOf(key), key, static_cast<std::uint32_t>(id)};
    }
    std::sort(sorted.begin() + begin, sorted.begin() + end, Before);
  });
  RunShares(1, work, progress, [&](int) {
    for (int share = 1; share < shares; ++share) {
      const auto [begin, end] = ShareOf(distinct, share, shares);
      std::inplace_merge(sorted.begin(), sorted.begin() + begin, sorted.begin() + end, Before);
    }
    std::uint32_t r = 0;
    for (std::uint32_t k = 0; k < distinct; ++k) {
      if (k > 0 && !Same(sorted[k - 1], sorted[k])) ++r;
      rank[sorted[k].Id] = r;
    }
    if (descending)
      for (std::uint32_t& v : rank) v = r - v;
  });

  RunShares(shares, work, progress, [&](int share) {
    const auto [begin, end] = ShareOf(n, share, shares);
    const std::vector<std::uint32_t>& ids = renumber[static_cast<std::size_t>(share)];
    for (std::int64_t start = begin; start < end && !work.Stopped(); start += kBlock) {
      const std::int64_t stop = std::min(end, start + kBlock);
      for (std::int64_t i = start; i < stop; ++i) {
        const std::uint32_t id = share == 0 ? items[i].Key : ids[items[i].Key];
        items[i].Key = rank[id];
      }
      work.Add(stop - start);
    }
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
  const int shares = std::min<int>(TaskCrew::CoreCount(), 2);
  if (byOffset) {
    // Banks loaded and not yet sorted lie in the store in their order:
    // then nothing needs moving.
    bool inOrder = true;
    for (std::int32_t start = 0; start < n; start += kBlock) {
      const std::int32_t stop = std::min(n, start + kBlock);
      for (std::int32_t i = start; i < stop; ++i) {
        keyed[i] = Keyed{static_cast<std::uint32_t>(banks.TextsOffset(i)), i};
        inOrder = inOrder && (i == 0 || keyed[i].Key > keyed[i - 1].Key);
      }
      ReportProgress(progress, stop, work.Total);
    }
    if (inOrder) {
      work.Done = before;
      RankTexts(banks, column, descending, keyed, n, true, shares, work, before, progress);
    } else {
      std::int64_t done = n;
      stable_order::StableSortInto(
          keyed, static_cast<std::size_t>(n), sorted, [](const Keyed& k) { return k.Key; },
          progress, done, work.Total);
      work.Done = before;
      RankTexts(banks, column, descending, sorted, n, true, shares, work, before, progress);
      // Each rank back to its bank's position.
      for (std::int32_t start = 0; start < n; start += kBlock) {
        const std::int32_t stop = std::min(n, start + kBlock);
        for (std::int32_t k = start; k < stop; ++k) keyed[sorted[k].Position] = sorted[k];
        ReportProgress(progress, before + std::int64_t{3} * n + stop, work.Total);
      }
    }
  } else {
    RankTexts(banks, column, descending, keyed, n, false, shares, work, 0, progress);
  }
  std::int64_t done = before + std::int64_t{3} * n + after;
  stable_order::StableSortInto(
      keyed, static_cast<std::size_t>(n), sorted, [](const Keyed& k) { return k.Key; }, progress,
      done, work.Total);
  PackedOrder order(static_cast<std::size_t>(n));
  {
    PackedOrder::Writer writer(order);
    for (std::int32_t start = 0; start < n; start += kBlock) {
      const std::int32_t stop = std::min(n, start + kBlock);
      for (std::int32_t i = start; i < stop; ++i) writer.Add(sorted[i].Position);
      ReportProgress(progress, work.Total - n + stop, work.Total);
    }
  }
  ReportProgress(progress, work.Total, work.Total);
  if (room) *room = std::move(scratch).Recast<BanksStorage::Entry>();
  return order;
}
