#pragma once
// The 68-byte record of a bank file, defined once for the loader, the writers
// and the tools: three texts, each a length byte followed by its room for
// Windows-1251 bytes, then percent and capital as 32-bit little-endian
// integers. No header; records lie back to back.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bank_record {

inline constexpr std::size_t kSize = 68;

struct TextArea {
  std::size_t Offset;  // of the length byte; the text follows it
  std::size_t Room;    // bytes the text may take
};

inline constexpr TextArea kName{0, 20};
inline constexpr TextArea kAddress{21, 20};
inline constexpr TextArea kStatus{42, 17};
inline constexpr std::size_t kPercentOffset = 60;
inline constexpr std::size_t kCapitalOffset = 64;

using Bytes = std::array<char, kSize>;

// The length byte as stored; it may exceed the room in a damaged file.
std::uint8_t LengthByte(const char* record, TextArea area);

// The text's Windows-1251 bytes as loading takes them: a length above the
// room is cut at the room, so a text never reaches into the next field.
std::string_view TextBytes(const char* record, TextArea area);

std::int32_t IntegerAt(const char* record, std::size_t offset);

// One record's values, texts decoded to UTF-8.
struct Fields {
  std::string Name;
  std::string Address;
  std::string Status;
  std::int32_t Percent = 0;
  std::int32_t Capital = 0;
};

Fields Decode(const char* record);

// Writes a text's bytes, cut at the room, and sets the length byte to the
// number written; the rest of the area keeps what it had.
void PutText(char* record, TextArea area, std::string_view cp1251);
void PutInteger(char* record, std::size_t offset, std::int32_t value);

// How a UTF-8 text fits an area, byte for byte as Decode would give it back.
struct TextFit {
  enum Kind { Fits, TooLong, NotInCodePage, NotUtf8 };
  Kind Problem = Fits;
  std::size_t Bytes = 0;  // its Windows-1251 bytes, when it can be encoded
  std::size_t At = 0;     // byte offset in the UTF-8 text of what cannot be
};

// Encodes a UTF-8 text for an area into `cp1251` (its content replaced)
// exactly, one byte per character. A text longer than the room is encoded
// whole (PutText cuts it); a character the code page lacks, or bytes that
// are no UTF-8, stop the encoding.
[[nodiscard]] TextFit EncodeText(std::string_view utf8, TextArea area, std::string& cp1251);
// EncodeText, the text then put into its area when it fits. Otherwise the
// area keeps what it had and `cp1251` holds what EncodeText gives, for a cut
// or a message; after a fit its content is unspecified.
[[nodiscard]] TextFit PutUtf8Text(char* record, TextArea area, std::string_view utf8,
                                  std::string& cp1251);

// The exact inverse of Decode for texts that fit: Windows-1251 texts within
// their rooms, every unused byte zero.
Bytes Encode(std::string_view name, std::string_view address, std::string_view status,
             std::int32_t percent, std::int32_t capital);

}  // namespace bank_record
