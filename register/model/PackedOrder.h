#pragma once
// A permutation of the live banks, order[i] being the present position of
// the bank that goes to position i, kept in as few bits a value as the
// count needs: 24 for ten million banks rather than 32. The undo history
// keeps one for every sort, and a sort holds one beside the register's two
// arrays of entries, so each bit saved is memory at the sort's peak.
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "PageArray.h"

class PackedOrder {
 public:
  PackedOrder() = default;
  // Room for n values, to be given by a Writer. The memory is touched only
  // as they are: fresh pages are dear, and a caller reports between values.
  explicit PackedOrder(std::size_t n);
  PackedOrder(std::initializer_list<std::int32_t> values);

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::int32_t operator[](std::size_t i) const {
    const std::uint64_t bit = i * bits_;
    return static_cast<std::int32_t>((Load(bytes_.data() + (bit >> 3)) >> (bit & 7)) & mask_);
  }
  // The memory held.
  std::size_t Bytes() const { return bytes_.size(); }

  // Gives the values from the first on, 0 <= value < size(), a word at a
  // time.
  class Writer {
   public:
    explicit Writer(PackedOrder& order) : out_(order.bytes_.data()), bits_(order.bits_) {}
    // From value `first` on, a multiple of 32: writers of separate stretches
    // so placed touch no byte of each other's and may run at once.
    Writer(PackedOrder& order, std::size_t first)
        : out_(order.bytes_.data() + first / 8 * order.bits_), bits_(order.bits_) {}
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    ~Writer() {
      if (filled_ > 0) Store(out_, word_);
    }
    void Add(std::int32_t value) {
      word_ |= static_cast<std::uint64_t>(value) << filled_;
      filled_ += bits_;
      if (filled_ >= 32) {
        Store4(out_, static_cast<std::uint32_t>(word_));
        out_ += 4;
        word_ >>= 32;
        filled_ -= 32;
      }
    }

   private:
    unsigned char* out_;
    unsigned bits_;
    unsigned filled_ = 0;
    std::uint64_t word_ = 0;
  };

 private:
  // Eight bytes as a little-endian number, whatever the machine's order.
  static std::uint64_t Load(const unsigned char* p) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&word, p, sizeof word);
    } else {
      for (int k = 0; k < 8; ++k) word |= std::uint64_t{p[k]} << (8 * k);
    }
    return word;
  }
  static void Store4(unsigned char* p, std::uint32_t word) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(p, &word, sizeof word);
    } else {
      for (int k = 0; k < 4; ++k) p[k] = static_cast<unsigned char>(word >> (8 * k));
    }
  }
  static void Store(unsigned char* p, std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(p, &word, sizeof word);
    } else {
      for (int k = 0; k < 8; ++k) p[k] = static_cast<unsigned char>(word >> (8 * k));
    }
  }

  std::size_t size_ = 0;
  unsigned bits_ = 0;
  std::uint64_t mask_ = 0;
  // Eight bytes more than the values need, so that every value is read as
  // one unaligned word, and the writer's last word has room.
  PageArray<unsigned char> bytes_;
};
