#pragma once
// The ZIP archive that an .xlsx or .ods workbook is, read through libzip:
// its parts looked up by name and inflated piece by piece, never whole.
// What is no archive, an encrypted workbook (an OLE compound file, as
// Office saves one with a password) and a damaged archive are refused with
// BookRefusal; a read error of the file throws IoError.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

struct zip;

class BookArchive {
 public:
  // Opens a file; a missing file throws IoError.
  explicit BookArchive(const std::filesystem::path& file);
  // The archive held in memory, which must outlive the object.
  explicit BookArchive(std::string_view bytes);
  ~BookArchive();
  BookArchive(const BookArchive&) = delete;
  BookArchive& operator=(const BookArchive&) = delete;

  // Whether the archive holds a part of this name (in any case, as the
  // package formats name parts).
  bool Has(const std::string& name) const;
  // The part's inflated size as the archive states it; 0 when it has none.
  std::uint64_t Size(const std::string& name) const;
  // Inflates the part, giving its bytes to `take` in pieces in order. The
  // inflating runs on a thread of its own while `take` works on the piece
  // before. A missing part is refused.
  void Read(const std::string& name, const std::function<void(std::string_view)>& take) const;

 private:
  void Check(std::string_view head);
  std::int64_t Locate(const std::string& name) const;

  zip* archive_ = nullptr;
};
