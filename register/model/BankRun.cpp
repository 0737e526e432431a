#include "BankRun.h"

#include <algorithm>
#include <cstring>

#include "Storage.h"

namespace {

// Banks whose texts are asked for before they are copied.
constexpr std::int32_t kAhead = 32;

}  // namespace

void BankRun::Gather(const BanksStorage& storage, std::int32_t first, std::int32_t end) {
  first_ = first;
  banks_.resize(static_cast<std::size_t>(std::max(end - first, 0)));
  const std::string_view store = storage.StoredTexts();
  for (std::int32_t i = first; i < std::min(end, first + kAhead); ++i) storage.Prefetch(i);
  std::size_t used = 0;
  for (std::int32_t i = first; i < end; ++i) {
    if (i + kAhead < end) storage.Prefetch(i + kAhead);
    const BanksStorage::Entry& entry = storage.EntryAt(i);
    const char* from = store.data() + entry.Texts;
    const std::size_t size = BankTexts::SizeOf(from);
    if (bytes_.size() - used < size + kSlack)
      bytes_.resize(std::max(2 * bytes_.size(), used + size + kSlack));
    // Most banks' texts fit in a cache line: a copy of fixed size is one
    // load and store, where a copy of each size would branch on it.
    if (size <= kSlack && store.size() - entry.Texts >= kSlack) {
      std::memcpy(bytes_.data() + used, from, kSlack);
    } else {
      std::memcpy(bytes_.data() + used, from, size);
    }
    banks_[static_cast<std::size_t>(i - first)] = Bank{used, entry.Percent, entry.Capital};
    used += size;
  }
}
