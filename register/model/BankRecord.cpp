/*
 * Converts a bank between its fields and a fixed-size record: three texts in Windows-1251, each a
 * length byte followed by its area, and two 32-bit integers stored low byte first. Decode reads a
 * record into UTF-8 fields, while Encode builds one from texts already in Windows-1251. PutText
 * cuts what does not fit; PutUtf8Text instead reports the problem and leaves the record alone. The
 * record is a bare pointer, so callers must make sure it covers every offset used.
 */
#include "BankRecord.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "Text.h"

namespace bank_record {

std::uint8_t LengthByte(const char* record, TextArea area) {
  return static_cast<std::uint8_t>(record[area.Offset]);
}

std::string_view TextBytes(const char* record, TextArea area) {
  // The length byte may claim more than the area holds: 200 with a room of 20 gives 20 bytes. The
  // view points into the record and is valid only as long as it is.
  return std::string_view(record + area.Offset + 1,
                          std::min<std::size_t>(LengthByte(record, area), area.Room));
}

std::int32_t IntegerAt(const char* record, std::size_t offset) {
  if constexpr (std::endian::native == std::endian::little) {
    // Copied rather than read through a cast pointer, because the offset need not be aligned.
    std::int32_t value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
  }
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;)
    value = (value << 8) | static_cast<unsigned char>(record[offset + i]);
  return static_cast<std::int32_t>(value);
}

Fields Decode(const char* record) {
  return Fields{DecodeCp1251(TextBytes(record, kName)), DecodeCp1251(TextBytes(record, kAddress)),
                DecodeCp1251(TextBytes(record, kStatus)), IntegerAt(record, kPercentOffset),
                IntegerAt(record, kCapitalOffset)};
}

void PutText(char* record, TextArea area, std::string_view cp1251) {
  const std::size_t n = std::min(cp1251.size(), area.Room);
  // Bytes of the area beyond n keep their old content; only the length byte marks where the text
  // ends.
  std::copy_n(cp1251.data(), n, record + area.Offset + 1);
  record[area.Offset] = static_cast<char>(n);
}

void PutInteger(char* record, std::size_t offset, std::int32_t value) {
  // Shifting the unsigned form gives two's complement bytes: -2 is stored as FE FF FF FF.
  const auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i)
    record[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

TextFit EncodeText(std::string_view utf8, TextArea area, std::string& cp1251) {
  cp1251.clear();
  TextFit fit;
  const std::size_t stop = EncodeCp1251Exact(utf8, cp1251);
  if (stop != std::string_view::npos) {
    fit.At = stop;
    fit.Problem = Utf8CharacterLength(utf8, stop) == 0 ? TextFit::NotUtf8 : TextFit::NotInCodePage;
    return fit;
  }
  fit.Bytes = cp1251.size();
  if (fit.Bytes > area.Room) fit.Problem = TextFit::TooLong;
  return fit;
}

TextFit PutUtf8Text(char* record, TextArea area, std::string_view utf8, std::string& cp1251) {
  // A short text, nearly every bank's, is encoded on the stack and put in
  // straight away: a loaded CSV file puts three texts a row.
  char bytes[64];
  // Windows-1251 uses one byte per character and UTF-8 at least one, so the result cannot outgrow
  // the buffer.
  if (utf8.size() <= sizeof bytes) {
    std::size_t stop = std::string_view::npos;
    const auto n = static_cast<std::size_t>(EncodeCp1251ExactTo(utf8, bytes, stop) - bytes);
    if (stop == std::string_view::npos && n <= area.Room) {
      std::memcpy(record + area.Offset + 1, bytes, n);
      record[area.Offset] = static_cast<char>(n);
      TextFit fit;
      fit.Bytes = n;
      return fit;
    }
  }
  // Also reached by a short text that failed above; it is encoded again to find out what is wrong.
  const TextFit fit = EncodeText(utf8, area, cp1251);
  if (fit.Problem == TextFit::Fits) PutText(record, area, cp1251);
  return fit;
}

Bytes Encode(std::string_view name, std::string_view address, std::string_view status,
             std::int32_t percent, std::int32_t capital) {
  // Zeroed first, so the unused tail of each text area is the same for equal banks.
  Bytes record{};
  PutText(record.data(), kName, name);
  PutText(record.data(), kAddress, address);
  PutText(record.data(), kStatus, status);
  PutInteger(record.data(), kPercentOffset, percent);
  PutInteger(record.data(), kCapitalOffset, capital);
  return record;
}

}  // namespace bank_record
