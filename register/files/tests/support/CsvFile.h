#pragma once
// A CSV file of given bytes in the temporary folder for the length of a
// test, and the register's rows as text to compare loads by.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "Storage.h"

class CsvFile {
 public:
  explicit CsvFile(std::string_view bytes)
      : path_(std::filesystem::temp_directory_path() /
              ("csv-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++) +
               ".csv")) {
    std::ofstream(path_, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  ~CsvFile() { std::filesystem::remove(path_); }
  CsvFile(const CsvFile&) = delete;
  CsvFile& operator=(const CsvFile&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

inline std::vector<std::string> Rows(const BanksStorage& storage) {
  std::vector<std::string> rows;
  for (std::int32_t i = 0; i < storage.Count(); ++i) rows.push_back(storage.ItemText(i));
  return rows;
}
