#pragma once
// Writes bank files (68-byte records, texts in Windows-1251) for tests,
// benchmarks, fuzz seeds and sample files.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BankRecord.h"

inline constexpr std::size_t kBankRecordBytes = bank_record::kSize;
inline constexpr std::size_t kNameRoom = bank_record::kName.Room;
inline constexpr std::size_t kAddressRoom = bank_record::kAddress.Room;
inline constexpr std::size_t kStatusRoom = bank_record::kStatus.Room;

// One record. Each text area is laid down from its Area bytes (raw, padded
// with zeros, cut at the room), then the text's Windows-1251 bytes are
// written over its start (cut at the room). The length byte is the encoded
// text's length unless a raw Length is given, which may exceed the room.
struct BankRecord {
  BankRecord() = default;
  BankRecord(std::string name, std::string address, std::string status, std::int32_t percent = 0,
             std::int32_t capital = 0)
      : Name(std::move(name)),
        Address(std::move(address)),
        Status(std::move(status)),
        Percent(percent),
        Capital(capital) {}

  std::string Name;  // UTF-8
  std::string Address;
  std::string Status;
  std::int32_t Percent = 0;
  std::int32_t Capital = 0;

  std::optional<std::uint8_t> NameLength;
  std::optional<std::uint8_t> AddressLength;
  std::optional<std::uint8_t> StatusLength;

  std::string NameArea;  // raw bytes
  std::string AddressArea;
  std::string StatusArea;
};

// The 68 bytes of one record.
std::string BankRecordBytes(const BankRecord& record);

// The records back to back, then `tail` (e.g. a partial record).
std::string BankFileBytes(const std::vector<BankRecord>& records, std::string_view tail = {});

// Writes bytes to a file, replacing it; throws std::runtime_error on failure.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

// Writes a whole bank file.
void WriteBankFile(const std::filesystem::path& file, const std::vector<BankRecord>& records,
                   std::string_view tail = {});

// Appends records to an existing bank file.
void AppendBankRecords(const std::filesystem::path& file, const std::vector<BankRecord>& records);
