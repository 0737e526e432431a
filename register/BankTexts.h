#pragma once
// The texts of every bank of a register in one store: per bank the three
// lengths (7 bits per byte, so a text of a bank file takes one) and then the
// three texts' UTF-8 bytes, back to back. A bank is known by the offset of
// its texts. Appending gives the strong guarantee.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "PageArray.h"

struct BankTextsAt {
  std::string_view Name;
  std::string_view Address;
  std::string_view Status;
};

class BankTexts {
 public:
  // The texts as given (UTF-8), capitalised by the bank rule; returns their
  // offset.
  std::uint64_t Append(std::string_view name, std::string_view address, std::string_view status);
  // The same from Windows-1251 bytes, decoded on the way in.
  std::uint64_t AppendCp1251(std::string_view name, std::string_view address, std::string_view status);
  // One bank's texts copied unchanged from another store.
  std::uint64_t AppendFrom(const BankTexts& from, std::uint64_t offset);

  BankTextsAt At(std::uint64_t offset) const;
  // The bytes that one bank's texts take here.
  std::size_t SizeAt(std::uint64_t offset) const;

  std::size_t Bytes() const { return bytes_.size(); }
  // Whether a text lies in this store (and could move when it grows).
  bool Holds(const char* p) const {
    return bytes_.size() != 0 && p >= bytes_.data() && p < bytes_.data() + bytes_.size();
  }
  void Reserve(std::size_t bytes) { bytes_.reserve(bytes); }
  void Clear() noexcept { bytes_.clear(); }

 private:
  char* Extend(std::size_t name, std::size_t address, std::size_t status, std::uint64_t& offset);

  PageArray<char> bytes_;
};
