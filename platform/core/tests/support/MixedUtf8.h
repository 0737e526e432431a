#pragma once
// Texts of ASCII, Cyrillic, longer characters and broken bytes, for tests
// that hold a fast UTF-8 scan against a plain one: every odd piece at every
// byte offset of a few base texts longer than the scans' blocks, and random
// mixes of all pieces.
#include <cstddef>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace mixed_utf8 {

// The length of the strict UTF-8 character at text[pos], 0 when it is none.
inline std::size_t StrictLength(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned lead = byte(0);
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t least = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC0 && lead < 0xE0) {
    length = 2, cp = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3, cp = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF8) {
    length = 4, cp = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - pos < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (byte(i) & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

// Characters the code page has and lacks, in two, three and four bytes,
// then bytes that are no strict UTF-8: lone continuations, overlong forms,
// surrogates, code points above U+10FFFF, cut characters.
// clang-format off
inline const char* const kOddPieces[] = {
    "\u00A0", "«", "\u00E9", "ґ", "\u0400", "\u0450", "\u07FF", "№", "€", "日", "\U0001F600",
    "\U0010FFFF",
    "\x80", "\xBF", "\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xE0\x9F\xBF", "\xED\xA0\x80",
    "\xED\xBF\xBF", "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80",
    "\xF8\x88\x80\x80\x80", "\xFE", "\xFF", "\xD0", "\xE2\x82", "\xF0\x9F\x98", "\xD0\xD0\xB0",
    "\xD1!"};
// clang-format on

inline const char* const kCommonPieces[] = {"a", "Z", "7", ",", " ", "\"", "\n", "а",
                                            "я", "Ж", "Я", "ё", "Ё", "п",  "р"};

inline std::vector<std::string> Texts() {
  std::mt19937 random(1251);
  const auto pick = [&](const auto& from) -> std::string {
    return from[std::uniform_int_distribution<std::size_t>(0, std::size(from) - 1)(random)];
  };
  std::string mixed;
  while (mixed.size() < 100) mixed += pick(kCommonPieces);
  std::string cyrillic;
  for (int i = 0; i < 50; ++i) cyrillic += i % 3 ? "д" : "ё";
  const std::string bases[] = {std::string(100, 'a'), cyrillic, mixed};
  std::vector<std::string> texts;
  for (const std::string& base : bases)
    for (const std::string piece : kOddPieces)
      for (std::size_t at = 0; at <= base.size(); ++at)
        texts.push_back(base.substr(0, at) + piece + base.substr(at));
  for (int k = 0; k < 2000; ++k) {
    std::string text;
    const auto length = std::uniform_int_distribution<std::size_t>(0, 120)(random);
    while (text.size() < length)
      text += std::uniform_int_distribution<int>(0, 40)(random) ? pick(kCommonPieces)
                                                                : pick(kOddPieces);
    texts.push_back(text);
  }
  return texts;
}

}  // namespace mixed_utf8
