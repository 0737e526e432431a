#pragma once
// The journal of one running program: every step of the register's history,
// by its values, appended and on disk (fdatasync) before the window shows it
// done, so that a crash loses nothing the window showed. The file is made
// at the first step after the register is created, named by the time and
// the process, 0600 in the state folder, and locked (flock) while the
// program runs; a normal close ends it. A failure to write gives one
// Warning, and the work goes on without the journal.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "JournalFormat.h"

class BanksStorage;
class HistoryStep;
class Progress;

class Journal {
 public:
  explicit Journal(std::filesystem::path folder);
  // Ends the journal: the program ends normally.
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // The register made by "Создать": the base of what follows.
  void Created(std::int32_t size);
  // A step kept by the history, just done; an undo; a redo.
  void Done(const HistoryStep& step);
  void Undone();
  void Redone();
  // The register written to `file`; `whole` when loading the file gives the
  // register back exactly.
  void Saved(const std::filesystem::path& file, bool whole);
  // A register recovered from another journal's records, which start this
  // one, its history starting afresh after them. Written at once.
  void Recovered(const std::vector<journal::Record>& records);
  // The journal has grown by the snapshot limit (64 MiB) since it began or
  // since its last snapshot.
  bool WantsSnapshot() const;
  // Writes the register as a CSV file of the journal's own (every text
  // whole), 0600 beside it, and appends it as the base a replay starts from
  // when no later undo reaches past it. Cancelled is thrown with nothing
  // appended, the next try a limit later; other failures give the
  // journal's one warning.
  void Snapshot(const BanksStorage& banks, Progress* progress);
  void SetSnapshotLimit(std::uint64_t bytes) {
    snapshotLimit_ = bytes;
    nextSnapshot_ = bytes_ + bytes;
  }

  // Closes and removes the file and the copies kept for it; later steps
  // start a new one.
  void End();

  // The file, once made.
  const std::filesystem::path& File() const { return file_; }
  // Writing failed; nothing more is written.
  bool Failed() const { return failed_; }
  // Bytes written to the file.
  std::uint64_t Bytes() const { return bytes_; }

 private:
  void Append(journal::RecordKind kind, std::string_view payload);
  void Open();
  void Write(std::string_view bytes);
  void Fail(const std::string& reason);
  // A file the register came from, linked under "files/" (KeepFile).
  void Keep(const std::string& payload);
  // Starts the file again from its latest snapshot, once the history can
  // no longer undo back past it; on a failure the file stays as it was.
  void Compact();

  std::filesystem::path folder_;
  std::filesystem::path file_;
  int fd_ = -1;
  bool failed_ = false;
  std::uint64_t bytes_ = 0;
  // The base, written ahead of the first step.
  std::string pending_;
  // The kept copies of files this journal starts from, and its snapshots,
  // removed with it.
  std::vector<std::filesystem::path> kept_;
  std::uint64_t snapshotLimit_ = std::uint64_t{64} << 20;
  std::uint64_t nextSnapshot_ = snapshotLimit_;
  int snapshots_ = 0;
  // Where the latest snapshot's record begins, and the history's depth
  // since, and the least it came to (none before the first snapshot).
  struct Reach {
    std::int64_t Depth = 0;
    std::int64_t Least = 0;
  };
  std::uint64_t snapshotAt_ = 0;
  std::optional<Reach> sinceSnapshot_;
};
