#pragma once
// CSV files as spreadsheets save them, built as bytes from UTF-8 texts:
// the other encodings and the byte-order marks.
#include <string>
#include <string_view>

#include "Text.h"

namespace csv_bytes {

inline const std::string kUtf8Bom = "\xEF\xBB\xBF";

// UTF-16 with its byte-order mark; characters of the basic plane only.
inline std::string Utf16(std::string_view utf8, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    char32_t cp = c;
    std::size_t n = 1;
    if (c >= 0xE0) {
      cp = c & 0x0F, n = 3;
    } else if (c >= 0xC0) {
      cp = c & 0x1F, n = 2;
    }
    for (std::size_t k = 1; k < n; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += n;
    const char hi = static_cast<char>(cp >> 8), lo = static_cast<char>(cp & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}
inline std::string Utf16Le(std::string_view utf8) { return Utf16(utf8, false); }
inline std::string Utf16Be(std::string_view utf8) { return Utf16(utf8, true); }

// Windows-1251, as Excel on Russian Windows saves "CSV (разделители - запятые)".
inline std::string Cp1251(std::string_view utf8) { return EncodeCp1251(utf8); }

}  // namespace csv_bytes
