#pragma once
// A register rebuilt from a journal's records: from the latest base that
// serves (the register created, or a file loaded or saved whose bytes are
// still those the journal knew), every step is done again through a
// history of its own, undo and redo included, so the register comes out as
// the window last showed it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "JournalFormat.h"
#include "Storage.h"

class Progress;

namespace journal {

// Fills a register from a file, as "Загрузить"; false when it refused it.
using RegisterLoader = std::function<bool(BanksStorage&, const std::filesystem::path&, Progress*)>;

struct Replayed {
  enum class Outcome {
    Done,
    BaseGone,     // File is the base that is missing
    BaseChanged,  // File is the base whose bytes changed
    Damaged,      // the records make no sense (a step that cannot be done)
  };
  Outcome What = Outcome::Damaged;
  std::string File;
  BanksStorage Banks{0};
  // The records from the base used on: what a new journal starts with.
  std::vector<Record> Used;
};

// Files loaded are looked for where they were and among the copies kept in
// `kept` (KeepFile). Cancelled and std::bad_alloc are thrown as the steps
// throw them.
Replayed Replay(const std::vector<Record>& records, const RegisterLoader& load,
                const std::filesystem::path& kept, Progress* progress = nullptr);

// The changes the records hold since the register was last loaded or saved:
// steps, undos and redos; none when nothing would be lost.
std::size_t UnsavedChanges(const std::vector<Record>& records);

}  // namespace journal
