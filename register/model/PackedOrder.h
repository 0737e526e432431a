#pragma once
// A permutation of the live banks, order[i] being the present position of
// the bank that goes to position i, kept in as few bits a value as the
// count needs: 24 for ten million banks rather than 32. The undo history
// keeps one for every sort, and a sort holds one beside the register's two
// arrays of entries, so each bit saved is memory at the sort's peak.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "PageArray.h"

class PackedOrder {
 public:
  PackedOrder() = default;
  // Room for n values, to be given with Set in order. The memory is touched
  // only as they are: fresh pages are dear, and a caller reports between
  // its Sets.
  explicit PackedOrder(std::size_t n);
  PackedOrder(std::initializer_list<std::int32_t> values);

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::int32_t operator[](std::size_t i) const {
    const std::uint64_t bit = i * bits_;
    std::uint64_t word;
    std::memcpy(&word, bytes_.data() + (bit >> 3), sizeof word);
    return static_cast<std::int32_t>((word >> (bit & 7)) & mask_);
  }
  // Value i becomes `value` (0 <= value < size()), the values before it
  // having been set: the bits above its own are left for the next.
  void Set(std::size_t i, std::int32_t value) {
    const std::uint64_t bit = i * bits_;
    std::uint64_t word;
    std::memcpy(&word, bytes_.data() + (bit >> 3), sizeof word);
    const std::uint64_t below = (std::uint64_t{1} << (bit & 7)) - 1;
    word = (word & below) | static_cast<std::uint64_t>(value) << (bit & 7);
    std::memcpy(bytes_.data() + (bit >> 3), &word, sizeof word);
  }
  // The memory held.
  std::size_t Bytes() const { return bytes_.size(); }

 private:
  std::size_t size_ = 0;
  unsigned bits_ = 0;
  std::uint64_t mask_ = 0;
  // Eight bytes more than the values need, so that every value is read and
  // written as one unaligned word.
  PageArray<unsigned char> bytes_;
};
