/*
 * Unpacks a zip archive held in memory into a list of entries, all or nothing: an entry that can't
 * be read in full drops those already gathered.
 */
#include "ZipReadBack.h"

#include <zip.h>

std::vector<ZipEntry> ReadZip(std::string_view archive, std::string* error) {
  const auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::vector<ZipEntry>{};
  };
  zip_error_t zipError;
  zip_error_init(&zipError);
  // The bytes are not copied, so `archive` must outlive the handle opened on it.
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &zipError);
  if (!source) return fail(zip_error_strerror(&zipError));
  zip_t* zip = zip_open_from_source(source, ZIP_CHECKCONS | ZIP_RDONLY, &zipError);
  if (!zip) {
    // A failed open leaves the source with the caller; after a successful one zip_close releases
    // it.
    zip_source_free(source);
    return fail(zip_error_strerror(&zipError));
  }
  std::vector<ZipEntry> entries;
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0) {
      zip_close(zip);
      return fail("stat");
    }
    ZipEntry entry;
    entry.Name = stat.name;
    entry.Stored = stat.comp_method == ZIP_CM_STORE;
    entry.Data.resize(stat.size);
    zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
    const zip_int64_t read = file ? zip_fread(file, entry.Data.data(), stat.size) : -1;
    // One more read reaches the end, where libzip checks the CRC.
    char more;
    const zip_int64_t after = file ? zip_fread(file, &more, 1) : -1;
    // Copied before zip_fclose, which frees the file and its error text.
    const std::string why = file ? zip_error_strerror(zip_file_get_error(file)) : "open";
    if (file) zip_fclose(file);
    // An entry of 5 bytes must give 5 and then 0; a failed CRC check makes the second read -1.
    if (read != static_cast<zip_int64_t>(stat.size) || after != 0) {
      zip_close(zip);
      return fail(entry.Name + ": " + why);
    }
    entries.push_back(std::move(entry));
  }
  zip_close(zip);
  return entries;
}

std::string EntryData(const std::vector<ZipEntry>& entries, std::string_view name) {
  // With duplicate names the first entry wins.
  for (const ZipEntry& entry : entries)
    if (entry.Name == name) return entry.Data;
  return "";
}
