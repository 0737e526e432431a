/*
 * Numbers texts in order of first arrival through an open-addressing hash table with linear
 * probing. Find walks the slots from the hash's low bits until it meets the same text or an empty
 * slot, which it then fills. Slots refer to texts_ by number, so Grow can rebuild them alone and
 * the numbers already given out stay valid.
 */
#include "DistinctTexts.h"

#include <cstring>
#include <limits>
#include <new>

namespace {

std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 31;
  h *= 0xbf58476d1ce4e5b9u;
  h ^= h >> 29;
  return h;
}

}  // namespace

DistinctTexts::DistinctTexts() : slots_(1024, 0), mask_(1023) {}

std::uint64_t DistinctTexts::Hash(std::string_view text, bool utf8) {
  const char* p = text.data();
  std::size_t n = text.size();
  // The length seeds the hash, because the zero-padded tail below would otherwise make "a" and
  // "a\0" hash alike.
  std::uint64_t h = (n * 0x9E3779B97F4A7C15u) ^ (utf8 ? 0x5bd1e995u : 0);
  while (n >= 8) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    h = Mix(h ^ v) * 0x94d049bb133111ebu;
    p += 8;
    n -= 8;
  }
  if (n > 0) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, n);
    h = Mix(h ^ v) * 0x94d049bb133111ebu;
  }
  return Mix(h);
}

std::uint32_t DistinctTexts::Find(std::string_view text, bool utf8, std::uint64_t hash) {
  const std::uint64_t tag = hash & 0xFFFFFFFF00000000u;
  for (std::uint64_t at = hash & mask_;; at = (at + 1) & mask_) {
    const std::uint64_t slot = slots_[at];
    if (slot == 0) {
      if (texts_.size() >= std::numeric_limits<std::uint32_t>::max() - 1) throw std::bad_alloc();
      const auto id = static_cast<std::uint32_t>(texts_.size());
      texts_.push_back(Text{text.data(), static_cast<std::uint32_t>(text.size()), utf8, hash});
      slots_[at] = tag | (std::uint64_t{id} + 1);
      // At most half the slots stay filled, so a probe for a new text reaches an empty one: the
      // 513th text turns 1024 slots into 2048.
      if (texts_.size() * 2 > slots_.size()) Grow();
      return id;
    }
    if ((slot & 0xFFFFFFFF00000000u) == tag) {
      const auto id = static_cast<std::uint32_t>((slot & 0xFFFFFFFFu) - 1);
      const Text& known = texts_[id];
      if (known.Utf8 == utf8 && known.Size == text.size() &&
          (text.empty() || std::memcmp(known.Data, text.data(), text.size()) == 0))
        return id;
    }
  }
}

void DistinctTexts::Grow() {
  std::vector<std::uint64_t> slots(slots_.size() * 2, 0);
  const std::uint64_t mask = slots.size() - 1;
  // The texts are known to differ, so their stored hashes suffice and nothing is compared.
  for (std::uint32_t id = 0; id < texts_.size(); ++id) {
    const std::uint64_t hash = texts_[id].Hash;
    std::uint64_t at = hash & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    slots[at] = (hash & 0xFFFFFFFF00000000u) | (std::uint64_t{id} + 1);
  }
  slots_ = std::move(slots);
  mask_ = mask;
}
