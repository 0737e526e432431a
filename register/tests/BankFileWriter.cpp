/*
 * Lays out bank records as fixed-size blocks of bytes and writes them to files. A text becomes a
 * length byte followed by its Windows-1251 characters, a number four bytes, each at a fixed
 * offset. BankFileBytes joins the records and a tail in memory, and Write puts the result into the
 * file or throws.
 */
#include "BankFileWriter.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "Text.h"

namespace {

void PutText(std::string& out, std::size_t at, std::size_t room,
             const std::string& text, const std::optional<std::uint8_t>& length,
             const std::string& area) {
  const std::string bytes = EncodeCp1251(text);
  // The area goes in first and the text over its start, so the area's rest stays behind the text:
  // area "XXXXX" and text "AB" give 2, A, B, X, X, X.
  const std::size_t from_area = std::min(area.size(), room);
  std::copy_n(area.begin(), from_area, out.begin() + at + 1);
  const std::size_t from_text = std::min(bytes.size(), room);
  std::copy_n(bytes.begin(), from_text, out.begin() + at + 1);
  // A given length is stored as it is, even when it disagrees with the bytes copied.
  out[at] = static_cast<char>(length ? *length : from_text);
}

void PutInteger(std::string& out, std::size_t at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  // Lowest byte first on any machine: 258 becomes 2, 1, 0, 0.
  for (std::size_t i = 0; i < 4; ++i) {
    out[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  }
}

void Write(const std::filesystem::path& file, std::string_view bytes,
           std::ios::openmode mode) {
  std::ofstream out(file, std::ios::binary | mode);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check after it also sees a write that fails late.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

std::string BankRecordBytes(const BankRecord& record) {
  // Bytes that no field fills stay zero.
  std::string out(kBankRecordBytes, '\0');
  PutText(out, 0, kNameRoom, record.Name, record.NameLength, record.NameArea);
  PutText(out, 21, kAddressRoom, record.Address, record.AddressLength,
          record.AddressArea);
  PutText(out, 42, kStatusRoom, record.Status, record.StatusLength,
          record.StatusArea);
  PutInteger(out, 60, record.Percent);
  PutInteger(out, 64, record.Capital);
  return out;
}

std::string BankFileBytes(const std::vector<BankRecord>& records,
                          std::string_view tail) {
  std::string out;
  out.reserve(records.size() * kBankRecordBytes + tail.size());
  for (const BankRecord& record : records) out += BankRecordBytes(record);
  out += tail;
  return out;
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  Write(file, bytes, std::ios::trunc);
}

void WriteBankFile(const std::filesystem::path& file,
                   const std::vector<BankRecord>& records,
                   std::string_view tail) {
  WriteBytes(file, BankFileBytes(records, tail));
}

void AppendBankRecords(const std::filesystem::path& file,
                       const std::vector<BankRecord>& records) {
  Write(file, BankFileBytes(records), std::ios::app);
}
