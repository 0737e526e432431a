/*
 * Gives a test its own directory and helpers that take bare file names inside it. The directory is
 * made in the constructor and deleted in the destructor, and bytes are written and read in binary,
 * so that contents compare exactly.
 */
#pragma once
// A fresh folder for one test, removed with everything in it afterwards.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bankfile-test-XXXXXX").string();
    // mkdtemp replaces the six X in place with a unique ending, so it needs a string it may
    // change.
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    // With an error_code remove_all doesn't throw on a file error, which would end the program
    // inside a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the folder while the other object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

  void Write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // A file that can't be opened reads as an empty string.
  std::string Read(std::string_view name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      names.push_back(entry.path().filename());
    // directory_iterator gives entries in no fixed order.
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};
