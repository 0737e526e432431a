#pragma once
// The texts of every bank of a register in one store. Per bank: the three
// lengths (7 bits per byte, the lowest bit of the first telling the
// encoding), then the three texts back to back. Banks from a bank file keep
// their Windows-1251 bytes, one per character, and are decoded when read;
// banks typed in keep their UTF-8. A bank is known by the offset of its
// texts. Appending gives the strong guarantee, and takes texts that lie in
// the store itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "PageArray.h"

class BankTexts {
 public:
  // The three texts in their stored encoding.
  struct Stored {
    std::string_view Name;
    std::string_view Address;
    std::string_view Status;
    bool Utf8;
  };

  // The texts as given (UTF-8), capitalised by the bank rule; returns their
  // offset.
  std::uint64_t Append(std::string_view name, std::string_view address, std::string_view status);
  // The bytes that Append would store for the texts, as Raw gives them.
  static std::string Encode(std::string_view name, std::string_view address,
                            std::string_view status);
  // The same from Windows-1251 bytes, kept so.
  std::uint64_t AppendCp1251(std::string_view name, std::string_view address,
                             std::string_view status);
  // One bank's texts copied unchanged from another store.
  std::uint64_t AppendFrom(const BankTexts& from, std::uint64_t offset);

  // One bank's bytes as stored, and the same appended back.
  std::string_view Raw(std::uint64_t offset) const {
    return std::string_view(bytes_.data() + offset, SizeAt(offset));
  }
  std::uint64_t AppendRaw(std::string_view raw);

  Stored At(std::uint64_t offset) const;
  // The texts of one bank's bytes as Raw gives them, wherever they lie.
  static Stored Read(const char* raw);
  // Asks for the memory of a bank's texts, for a read soon after. Texts of
  // a bank file take at most 63 bytes, which cross into a second cache line
  // more often than not; a miss there, left to the read, would stall it.
  [[gnu::always_inline]] void Prefetch(std::uint64_t offset) const {
    const char* first = bytes_.data() + offset;
    __builtin_prefetch(first);
    if (bytes_.size() - offset > 62) __builtin_prefetch(first + 62);
  }
  // Appends one of the texts At gives, as UTF-8.
  static void AppendUtf8(std::string& out, std::string_view stored, bool utf8);
  // The bytes that one bank's texts take here, and wherever they lie.
  std::size_t SizeAt(std::uint64_t offset) const;
  static std::size_t SizeOf(const char* raw);

  std::size_t Bytes() const { return bytes_.size(); }
  std::string_view All() const { return std::string_view(bytes_.data(), bytes_.size()); }
  void Reserve(std::size_t bytes) { bytes_.reserve(bytes); }
  void Clear() noexcept { bytes_.clear(); }

 private:
  bool Holds(const char* p) const {
    return bytes_.size() != 0 && p >= bytes_.data() && p < bytes_.data() + bytes_.size();
  }
  // Whether any of the texts lies in this store, which appending may move.
  bool HoldsAny(std::string_view a, std::string_view b, std::string_view c) const {
    return Holds(a.data()) || Holds(b.data()) || Holds(c.data());
  }
  char* Extend(std::size_t name, std::size_t address, std::size_t status, bool utf8,
               std::uint64_t& offset);

  PageArray<char> bytes_;
};
