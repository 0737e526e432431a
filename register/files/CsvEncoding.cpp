#include "CsvEncoding.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "TaskCrew.h"
#include "Text.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

// A lone surrogate or an odd last byte becomes U+FFFD, which the code page
// lacks, so it is reported like any other such character.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size() * 3 / 2);
  const auto unit = [&](std::size_t at) -> char32_t {
    const auto hi = static_cast<unsigned char>(bytes[at + (bigEndian ? 0 : 1)]);
    const auto lo = static_cast<unsigned char>(bytes[at + (bigEndian ? 1 : 0)]);
    return static_cast<char32_t>(hi << 8 | lo);
  };
  std::size_t at = 0;
  for (; at + 2 <= bytes.size(); at += 2) {
    const char32_t u = unit(at);
    if (u >= 0xD800 && u < 0xDC00 && at + 4 <= bytes.size()) {
      const char32_t low = unit(at + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        at += 2;
        continue;
      }
    }
    AppendUtf8(out, u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
  }
  if (at < bytes.size()) AppendUtf8(out, 0xFFFD);
  return out;
}

// Checked in pieces on every core: a large file is nearly all of the time
// a load spends before its rows.
constexpr std::size_t kCheckPiece = std::size_t{8} << 20;

// The offsets where the pieces begin: none inside a character, since each
// is moved back to a byte that is no continuation byte (four of those in a
// row are wrong wherever the cut falls).
std::size_t FirstNonUtf8OnAllCores(std::string_view bytes) {
  std::vector<std::size_t> starts{0};
  for (std::size_t p = kCheckPiece; p < bytes.size(); p += kCheckPiece) {
    std::size_t start = p;
    for (int back = 0; back < 3 && (static_cast<unsigned char>(bytes[start]) & 0xC0) == 0x80;
         ++back)
      --start;
    if (start > starts.back()) starts.push_back(start);
  }
  starts.push_back(bytes.size());
  const std::size_t count = starts.size() - 1;
  std::vector<std::size_t> found(count, std::string_view::npos);
  TaskCrew crew(count, [&](std::size_t k) {
    const std::size_t at = FirstNonUtf8(bytes.substr(starts[k], starts[k + 1] - starts[k]));
    if (at != std::string_view::npos) found[k] = starts[k] + at;
  });
  for (std::size_t k = 0; k < count; ++k) {
    crew.WaitFor(k, {});
    if (found[k] != std::string_view::npos) return found[k];
  }
  return std::string_view::npos;
}

// Where in a block of bytes lie the leads of two-byte characters, their
// continuation bytes, and anything else that is not ASCII (longer
// characters and their parts, leads C0 and C1): one bit a byte.
struct BlockBits {
  std::uint32_t Lead;
  std::uint32_t Continuation;
  std::uint32_t Other;
};

constexpr std::size_t kBlock = 32;

#if defined(__SSE2__)
BlockBits BitsOf(const unsigned char* block) {
  const auto bits = [](__m128i lo, __m128i hi) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(lo)) |
           static_cast<std::uint32_t>(_mm_movemask_epi8(hi)) << 16;
  };
  const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
  const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16));
  const auto is = [](__m128i v, int mask, int value) {
    return _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(static_cast<char>(mask))),
                          _mm_set1_epi8(static_cast<char>(value)));
  };
  BlockBits b;
  b.Lead = bits(is(lo, 0xE0, 0xC0), is(hi, 0xE0, 0xC0));
  b.Continuation = bits(is(lo, 0xC0, 0x80), is(hi, 0xC0, 0x80));
  b.Other = bits(_mm_or_si128(is(lo, 0xE0, 0xE0), is(lo, 0xFE, 0xC0)),
                 _mm_or_si128(is(hi, 0xE0, 0xE0), is(hi, 0xFE, 0xC0)));
  return b;
}
#else
BlockBits BitsOf(const unsigned char* block) {
  BlockBits b{0, 0, 0};
  for (std::size_t i = 0; i < kBlock; ++i) {
    const unsigned c = block[i];
    const std::uint32_t bit = std::uint32_t{1} << i;
    if ((c & 0xE0) == 0xC0) b.Lead |= bit;
    if ((c & 0xC0) == 0x80) b.Continuation |= bit;
    if (c >= 0xE0 || c == 0xC0 || c == 0xC1) b.Other |= bit;
  }
  return b;
}
#endif

}  // namespace

std::size_t FirstNonUtf8(std::string_view bytes) {
  const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t at = 0;
  while (at < size) {
    // A block of ASCII and two-byte characters (all of Cyrillic), nearly all
    // of a CSV file, at once: every continuation byte right after a lead. A
    // lead that ends the block starts the next one.
    if (at + kBlock <= size) {
      const BlockBits b = BitsOf(data + at);
      if (b.Other == 0 && b.Continuation == b.Lead << 1) {
        at += kBlock - (b.Lead >> (kBlock - 1));
        continue;
      }
    }
    // Anything else one character at a time, to the end of the block.
    const std::size_t end = std::min(size, at + kBlock);
    while (at < end) {
      const unsigned char c = data[at];
      if (c < 0x80) {
        ++at;
      } else if (c >= 0xC2 && c < 0xE0 && at + 1 < size && (data[at + 1] & 0xC0) == 0x80) {
        at += 2;
      } else {
        const std::size_t length = Utf8CharacterLength(bytes, at);
        if (length == 0) return at;
        at += length;
      }
    }
  }
  return std::string_view::npos;
}

CsvText::CsvText(std::string_view bytes) {
  if (StartsWith(bytes, kUtf16LeBom) || StartsWith(bytes, kUtf16BeBom)) {
    encoding_ = CsvEncoding::Utf16;
    converted_ = Utf16ToUtf8(bytes.substr(2), StartsWith(bytes, kUtf16BeBom));
    text_ = converted_;
    return;
  }
  if (StartsWith(bytes, kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  if (FirstNonUtf8OnAllCores(bytes) == std::string_view::npos) {
    text_ = bytes;
    return;
  }
  encoding_ = CsvEncoding::Cp1251;
  converted_ = DecodeCp1251(bytes);
  text_ = converted_;
}

std::string_view WorkbookKind(std::string_view bytes) {
  if (StartsWith(bytes, std::string_view("PK\x03\x04", 4)))
    return "книга .xlsx или .ods (архив ZIP)";
  if (StartsWith(bytes, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return "книга .xls";
  return {};
}
