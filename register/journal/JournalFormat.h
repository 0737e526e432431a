#pragma once
// The journal's bytes: a header (the magic and the version), then records,
// each its payload's length, its kind, the payload and a CRC-32 of kind and
// payload, so that a record cut short or damaged is known as such. What a
// payload holds is JournalSteps.h's.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace journal {

inline constexpr std::string_view kMagic = "LEDGEROW-JOURNAL";
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kHeaderBytes = kMagic.size() + 4;
// Larger payloads are taken for damage: a paste of millions of banks fits.
inline constexpr std::uint32_t kMaxPayload = 1u << 30;

enum class RecordKind : std::uint8_t {
  Created = 1,  // the register made by "Создать" with a size
  Loaded,       // a file's banks replaced the register (a step)
  Saved,        // the register written to a file
  AddBank,
  AddBanks,
  ChangeBank,
  RemoveBanks,
  RemoveBankrupts,
  Sort,
  ColumnSort,
  Undo,
  Redo,
  // A new history over the register as it stands (a program that
  // recovered it goes on from here).
  Restart,
  Snapshot,  // the register as a CSV file of the journal's own
};
inline constexpr std::uint8_t kLastKind = static_cast<std::uint8_t>(RecordKind::Snapshot);

struct Record {
  RecordKind Kind;
  std::string Payload;
};

std::string Header();
// One record's bytes as they are appended.
std::string Frame(RecordKind kind, std::string_view payload);

enum class ReadEnd {
  Whole,         // every byte belongs to a whole record
  Torn,          // the records up to a cut or damaged one
  NotJournal,    // no journal's header
  OtherVersion,  // a journal this program cannot read
};

struct JournalRead {
  ReadEnd End = ReadEnd::NotJournal;
  std::uint32_t Version = 0;
  std::vector<Record> Records;
  // The bytes of the header and the whole records.
  std::size_t WholeBytes = 0;
};

// The records up to the first that is cut short, damaged or of no known
// kind; nothing of the bytes is trusted.
JournalRead ReadJournal(std::string_view bytes);

// Little-endian numbers and length-prefixed texts in a payload.
class PayloadWriter {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
  void U32(std::uint32_t v);
  void U64(std::uint64_t v);
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
  void Text(std::string_view text);
  std::string& Bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// Reads what PayloadWriter wrote; any read past the end or a text longer than
// what is left makes it bad, and every later read gives zero or empty.
class PayloadReader {
 public:
  explicit PayloadReader(std::string_view bytes) : bytes_(bytes) {}
  std::uint8_t U8();
  std::uint32_t U32();
  std::uint64_t U64();
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
  std::string_view Text();
  std::size_t Left() const { return bytes_.size() - at_; }
  // Every byte read and none missing.
  bool Whole() const { return !bad_ && at_ == bytes_.size(); }
  bool Bad() const { return bad_; }

 private:
  bool Take(std::size_t n);
  std::string_view bytes_;
  std::size_t at_ = 0;
  bool bad_ = false;
};

}  // namespace journal
