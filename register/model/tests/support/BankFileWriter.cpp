/*
 * Builds bank records in memory and puts them on disk. BankRecordBytes fills one zeroed record
 * field by field, BankFileBytes strings records together, and the file functions pass the result
 * to Write, which replaces or appends.
 */
#include "BankFileWriter.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "Text.h"

namespace {

// Lays down the raw area bytes, then the text over them; a raw length byte,
// when given, replaces the one the text set.
void PutArea(std::string& out, bank_record::TextArea area, const std::string& text,
             const std::optional<std::uint8_t>& length, const std::string& raw) {
  // The + 1 skips the length byte, and the cut at the room keeps raw bytes out of the next field.
  // This must come before PutText: area "abcdef" with text "XY" gives "XYcdef".
  std::copy_n(raw.begin(), std::min(raw.size(), area.Room), out.begin() + area.Offset + 1);
  bank_record::PutText(out.data(), area, EncodeCp1251(text));
  if (length) out[area.Offset] = static_cast<char>(*length);
}

void Write(const std::filesystem::path& file, std::string_view bytes, std::ios::openmode mode) {
  std::ofstream out(file, std::ios::binary | mode);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Checked after close(), since buffered bytes may fail only when flushed there; a failed open
  // shows here too.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

std::string BankRecordBytes(const BankRecord& record) {
  std::string out(kBankRecordBytes, '\0');
  PutArea(out, bank_record::kName, record.Name, record.NameLength, record.NameArea);
  PutArea(out, bank_record::kAddress, record.Address, record.AddressLength, record.AddressArea);
  PutArea(out, bank_record::kStatus, record.Status, record.StatusLength, record.StatusArea);
  bank_record::PutInteger(out.data(), bank_record::kPercentOffset, record.Percent);
  bank_record::PutInteger(out.data(), bank_record::kCapitalOffset, record.Capital);
  return out;
}

std::string BankFileBytes(const std::vector<BankRecord>& records, std::string_view tail) {
  std::string out;
  out.reserve(records.size() * kBankRecordBytes + tail.size());
  for (const BankRecord& record : records) out += BankRecordBytes(record);
  out += tail;
  return out;
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  Write(file, bytes, std::ios::trunc);
}

void WriteBankFile(const std::filesystem::path& file, const std::vector<BankRecord>& records,
                   std::string_view tail) {
  WriteBytes(file, BankFileBytes(records, tail));
}

void AppendBankRecords(const std::filesystem::path& file, const std::vector<BankRecord>& records) {
  // Appends at the very end, so after a partial record the new ones start off the record boundary.
  Write(file, BankFileBytes(records), std::ios::app);
}
