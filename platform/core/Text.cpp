#include "Text.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace {

// Windows-1251, bytes 0x80-0xBF. 0x98 is unassigned and keeps its own value;
// 0xC0-0xFF are А-я in order and computed.
constexpr char16_t kHighHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

char32_t CodePointOf(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte < 0xC0) return kHighHalf[byte - 0x80];
  return 0x0410 + (byte - 0xC0);
}

// The UTF-8 form of every byte, built once: decoding is on the hot path of
// loading large bank files.
struct Utf8Of {
  std::array<std::array<char, 3>, 256> bytes{};
  std::array<std::uint8_t, 256> length{};
  Utf8Of() {
    for (int b = 0; b < 256; ++b) {
      std::string s;
      AppendUtf8(s, CodePointOf(static_cast<unsigned char>(b)));
      length[b] = static_cast<std::uint8_t>(s.size());
      for (std::size_t i = 0; i < s.size(); ++i) bytes[b][i] = s[i];
    }
  }
};
const Utf8Of kUtf8Of;

// The reverse of the table, built once: bank-file writers encode many texts.
const std::unordered_map<char32_t, char> kByteOf = [] {
  std::unordered_map<char32_t, char> byteOf;
  for (int b = 0; b < 256; ++b)
    byteOf.emplace(CodePointOf(static_cast<unsigned char>(b)), static_cast<char>(b));
  return byteOf;
}();

// Decodes one UTF-8 character at text[pos]; returns its length, 0 when the
// bytes are no valid character.
std::size_t NextCodePoint(std::string_view text, std::size_t pos, char32_t& cp) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  std::size_t len;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    len = 2;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    len = 3;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    len = 4;
    cp = lead & 0x07;
  } else {
    return 0;
  }
  if (pos + len > text.size()) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  return len;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
// Returns the length, 0 when text[pos] starts no valid character.
std::size_t StrictCodePoint(std::string_view text, std::size_t pos, char32_t& cp) {
  const std::size_t len = NextCodePoint(text, pos, cp);
  if (len == 2 && cp < 0x80) return 0;
  if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
  if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
  return len;
}

// The capitals that Windows-1251's upper-casing gives; 0 for none.
char32_t UpperInCp1251(char32_t cp) {
  if (cp >= U'a' && cp <= U'z') return cp - 0x20;
  if (cp >= 0x0430 && cp <= 0x044F) return cp - 0x20;  // а-я
  switch (cp) {
    case 0x0451:
    case 0x0452:
    case 0x0453:
    case 0x0454:
    case 0x0455:  // ё ђ ѓ є ѕ
    case 0x0456:
    case 0x0457:
    case 0x0458:
    case 0x0459:
    case 0x045A:  // і ї ј љ њ
    case 0x045B:
    case 0x045C:
    case 0x045E:
    case 0x045F:  // ћ ќ ў џ
      return cp - 0x50;
    case 0x0491:  // ґ
      return 0x0490;
    default:
      return 0;
  }
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::size_t Cp1251Utf8Size(std::string_view bytes) {
  std::size_t size = 0;
  for (const char c : bytes) size += kUtf8Of.length[static_cast<unsigned char>(c)];
  return size;
}

char* DecodeCp1251To(std::string_view bytes, char* to) {
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    const auto& utf8 = kUtf8Of.bytes[b];
    switch (kUtf8Of.length[b]) {
      case 3:
        to[2] = utf8[2];
        [[fallthrough]];
      case 2:
        to[1] = utf8[1];
        [[fallthrough]];
      default:
        to[0] = utf8[0];
    }
    to += kUtf8Of.length[b];
  }
  return to;
}

std::string DecodeCp1251(std::string_view bytes) {
  // Sized exactly first, then written in place: one allocation at most and
  // no capacity left over in each of a million loaded texts.
  std::string out(Cp1251Utf8Size(bytes), '\0');
  DecodeCp1251To(bytes, out.data());
  return out;
}

std::string EncodeCp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = 0;
    std::size_t len = NextCodePoint(utf8, pos, cp);
    if (len == 0) {
      out += '?';
      ++pos;
      continue;
    }
    pos += len;
    const auto found = kByteOf.find(cp);
    out += found == kByteOf.end() ? '?' : found->second;
  }
  return out;
}

namespace {

// The byte of every two-byte character (U+0080-U+07FF, all of Cyrillic),
// 0 for those the code page lacks: no such character is byte 0.
const std::array<char, 0x800 - 0x80> kByteOfTwoByte = [] {
  std::array<char, 0x800 - 0x80> bytes{};
  for (char32_t cp = 0x80; cp < 0x800; ++cp) {
    const auto found = kByteOf.find(cp);
    if (found != kByteOf.end()) bytes[cp - 0x80] = found->second;
  }
  return bytes;
}();

// Four letters А-я in a row from eight bytes read little-endian, as their
// four Windows-1251 bytes (C0-FF in order); 0 when the bytes are anything
// else.
std::uint32_t FourCyrillic(std::uint64_t word) {
  constexpr std::uint64_t kLanes = 0x0001000100010001ULL;
  if ((word & 0xC0FEC0FEC0FEC0FEULL) != 0x80D080D080D080D0ULL) return 0;
  const std::uint64_t d1 = word & kLanes;
  const std::uint64_t low = (word >> 8) & (0x3F * kLanes);
  // а-п follow D0 with 90-BF, р-я follow D1 with 80-8F.
  const std::uint64_t fromD0 = (((low & (0x30 * kLanes)) + 0x30 * kLanes) >> 6) & kLanes;
  if ((fromD0 ^ d1) != kLanes) return 0;
  const std::uint64_t bytes = low + 0xB0 * kLanes + (d1 << 6);
  const std::uint64_t pairs = bytes | bytes >> 8;
  return static_cast<std::uint32_t>((pairs & 0xFFFF) | ((pairs >> 16) & 0xFFFF0000));
}

}  // namespace

std::size_t EncodeCp1251Exact(std::string_view utf8, std::string& out) {
  // Sized once for the worst case, one byte per byte, and written through a
  // pointer: loading a CSV file encodes three texts a row.
  const std::size_t start = out.size();
  out.resize(start + utf8.size());
  std::size_t stop = std::string_view::npos;
  const char* const end = EncodeCp1251ExactTo(utf8, out.data() + start, stop);
  out.resize(static_cast<std::size_t>(end - out.data()));
  return stop;
}

char* EncodeCp1251ExactTo(std::string_view utf8, char* out, std::size_t& stop) {
  char* to = out;
  const auto* const in = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t size = utf8.size();
  std::size_t pos = 0;
  stop = std::string_view::npos;
  while (pos < size) {
    const unsigned lead = in[pos];
    if (lead < 0x80) {
      if (pos + 8 <= size) {  // eight ASCII bytes at a time
        std::uint64_t word;
        std::memcpy(&word, in + pos, 8);
        if ((word & 0x8080808080808080ULL) == 0) {
          std::memcpy(to, &word, 8);
          to += 8;
          pos += 8;
          continue;
        }
      }
      *to++ = static_cast<char>(lead);
      ++pos;
      continue;
    }
    // Runs of А-я, most of a Russian text, four letters at a time.
    if constexpr (std::endian::native == std::endian::little) {
      const std::size_t from = pos;
      while (pos + 8 <= size) {
        std::uint64_t word;
        std::memcpy(&word, in + pos, 8);
        const std::uint32_t four = FourCyrillic(word);
        if (four == 0) break;
        std::memcpy(to, &four, 4);
        to += 4;
        pos += 8;
      }
      if (pos != from) continue;
    }
    // A lead of C2-DF and one continuation byte is always a strict character.
    if (lead >= 0xC2 && lead <= 0xDF && pos + 1 < size && (in[pos + 1] & 0xC0) == 0x80) {
      const char byte = kByteOfTwoByte[((lead & 0x1F) << 6 | (in[pos + 1] & 0x3F)) - 0x80];
      if (byte == 0) {
        stop = pos;
        break;
      }
      *to++ = byte;
      pos += 2;
      continue;
    }
    char32_t cp = 0;
    const std::size_t len = StrictCodePoint(utf8, pos, cp);
    const auto found = len == 0 ? kByteOf.end() : kByteOf.find(cp);
    if (found == kByteOf.end()) {
      stop = pos;
      break;
    }
    *to++ = found->second;
    pos += len;
  }
  return to;
}

std::size_t Utf8CharacterLength(std::string_view utf8, std::size_t pos) {
  char32_t cp = 0;
  return StrictCodePoint(utf8, pos, cp);
}

std::string UpperCaseFirst(std::string_view utf8) {
  std::string out(utf8);
  UpperCaseFirstInPlace(out.data(), out.size());
  return out;
}

void UpperCaseFirstInPlace(char* utf8, std::size_t size) {
  if (size == 0) return;
  char32_t cp = 0;
  const std::string_view text(utf8, size);
  const std::size_t len = NextCodePoint(text, 0, cp);
  if (len == 0) return;
  const char32_t upper = UpperInCp1251(cp);
  if (upper == 0) return;
  std::string first;
  AppendUtf8(first, upper);
  // Holds for every capital of the code page; checked all the same.
  if (first.size() == len) first.copy(utf8, len);
}

namespace {

// Built from the UTF-8 rule, so that both forms of a text capitalise alike;
// once, after the tables above, as loading asks for it three times a record.
const std::array<char, 256> kUpperCp1251 = [] {
  std::array<char, 256> upper{};
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const std::string capital = UpperCaseFirst(DecodeCp1251(std::string_view(&c, 1)));
    const std::string encoded = EncodeCp1251(capital);
    upper[b] = encoded.size() == 1 && DecodeCp1251(encoded) == capital ? encoded[0] : c;
  }
  return upper;
}();

}  // namespace

char UpperCaseCp1251(char byte) { return kUpperCp1251[static_cast<unsigned char>(byte)]; }
