#pragma once
// A zip archive written front to back, as workbooks are: entries stored or
// deflated whole, and entries deflated in pieces made on any core and
// joined in order (each piece a deflate stream of its own ended by a sync
// flush, as pigz joins them; their CRC-32s combined). No entry is read back
// and nothing is sought: the archive goes out through `put` as it is made.
// Every entry has the same fixed time, so that the same content gives the
// same bytes. Zip64 fields are written only where a size or an offset
// needs them.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One piece of a deflated entry; Deflate fills it on any thread.
struct DeflatedPiece {
  std::string Bytes;
  std::uint32_t Crc = 0;
  std::uint64_t Size = 0;  // before deflating

  // Deflates `data` as one piece (at the speed a save wants), keeping the
  // memory of Bytes.
  void Deflate(std::string_view data);
};

class ZipWriter {
 public:
  explicit ZipWriter(std::function<void(std::string_view)> put);

  // Whole entries.
  void AddStored(std::string_view name, std::string_view data);
  void AddDeflated(std::string_view name, std::string_view data);

  // An entry in pieces: Begin, then pieces in order, then End. `large` for
  // an entry that may reach 4 GiB before deflating (its sizes then go in
  // zip64 fields).
  void Begin(std::string_view name, bool large);
  void Append(const DeflatedPiece& piece);
  // Deflates a small piece here and appends it.
  void Append(std::string_view data);
  void End();

  // The central directory; nothing may be added after it.
  void Finish();

  // Bytes written so far.
  std::uint64_t Written() const { return written_; }

 private:
  struct Entry {
    std::string Name;
    std::uint16_t Method = 0;
    std::uint16_t Flags = 0;
    std::uint32_t Crc = 0;
    std::uint64_t Packed = 0;
    std::uint64_t Size = 0;
    std::uint64_t Offset = 0;
    bool Large = false;
  };
  void Write(std::string_view bytes);
  void LocalHeader(const Entry& entry);

  std::function<void(std::string_view)> put_;
  std::uint64_t written_ = 0;
  std::vector<Entry> entries_;
  DeflatedPiece small_;
};
