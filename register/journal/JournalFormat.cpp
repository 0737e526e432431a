/*
 * Builds the journal's bytes and takes them apart again. Frame wraps a payload for appending, and
 * ReadJournal walks the same layout from the header on, stopping at the first record whose length,
 * kind or checksum does not hold. Both share their little-endian helpers with the payload writer
 * and reader, so the format does not hang on the machine's byte order. A failed payload read
 * sticks, so a caller may read a run of fields and ask once at the end.
 */
#include "JournalFormat.h"

#include <zlib.h>

#include <cstring>

namespace journal {

namespace {

std::uint32_t Crc(std::string_view a, std::string_view b) {
  uLong crc = crc32_z(0, nullptr, 0);
  // A null pointer asks zlib for the initial value: empty parts are skipped.
  for (const std::string_view part : {a, b})
    if (!part.empty()) crc = crc32_z(crc, reinterpret_cast<const Bytef*>(part.data()), part.size());
  return static_cast<std::uint32_t>(crc);
}

// Needs four readable bytes at `p`. The cast keeps a byte from 0x80 up from being sign-extended
// over the others; 2C 01 00 00 gives 300.
std::uint32_t LoadU32(const char* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}

void StoreU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

std::string Header() {
  std::string header(kMagic);
  StoreU32(header, kVersion);
  return header;
}

std::string Frame(RecordKind kind, std::string_view payload) {
  std::string out;
  // Nine bytes go round a payload: four of length, one of kind, four of CRC. ReadJournal counts
  // the same nine.
  out.reserve(payload.size() + 9);
  StoreU32(out, static_cast<std::uint32_t>(payload.size()));
  const char k = static_cast<char>(kind);
  out.push_back(k);
  out.append(payload);
  StoreU32(out, Crc(std::string_view(&k, 1), payload));
  return out;
}

JournalRead ReadJournal(std::string_view bytes) {
  JournalRead read;
  if (bytes.size() < kHeaderBytes || bytes.substr(0, kMagic.size()) != kMagic) return read;
  read.Version = LoadU32(bytes.data() + kMagic.size());
  if (read.Version != kVersion) {
    read.End = ReadEnd::OtherVersion;
    return read;
  }
  std::size_t at = kHeaderBytes;
  read.WholeBytes = at;
  read.End = ReadEnd::Whole;
  while (at < bytes.size()) {
    const std::size_t left = bytes.size() - at;
    if (left < 9) {
      read.End = ReadEnd::Torn;
      break;
    }
    const std::uint32_t length = LoadU32(bytes.data() + at);
    const auto kind = static_cast<std::uint8_t>(bytes[at + 4]);
    // `left` is at least 9 here, so the subtraction cannot wrap. With 20 bytes left, a length of
    // 11 fits and 12 is torn.
    if (length > kMaxPayload || length > left - 9 || kind == 0 || kind > kLastKind) {
      read.End = ReadEnd::Torn;
      break;
    }
    const std::string_view k = bytes.substr(at + 4, 1);
    const std::string_view payload = bytes.substr(at + 5, length);
    if (LoadU32(bytes.data() + at + 5 + length) != Crc(k, payload)) {
      read.End = ReadEnd::Torn;
      break;
    }
    read.Records.push_back(Record{static_cast<RecordKind>(kind), std::string(payload)});
    at += 9 + length;
    // Moves on only past a record that passed its checks, so after a torn end it is the offset
    // where the bad bytes begin.
    read.WholeBytes = at;
  }
  return read;
}

void PayloadWriter::U32(std::uint32_t v) { StoreU32(bytes_, v); }

void PayloadWriter::U64(std::uint64_t v) {
  U32(static_cast<std::uint32_t>(v));
  U32(static_cast<std::uint32_t>(v >> 32));
}

void PayloadWriter::Text(std::string_view text) {
  U32(static_cast<std::uint32_t>(text.size()));
  bytes_.append(text);
}

bool PayloadReader::Take(std::size_t n) {
  if (bad_ || n > Left()) {
    bad_ = true;
    return false;
  }
  return true;
}

std::uint8_t PayloadReader::U8() {
  if (!Take(1)) return 0;
  return static_cast<std::uint8_t>(bytes_[at_++]);
}

std::uint32_t PayloadReader::U32() {
  if (!Take(4)) return 0;
  const std::uint32_t v = LoadU32(bytes_.data() + at_);
  at_ += 4;
  return v;
}

std::uint64_t PayloadReader::U64() {
  // Two statements fix the order of the reads; within one expression the order of the two calls
  // would be unspecified.
  const std::uint64_t low = U32();
  const std::uint64_t high = U32();
  return low | (high << 32);
}

// The view points into the reader's bytes and lives no longer than they do.
std::string_view PayloadReader::Text() {
  const std::uint32_t n = U32();
  if (!Take(n)) return {};
  const std::string_view text = bytes_.substr(at_, n);
  at_ += n;
  return text;
}

}  // namespace journal
