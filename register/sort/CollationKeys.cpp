#include "CollationKeys.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <array>
#include <stdexcept>

#include "Text.h"

namespace {

// Every Windows-1251 byte as its UTF-16 unit: all of them lie in the BMP.
// Made on first use, as the decoding it comes from has tables of its own.
const std::array<char16_t, 256>& Cp1251Units() {
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> units{};
    for (int b = 0; b < 256; ++b) {
      const std::string utf8 = DecodeCp1251(std::string(1, static_cast<char>(b)));
      const auto* u = reinterpret_cast<const unsigned char*>(utf8.data());
      char32_t cp = u[0];
      if (utf8.size() == 2) cp = (u[0] & 0x1Fu) << 6 | (u[1] & 0x3Fu);
      if (utf8.size() == 3) cp = (u[0] & 0x0Fu) << 12 | (u[1] & 0x3Fu) << 6 | (u[2] & 0x3Fu);
      units[static_cast<std::size_t>(b)] = static_cast<char16_t>(cp);
    }
    return units;
  }();
  return table;
}

}  // namespace

CollationKeys::CollationKeys() {
  Cp1251Units();
  UErrorCode status = U_ZERO_ERROR;
  collator_ = ucol_open("ru", &status);
  if (U_FAILURE(status) || !collator_) {
    if (collator_) ucol_close(collator_);
    throw std::runtime_error("no Russian collation in ICU");
  }
}

CollationKeys::~CollationKeys() { ucol_close(collator_); }

void CollationKeys::Append(std::string_view text, bool utf8, std::string& keys) {
  std::int32_t length = 0;
  if (utf8) {
    // UTF-16 never takes more units than UTF-8 takes bytes.
    units_.resize(text.size() + 1);
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(units_.data(), static_cast<std::int32_t>(units_.size()), &length,
                         text.data(), static_cast<std::int32_t>(text.size()), 0xFFFD, nullptr,
                         &status);
    if (U_FAILURE(status)) length = 0;
  } else {
    const std::array<char16_t, 256>& table = Cp1251Units();
    units_.resize(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i)
      units_[i] = table[static_cast<unsigned char>(text[i])];
    length = static_cast<std::int32_t>(text.size());
  }
  const std::size_t at = keys.size();
  // Most keys of bank texts fit into a few bytes per character.
  std::size_t room = 4 * static_cast<std::size_t>(length) + 16;
  for (;;) {
    keys.resize(at + room);
    const std::int32_t needed = ucol_getSortKey(collator_, units_.data(), length,
                                                reinterpret_cast<std::uint8_t*>(keys.data() + at),
                                                static_cast<std::int32_t>(room));
    if (needed <= 0) {
      // Only on an internal failure: an empty key, which sorts first.
      keys.resize(at);
      keys.push_back('\0');
      return;
    }
    if (static_cast<std::size_t>(needed) <= room) {
      keys.resize(at + static_cast<std::size_t>(needed));
      return;
    }
    room = static_cast<std::size_t>(needed);
  }
}
