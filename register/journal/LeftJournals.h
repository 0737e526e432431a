#pragma once
// Journals left by programs that are no longer running (their lock can be
// taken), found at the next start, and those set aside: kept under
// "aside/", named by the date, removed after a month.
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "JournalFormat.h"

class LeftJournal {
 public:
  LeftJournal(std::filesystem::path file, int fd, journal::JournalRead read, std::time_t last);
  ~LeftJournal();
  LeftJournal(LeftJournal&& other) noexcept;
  LeftJournal& operator=(LeftJournal&&) = delete;

  const std::filesystem::path& File() const { return file_; }
  const journal::JournalRead& Read() const { return read_; }
  // When it was last written.
  std::time_t Last() const { return last_; }
  // Changes since the register was last loaded or saved.
  std::size_t Changes() const;

  // Where the copies of the files it starts from are kept.
  std::filesystem::path KeptFolder() const { return file_.parent_path() / "files"; }

  // Moves it under "aside/", the copies of its files removed; returns where
  // it went. Throws std::system_error.
  std::filesystem::path SetAside();
  // Removes it: what it held is kept elsewhere now (a journal that took
  // over its records and its copies).
  void Remove();

 private:
  void RemoveKept();
  std::filesystem::path file_;
  int fd_;  // holds the lock while this program looks at it
  journal::JournalRead read_;
  std::time_t last_;
};

// The newest journal of the folder that no running program holds, locked
// for this one; journals with nothing unsaved are removed on the way.
// Journals set aside a month ago or more are removed first.
std::optional<LeftJournal> FindLeftJournal(const std::filesystem::path& folder);
