#include "Storage.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <utility>

#include "MessageBox.h"
#include "Numbers.h"
#include "Progress.h"

namespace {

// Every placeholder is the same empty bank, so one serves them all.
const Bankz& Placeholder() {
  static const Bankz placeholder("", "", "", 0, 0);
  return placeholder;
}

// Puts the first `count` banks into the stable descending order of the key:
// the order an exchange sort that swaps only strictly smaller neighbours
// would give, without its quadratic time. Each bank's key and position are
// packed into one 64-bit word that orders by descending key, then by
// position, so a plain in-place sort is stable and needs no extra buffer;
// the banks are then moved once along the permutation's cycles.
template <class Key>
void SortLive(std::vector<Bankz>& items, std::int32_t count, Key key, Progress* progress) {
  if (count < 2) return;
  ReportProgress(progress, 0, 2);
  std::vector<std::uint64_t> order(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    // Flipping the sign bit maps signed order to unsigned; the complement
    // makes it descending.
    const std::uint32_t descending =
        ~(static_cast<std::uint32_t>(key(items[i])) ^ 0x80000000u);
    order[i] = std::uint64_t{descending} << 32 | static_cast<std::uint32_t>(i);
  }
  std::sort(order.begin(), order.end());
  // The last chance to stop: nothing has moved yet.
  ReportProgress(progress, 1, 2);
  const auto from_of = [&](std::int32_t j) {
    return static_cast<std::int32_t>(order[j] & 0xFFFFFFFFu);
  };
  // Position j receives the bank from position from_of(j); a position done
  // is marked by pointing at itself.
  for (std::int32_t start = 0; start < count; ++start) {
    if (from_of(start) == start) continue;
    Bankz moving = std::move(items[start]);
    std::int32_t j = start;
    for (;;) {
      const std::int32_t from = from_of(j);
      order[j] = static_cast<std::uint32_t>(j);
      if (from == start) {
        items[j] = std::move(moving);
        break;
      }
      items[j] = std::move(items[from]);
      j = from;
    }
  }
}

}  // namespace

BanksStorage::BanksStorage(std::int32_t size)
    : placeholders_(size > 0 ? size : 0) {}

void BanksStorage::Clear() {
  std::vector<Bankz>().swap(items_);
  placeholders_ = 0;
  count_ = 0;
}

void BanksStorage::Add(std::string name, std::string address,
                       std::string status, std::int32_t percent,
                       std::int32_t capital) {
  if (static_cast<std::size_t>(count_) == items_.size()) {
    // Nothing to discard (the usual case, and every add of a load): the
    // bank is made in place, and a failure leaves the register as it was.
    items_.emplace_back(std::move(name), std::move(address), std::move(status),
                        percent, capital);
  } else {
    Bankz bank(std::move(name), std::move(address), std::move(status), percent,
               capital);
    items_.erase(items_.begin() + count_, items_.end());
    items_.push_back(std::move(bank));
  }
  placeholders_ = 0;
  ++count_;
}

std::string BanksStorage::ItemText(std::int32_t i) const {
  std::string text;
  AppendItemText(text, i);
  return text;
}

void BanksStorage::AppendItemText(std::string& out, std::int32_t i) const {
  const Bankz& bank = Item(i);
  out.reserve(out.size() + bank.GetName().size() + bank.GetAddress().size() +
              bank.GetStatus().size() + 26);
  out += bank.GetName();
  out += '\r';
  out += bank.GetAddress();
  out += '\r';
  out += bank.GetStatus();
  out += '\r';
  out += FormatInteger(bank.GetPercent());
  out += '\r';
  out += FormatInteger(bank.GetCapital());
}

void BanksStorage::Sort(std::uint8_t key, Progress* progress) {
  if (key == 1) {
    SortLive(items_, count_, [](const Bankz& b) { return b.GetCapital(); }, progress);
  } else if (key == 0) {
    SortLive(items_, count_, [](const Bankz& b) { return b.GetPercent(); }, progress);
  }
}

void BanksStorage::RemoveBankrupts(std::uint8_t sw, Progress* progress) {
  bool found = false;
  // Asked before anything moves, so a stop changes nothing.
  if (sw == 1) ReportProgress(progress, 0, 1);
  if (sw == 1) {
    // Each bankrupt changes places with the last live bank, walking down
    // from the end, so the removed banks keep their relative order.
    std::int32_t end = count_ - 1;
    for (std::int32_t i = count_ - 1; i >= 0; --i) {
      if (items_[i].GetCapital() == 0) {
        if (i != end) std::swap(items_[i], items_[end]);
        --count_;
        --end;
        found = true;
      }
    }
  }
  if (!found) {
    ShowMessageBox("Никаких банкротов, сэр", MessageKind::Information);
  }
}

std::int64_t BanksStorage::Length() const {
  return static_cast<std::int64_t>(items_.size()) + placeholders_;
}

const Bankz& BanksStorage::Item(std::int32_t i) const {
  assert(i >= 0 && i < Length());
  if (static_cast<std::size_t>(i) < items_.size()) return items_[i];
  return Placeholder();
}

void BanksStorage::Reserve(std::int64_t banks) {
  if (banks <= 0) return;
  try {
    // The live count is 32-bit, so no register holds more banks than that.
    items_.reserve(static_cast<std::size_t>(
        std::min<std::int64_t>(banks, INT32_MAX)));
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
}
