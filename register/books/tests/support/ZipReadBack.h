#pragma once
// A zip archive's entries read back by libzip, which checks every CRC.
#include <string>
#include <string_view>
#include <vector>

struct ZipEntry {
  std::string Name;
  std::string Data;
  bool Stored = false;  // kept as it is, not deflated
};

// The entries in the archive's order; an empty list when libzip refuses
// the archive or an entry (the reason in `error`).
std::vector<ZipEntry> ReadZip(std::string_view archive, std::string* error = nullptr);

// The data of the entry named so, "" when there is none.
std::string EntryData(const std::vector<ZipEntry>& entries, std::string_view name);
