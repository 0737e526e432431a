#include "CsvEncoding.h"

#include <cstdint>
#include <cstring>
#include <vector>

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
  TaskCrew crew(
      count,
      [&](std::size_t k) {
        const std::size_t at = FirstNonUtf8(bytes.substr(starts[k], starts[k + 1] - starts[k]));
        if (at != std::string_view::npos) found[k] = starts[k] + at;
      },
      TaskCrew::OtherCores());
  for (std::size_t k = 0; k < count; ++k) {
    crew.WaitFor(k, {});
    if (found[k] != std::string_view::npos) return found[k];
  }
  return std::string_view::npos;
}

}  // namespace

std::size_t FirstNonUtf8(std::string_view bytes) {
  const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t at = 0;
  while (at < size) {
    // Eight ASCII bytes at a time, and two-byte characters (all of
    // Cyrillic) inline: together nearly all of a CSV file.
    if (at + 8 <= size) {
      std::uint64_t word;
      std::memcpy(&word, data + at, 8);
      if ((word & 0x8080808080808080ULL) == 0) {
        at += 8;
        continue;
      }
    }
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
