/*
 * Packs each bank's three texts into one growing byte array and finds them again from an offset
 * alone. Both appends measure the texts first, so that Extend can claim the exact room and write
 * the lengths; they then fill in the bytes behind them. Reading goes the other way: At decodes the
 * lengths and cuts views out of the array, and SizeAt measures a bank through At.
 */
#include "BankTexts.h"

#include <cstring>
#include <string>

#include "Bank_Z.h"
#include "Text.h"

namespace {

// Must agree with PutLength, since Extend sizes the room by it: 127 takes one byte, 128 two, 16384
// three.
std::size_t LengthBytes(std::size_t n) {
  std::size_t bytes = 1;
  while (n >= 0x80) {
    n >>= 7;
    ++bytes;
  }
  return bytes;
}

// Lowest 7 bits first, the high bit telling that more follow: 300 becomes 0xAC 0x02.
char* PutLength(char* to, std::size_t n) {
  while (n >= 0x80) {
    *to++ = static_cast<char>(0x80 | (n & 0x7F));
    n >>= 7;
  }
  *to++ = static_cast<char>(n);
  return to;
}

// `from` must point at a length PutLength wrote, as only a byte below 0x80 ends the loop.
const char* GetLength(const char* from, std::size_t& n) {
  n = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(*from++);
    n |= static_cast<std::size_t>(byte & 0x7F) << shift;
    if (byte < 0x80) return from;
  }
}

}  // namespace

// Returns where the name's bytes go; the caller must fill exactly name + address + status bytes
// from there.
char* BankTexts::Extend(std::size_t name, std::size_t address, std::size_t status, std::uint64_t& offset) {
  const std::size_t total =
      LengthBytes(name) + LengthBytes(address) + LengthBytes(status) + name + address + status;
  offset = bytes_.size();
  char* to = bytes_.extend(total);
  to = PutLength(to, name);
  to = PutLength(to, address);
  return PutLength(to, status);
}

std::uint64_t BankTexts::Append(std::string_view name, std::string_view address, std::string_view status) {
  if (Holds(name.data()) || Holds(address.data()) || Holds(status.data())) {
    // Texts of this store would move when it grows: copied first.
    const std::string copies[3] = {std::string(name), std::string(address), std::string(status)};
    // The copies lie outside the store, so this call goes no deeper.
    return Append(copies[0], copies[1], copies[2]);
  }
  std::uint64_t offset;
  char* to = Extend(name.size(), address.size(), status.size(), offset);
  const bool capitalise = CapitalisesTexts(name, address, status);
  for (const std::string_view text : {name, address, status}) {
    if (!text.empty()) std::memcpy(to, text.data(), text.size());
    if (capitalise) UpperCaseFirstInPlace(to, text.size());
    to += text.size();
  }
  return offset;
}

std::uint64_t BankTexts::AppendCp1251(std::string_view name, std::string_view address, std::string_view status) {
  std::uint64_t offset;
  // Sizes of the UTF-8 result, not of the input: a Cyrillic letter grows from one byte to two.
  const std::size_t sizes[3] = {Cp1251Utf8Size(name), Cp1251Utf8Size(address), Cp1251Utf8Size(status)};
  char* to = Extend(sizes[0], sizes[1], sizes[2], offset);
  const bool capitalise = CapitalisesTexts(name, address, status);
  int k = 0;
  for (const std::string_view text : {name, address, status}) {
    DecodeCp1251To(text, to);
    if (capitalise) UpperCaseFirstInPlace(to, sizes[k]);
    to += sizes[k++];
  }
  return offset;
}

std::uint64_t BankTexts::AppendFrom(const BankTexts& from, std::uint64_t offset) {
  const std::size_t size = from.SizeAt(offset);
  const std::uint64_t at = bytes_.size();
  std::memcpy(bytes_.extend(size), from.bytes_.data() + offset, size);
  return at;
}

BankTextsAt BankTexts::At(std::uint64_t offset) const {
  std::size_t name, address, status;
  const char* p = bytes_.data() + offset;
  p = GetLength(p, name);
  p = GetLength(p, address);
  p = GetLength(p, status);
  return BankTextsAt{std::string_view(p, name), std::string_view(p + name, address),
                     std::string_view(p + name + address, status)};
}

std::size_t BankTexts::SizeAt(std::uint64_t offset) const {
  const BankTextsAt texts = At(offset);
  return static_cast<std::size_t>(texts.Status.data() + texts.Status.size() - (bytes_.data() + offset));
}
