#include "Storage.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <new>
#include <utility>

#include "MessageBox.h"
#include "Progress.h"
#include "StableOrder.h"
#include "Text.h"

namespace {

// Entries between two progress reports of a scan or a copy.
constexpr std::int32_t kScanBlock = 1 << 16;

}  // namespace

BanksStorage::BanksStorage(std::int32_t size) : placeholders_(size > 0 ? size : 0) {}

void BanksStorage::Clear() {
  entries_.clear();
  texts_.Clear();
  unused_ = 0;
  placeholders_ = 0;
  count_ = 0;
}

void BanksStorage::DropInactive() {
  // Their texts stay behind unused.
  const auto count = static_cast<std::size_t>(count_);
  for (std::size_t i = count; i < entries_.size(); ++i) unused_ += texts_.SizeAt(entries_[i].Texts);
  entries_.truncate(count);
  placeholders_ = 0;
}

void BanksStorage::Push(std::uint64_t texts, std::int32_t percent, std::int32_t capital) {
  DropInactive();
  // Room was made before the texts were stored, so this cannot fail.
  entries_.push_back(Entry{texts, percent, capital});
  ++count_;
  if (!keepTexts_ && unused_ * 2 > texts_.Bytes() && texts_.Bytes() > (std::size_t{1} << 20))
    Compact();
}

void BanksStorage::Compact() noexcept {
  try {
    // Texts of removed banks are most of the store: the live ones move to
    // a fresh one, in register order.
    BankTexts fresh;
    fresh.Reserve(texts_.Bytes() - unused_);
    PageArray<std::uint64_t> offsets;
    offsets.extend(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i)
      offsets[i] = fresh.AppendFrom(texts_, entries_[i].Texts);
    for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i].Texts = offsets[i];
    texts_ = std::move(fresh);
    unused_ = 0;
  } catch (const std::bad_alloc&) {
    // Only memory left unused; the register is whole either way.
  }
}

void BanksStorage::MakeRoom() {
  // Inactive entries behind the live ones leave room for one more.
  if (entries_.size() == static_cast<std::size_t>(count_)) entries_.make_room(1);
}

void BanksStorage::Add(std::string_view name, std::string_view address, std::string_view status,
                       std::int32_t percent, std::int32_t capital) {
  MakeRoom();
  Push(texts_.Append(name, address, status), percent, capital);
}

void BanksStorage::AddCp1251(std::string_view name, std::string_view address,
                             std::string_view status, std::int32_t percent, std::int32_t capital) {
  MakeRoom();
  Push(texts_.AppendCp1251(name, address, status), percent, capital);
}

std::string BanksStorage::ItemText(std::int32_t i) const {
  std::string text;
  AppendItemText(text, i);
  return text;
}

void BanksStorage::AppendItemText(std::string& out, std::int32_t i) const {
  const BankView bank = Item(i);
  const BankTexts::Stored& texts = bank.Texts();
  const auto size = [&](std::string_view text) {
    return texts.Utf8 ? text.size() : Cp1251Utf8Size(text);
  };
  const auto put = [&](char* to, std::string_view text) {
    if (texts.Utf8) return std::copy(text.begin(), text.end(), to);
    return DecodeCp1251To(text, to);
  };
  // Sized once for the whole row (two numbers take 22 bytes at most), then
  // written in place: rows are made for every line the grid shows.
  const std::size_t at = out.size();
  out.resize(at + size(texts.Name) + size(texts.Address) + size(texts.Status) + 4 + 22);
  char* to = out.data() + at;
  char* const end = out.data() + out.size();
  to = put(to, texts.Name);
  *to++ = '\r';
  to = put(to, texts.Address);
  *to++ = '\r';
  to = put(to, texts.Status);
  *to++ = '\r';
  to = std::to_chars(to, end, bank.GetPercent()).ptr;
  *to++ = '\r';
  to = std::to_chars(to, end, bank.GetCapital()).ptr;
  out.resize(static_cast<std::size_t>(to - out.data()));
}

// The one order by a number that the column sorts use too: descending and
// stable, so that of equal banks the one that stood first stays first.
void BanksStorage::Sort(std::uint8_t key, Progress* progress) {
  if ((key != 0 && key != 1) || count_ < 2) return;
  // One scale of progress for both parts.
  ProgressPart ordering(progress, 0, Length());
  PageArray<Entry> room;
  const PackedOrder order = SortOrder(key, &ordering, &room);
  ProgressPart moving(progress, ordering.Through(), 0);
  Reorder(order, &moving, std::move(room));
}

void BanksStorage::Reorder(const PackedOrder& order, Progress* progress, PageArray<Entry> room) {
  const auto count = static_cast<std::size_t>(count_);
  assert(order.size() == count);
  const std::int64_t total = static_cast<std::int64_t>(entries_.size());
  ReportProgress(progress, 0, total);
  PageArray<Entry> moved = std::move(room);
  moved.truncate(0);
  moved.reserve(entries_.size());
  Entry* const to = moved.extend(entries_.size());
  std::int64_t done = 0;
  stable_order::Gather(order, entries_.data(), to, count, progress, done, total);
  std::copy(entries_.data() + count, entries_.data() + entries_.size(), to + count);
  ReportProgress(progress, total, total);
  entries_ = std::move(moved);
}

void BanksStorage::RemoveBankrupts(std::uint8_t sw, Progress* progress) {
  if (sw == 1) {
    RemoveBankruptsInto(nullptr, progress);
  } else {
    ShowMessageBox("Никаких банкротов, сэр", MessageKind::Information);
  }
}

void BanksStorage::RemoveBankruptsInto(std::vector<std::int32_t>* places, Progress* progress) {
  bool found = false;
  {
    // A search up to the first bankrupt, then the exchanges over all live
    // banks: the work is at most two passes.
    const std::int32_t live = count_;
    const std::int64_t total = 2 * std::int64_t{live};
    ReportProgress(progress, 0, total);
    std::int32_t scanned = 0;
    while (scanned < live && !found) {
      const std::int32_t end = std::min(live, scanned + kScanBlock);
      for (; scanned < end; ++scanned) {
        if (entries_[scanned].Capital == 0) {
          found = true;
          break;
        }
      }
      // Looked for first, reporting, so that a stop changes nothing; the
      // report after the find is the last chance to stop.
      ReportProgress(progress, scanned, total);
    }
    if (found && places) {
      // Room for every place first: the exchanges below cannot stop.
      std::size_t bankrupts = 1;
      for (std::int32_t i = scanned + 1; i < live; ++i) bankrupts += entries_[i].Capital == 0;
      places->reserve(bankrupts);
    }
    if (found) {
      // Each bankrupt changes places with the last live bank, walking down
      // from the end, so the removed banks keep their relative order. Too
      // late to stop now, but the reports keep the window painting.
      std::int32_t end = count_ - 1;
      for (std::int32_t i = count_ - 1; i >= 0; --i) {
        if (entries_[i].Capital == 0) {
          if (i != end) std::swap(entries_[i], entries_[end]);
          if (places) places->push_back(i);
          --count_;
          --end;
        }
        if (i % kScanBlock == 0)
          ReportWithoutStop(progress, std::int64_t{scanned} + live - i, total);
      }
    }
  }
  if (!found) {
    ShowMessageBox("Никаких банкротов, сэр", MessageKind::Information);
  }
}

std::int64_t BanksStorage::Length() const {
  return static_cast<std::int64_t>(entries_.size()) + placeholders_;
}

BankView BanksStorage::Item(std::int32_t i) const {
  assert(i >= 0 && i < Length());
  if (static_cast<std::size_t>(i) < entries_.size()) {
    const Entry& entry = entries_[static_cast<std::size_t>(i)];
    return BankView(texts_.At(entry.Texts), entry.Percent, entry.Capital);
  }
  // Every placeholder is the same empty bank.
  return BankView(BankTexts::Stored{{}, {}, {}, true}, 0, 0);
}

void BanksStorage::Reserve(std::int64_t banks) {
  if (banks <= 0) return;
  try {
    // The live count is 32-bit, so no register holds more banks than that.
    entries_.reserve(static_cast<std::size_t>(std::min<std::int64_t>(banks, INT32_MAX)));
  } catch (const std::bad_alloc&) {
  }
}
