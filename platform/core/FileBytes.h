#pragma once
// Whole files in and out. Writing replaces a file only once the new content
// is complete and on disk: it goes to a temporary file in the same folder
// (a short name, so that any name the folder takes can be written), which is
// then renamed over the target, so that a failure at any point
// leaves the target exactly as it was. Failures throw std::system_error
// carrying the system's error number.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

std::string ReadFileBytes(const std::filesystem::path& file);

// A whole file to read, mapped rather than copied when it is a regular file:
// large files are converted without a second copy in memory.
class FileView {
 public:
  explicit FileView(const std::filesystem::path& file);
  ~FileView();
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;
  std::string_view Bytes() const { return bytes_; }

 private:
  void* map_ = nullptr;
  std::size_t mapped_ = 0;
  std::string copy_;
  std::string_view bytes_;
};

// A file written piece by piece into a temporary file beside it; Commit
// syncs it and renames it over the target. Destroyed without Commit (an
// error on the way), it removes the temporary file and the target stays as
// it was.
class BackgroundSync;

class FileReplacer {
 public:
  explicit FileReplacer(const std::filesystem::path& file);
  ~FileReplacer();
  FileReplacer(const FileReplacer&) = delete;
  FileReplacer& operator=(const FileReplacer&) = delete;
  void Write(std::string_view bytes);
  // `waiting`, when given, is called every few milliseconds while the sync
  // runs beside (a caller keeps its window painting).
  void Commit(const std::function<void()>& waiting = {});

 private:
  std::filesystem::path file_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  unsigned mode_ = 0;
  // Bytes written; those before started_ are being written back, those
  // before waited_ are on disk, those before synced_ were when the latest
  // sync beside began.
  std::uint64_t written_ = 0;
  std::uint64_t started_ = 0;
  std::uint64_t waited_ = 0;
  std::uint64_t synced_ = 0;
  std::unique_ptr<BackgroundSync> sync_;
};

// An existing target keeps its permissions; one that exists but may not be
// written is refused (EACCES) rather than replaced behind its owner's back.
void WriteFileReplacing(const std::filesystem::path& file, std::string_view bytes);
