/*
 * Packs the three texts of a bank into one growing byte array and hands them back as views. An
 * append measures the lengths, grows the array once and fills the new tail; a read decodes the
 * lengths and slices the bytes behind them without copying. Offsets stay good while the array
 * grows, but pointers and views into it may not, so an append has to allow for sources that lie in
 * the store itself.
 */
#include "BankTexts.h"

#include <cstring>

#include "Bank_Z.h"
#include "Text.h"

namespace {

// Must agree with PutLength byte for byte, since Extend reserves exactly this much: 0 to 127 take
// one byte, 200 takes two.
std::size_t LengthBytes(std::size_t n) {
  std::size_t bytes = 1;
  while (n >= 0x80) {
    n >>= 7;
    ++bytes;
  }
  return bytes;
}

// Low seven bits go first, with the top bit set while more follow: 200 becomes 0xC8, 0x01.
char* PutLength(char* to, std::size_t n) {
  while (n >= 0x80) {
    *to++ = static_cast<char>(0x80 | (n & 0x7F));
    n >>= 7;
  }
  *to++ = static_cast<char>(n);
  return to;
}

const char* GetLength(const char* from, std::size_t& n) {
  const auto first = static_cast<unsigned char>(*from++);
  n = first & 0x7F;
  if (first < 0x80) return from;
  for (int shift = 7;; shift += 7) {
    const auto byte = static_cast<unsigned char>(*from++);
    // For 0xC8, 0x01 this gives 72 | 1 << 7, which is 200.
    n |= static_cast<std::size_t>(byte & 0x7F) << shift;
    if (byte < 0x80) return from;
  }
}

}  // namespace

char* BankTexts::Extend(std::size_t name, std::size_t address, std::size_t status, bool utf8,
                        std::uint64_t& offset) {
  // The flag costs the name's length one bit: 5 bytes of UTF-8 give 11, and a name of 64 bytes
  // already needs a second length byte.
  const std::size_t head = name << 1 | (utf8 ? 1 : 0);
  const std::size_t total =
      LengthBytes(head) + LengthBytes(address) + LengthBytes(status) + name + address + status;
  // Taken before growing, when the size is still the place where the new bank begins.
  offset = bytes_.size();
  char* to = bytes_.extend(total);
  to = PutLength(to, head);
  to = PutLength(to, address);
  return PutLength(to, status);
}

std::uint64_t BankTexts::Append(std::string_view name, std::string_view address,
                                std::string_view status) {
  if (HoldsAny(name, address, status)) {
    // Texts of this store would move when it grows: copied first.
    const std::string copies[3] = {std::string(name), std::string(address), std::string(status)};
    // Goes one call deep only, as the copies lie outside the store.
    return Append(copies[0], copies[1], copies[2]);
  }
  std::uint64_t offset;
  char* to = Extend(name.size(), address.size(), status.size(), true, offset);
  const bool capitalise = CapitalisesTexts(name, address, status);
  for (const std::string_view text : {name, address, status}) {
    if (!text.empty()) std::memcpy(to, text.data(), text.size());
    if (capitalise) UpperCaseFirstInPlace(to, text.size());
    to += text.size();
  }
  return offset;
}

std::string BankTexts::Encode(std::string_view name, std::string_view address,
                              std::string_view status) {
  BankTexts one;
  // The string copies the bytes out before the temporary store is destroyed.
  return std::string(one.Raw(one.Append(name, address, status)));
}

std::uint64_t BankTexts::AppendCp1251(std::string_view name, std::string_view address,
                                      std::string_view status) {
  if (HoldsAny(name, address, status)) {
    const std::string copies[3] = {std::string(name), std::string(address), std::string(status)};
    return AppendCp1251(copies[0], copies[1], copies[2]);
  }
  std::uint64_t offset;
  char* to = Extend(name.size(), address.size(), status.size(), false, offset);
  const bool capitalise = CapitalisesTexts(name, address, status);
  for (const std::string_view text : {name, address, status}) {
    if (!text.empty()) {
      std::memcpy(to, text.data(), text.size());
      // One byte is one character here, so changing the first byte is enough.
      if (capitalise) *to = UpperCaseCp1251(*to);
    }
    to += text.size();
  }
  return offset;
}

std::uint64_t BankTexts::AppendFrom(const BankTexts& from, std::uint64_t offset) {
  const std::size_t size = from.SizeAt(offset);
  const std::uint64_t at = bytes_.size();
  // Grown first, then read: `from` may be this store, which growing moves.
  char* to = bytes_.extend(size);
  std::memcpy(to, from.bytes_.data() + offset, size);
  return at;
}

std::uint64_t BankTexts::AppendRaw(std::string_view raw) {
  if (Holds(raw.data())) return AppendRaw(std::string(raw));
  const std::uint64_t at = bytes_.size();
  char* to = bytes_.extend(raw.size());
  if (!raw.empty()) std::memcpy(to, raw.data(), raw.size());
  return at;
}

BankTexts::Stored BankTexts::At(std::uint64_t offset) const { return Read(bytes_.data() + offset); }

BankTexts::Stored BankTexts::Read(const char* raw) {
  std::size_t head, address, status;
  const char* p = raw;
  p = GetLength(p, head);
  p = GetLength(p, address);
  p = GetLength(p, status);
  // Undoes the packing in Extend: 11 gives a name of 5 bytes and, from the low bit, UTF-8.
  const std::size_t name = head >> 1;
  return Stored{std::string_view(p, name), std::string_view(p + name, address),
                std::string_view(p + name + address, status), (head & 1) != 0};
}

void BankTexts::AppendUtf8(std::string& out, std::string_view stored, bool utf8) {
  if (utf8) {
    out += stored;
    return;
  }
  const std::size_t at = out.size();
  // Grown to the exact UTF-8 size first, because the decoder writes straight into the string.
  out.resize(at + Cp1251Utf8Size(stored));
  DecodeCp1251To(stored, out.data() + at);
}

std::size_t BankTexts::SizeAt(std::uint64_t offset) const { return SizeOf(bytes_.data() + offset); }

std::size_t BankTexts::SizeOf(const char* raw) {
  const Stored texts = Read(raw);
  // Status lies last, so its end is the bank's end, even when it is empty: one-byte lengths and
  // texts of 5, 3 and 2 bytes make 13.
  return static_cast<std::size_t>(texts.Status.data() + texts.Status.size() - raw);
}
