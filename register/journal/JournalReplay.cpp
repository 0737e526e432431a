/*
 * Rebuilds a register by decoding the records, choosing a base to start from and doing the later
 * steps again. Decoding stops at the first record that makes no sense, and the records before it
 * are still used. The base is sought from the end backwards, using the history's depth to see
 * whether a later undo needs what came before it, and the files on disk to see whether their bytes
 * are still there. The steps then run through a fresh History, so that undo and redo find the same
 * steps they had found in the window.
 */
#include "JournalReplay.h"

#include <memory>
#include <optional>
#include <utility>

#include "ColumnSort.h"
#include "History.h"
#include "JournalSteps.h"
#include "RegisterSteps.h"

namespace journal {

namespace {

// The kinds that put one entry into the history. Replay's depth count rests on this list matching
// the kinds that Again carries out.
bool IsStep(RecordKind kind) {
  switch (kind) {
    case RecordKind::Loaded:
    case RecordKind::AddBank:
    case RecordKind::AddBanks:
    case RecordKind::ChangeBank:
    case RecordKind::RemoveBanks:
    case RecordKind::RemoveBankrupts:
    case RecordKind::Sort:
    case RecordKind::ColumnSort:
      return true;
    default:
      return false;
  }
}

// Where a replay may start, and what it starts from.
struct Base {
  std::size_t At;
  const Step* From;
};

bool Valid(const BankValues& bank) { return bank.Name.size() < (1u << 28); }

// Does one step again; false when it cannot be done on this register.
// `file`: where a loaded file's bytes were found.
bool Again(History& history, BanksStorage& banks, const Step& step, const RegisterLoader& load,
           const std::optional<std::filesystem::path>& file, Progress* progress) {
  switch (step.Kind) {
    case RecordKind::AddBank: {
      // Decode gives AddBank and ChangeBank exactly one bank, so the first element is there.
      const BankValues& b = step.Banks[0];
      return history.Do(AddBankStep(banks, b.Name, b.Address, b.Status, b.Percent, b.Capital),
                        progress);
    }
    case RecordKind::AddBanks: {
      // The banks are gathered in a register of their own, so a refused one leaves `banks`
      // untouched.
      BanksStorage added(0);
      added.Reserve(static_cast<std::int64_t>(step.Banks.size()));
      for (const BankValues& b : step.Banks) {
        if (!Valid(b)) return false;
        added.Add(b.Name, b.Address, b.Status, b.Percent, b.Capital);
      }
      return history.Do(AddBanksStep(banks, std::move(added)), progress);
    }
    case RecordKind::ChangeBank: {
      const BankValues& b = step.Banks[0];
      // The place comes from the file and must fit the register as it stands at this step: with 5
      // banks, 0 to 4 pass.
      if (step.Place < 0 || step.Place >= banks.Count()) return false;
      return history.Do(
          ChangeBankStep(banks, step.Place, b.Name, b.Address, b.Status, b.Percent, b.Capital),
          progress);
    }
    case RecordKind::RemoveBanks: {
      std::vector<std::int32_t> places;
      std::int64_t next = 0;
      for (const auto& [first, count] : step.Runs) {
        // Runs must ascend without overlapping and stay inside the register; the sum is 64-bit so
        // that it cannot overflow. After the run (2, 3), `next` is 5: a run (5, 1) is taken and
        // (4, 2) is refused.
        if (first < next || count < 1 || std::int64_t{first} + count > banks.Count()) return false;
        for (std::int32_t i = 0; i < count; ++i) places.push_back(first + i);
        next = std::int64_t{first} + count;
      }
      return history.Do(RemoveBanksStep(banks, std::move(places)), progress);
    }
    case RecordKind::RemoveBankrupts:
      return history.Do(RemoveBankruptsStep(banks), progress);
    case RecordKind::Sort:
      return history.Do(SortStep(banks, step.Key), progress);
    case RecordKind::ColumnSort: {
      if (banks.Count() < 1) return false;
      PageArray<BanksStorage::Entry> room;
      PackedOrder order =
          ColumnOrder(banks, static_cast<SortColumn>(step.Key), step.Descending, progress, &room);
      // The order is applied before the step takes it by move. Push then records a change already
      // made, where Do carries the step out itself.
      banks.Reorder(order, progress, std::move(room));
      history.Push(ReorderStep(banks, "сортировка", std::move(order),
                               ColumnSorted{step.Key, step.Descending}));
      return true;
    }
    case RecordKind::Loaded: {
      // Loading goes into a separate register, so a refused file leaves the present one whole. The
      // old register then moves into the step, which needs it for undo.
      BanksStorage loaded(0);
      if (!file || !load(loaded, *file, progress)) return false;
      loaded.KeepTexts();
      BanksStorage before = std::move(banks);
      banks = std::move(loaded);
      history.Push(LoadStep(banks, std::move(before), step.File.Path));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

// An undo or redo counts as a change of its own, since it too moves the register away from what
// was saved: Saved, AddBank, Undo gives 2. Created and Snapshot neither count nor reset.
std::size_t UnsavedChanges(const std::vector<Record>& records) {
  std::size_t changes = 0;
  for (const Record& record : records) {
    if (record.Kind == RecordKind::Loaded || record.Kind == RecordKind::Saved)
      changes = 0;
    else if (IsStep(record.Kind) || record.Kind == RecordKind::Undo ||
             record.Kind == RecordKind::Redo || record.Kind == RecordKind::Restart)
      ++changes;
  }
  return changes;
}

Replayed Replay(const std::vector<Record>& records, const RegisterLoader& load,
                const std::filesystem::path& kept, Progress* progress) {
  Replayed result;
  std::vector<Step> steps;
  steps.reserve(records.size());
  for (const Record& record : records) {
    std::optional<Step> step = Decode(record);
    if (!step) break;  // what follows a record that makes no sense is not trusted
    steps.push_back(std::move(*step));
  }
  // The result still holds its default, Damaged; the bare returns further down rely on the same.
  if (steps.empty()) return result;

  // The history's depth after each record, and the least depth from each
  // record to the end: a base serves only if no undo goes back past it.
  std::vector<std::int64_t> depth(steps.size());
  // For Created, AddBank, Saved, Undo the depths are 0, 1, 1, 0 and the least depths 0, 0, 0, 0.
  // Saved cannot be the base, because the undo goes below its depth of 1; Created can.
  std::int64_t at = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const RecordKind kind = steps[i].Kind;
    if (IsStep(kind) || kind == RecordKind::Redo)
      ++at;
    else if (kind == RecordKind::Undo)
      --at;
    depth[i] = at;
  }
  std::vector<std::int64_t> least(steps.size());
  for (std::size_t i = steps.size(); i-- > 0;)
    least[i] = i + 1 < steps.size() ? std::min(depth[i], least[i + 1]) : depth[i];

  // From the latest base back: a base serves if its file is as known, no undo
  // after it reaches before it, and every file loaded after it is as known.
  std::optional<std::size_t> start;
  // Stays Damaged unless a base's file is missing or changed. The first such file met, which is
  // the latest in the journal, is the one reported.
  Replayed::Outcome refusal = Replayed::Outcome::Damaged;
  std::string refused;
  // Starting from an earlier base means loading each later Loaded file again, so one that is lost
  // rules out the bases before it. A lost Saved or Snapshot file does not, since replay passes
  // over those records.
  bool laterLoadsSame = true;
  // Where each file looked at was found: each is hashed once.
  std::vector<std::optional<std::filesystem::path>> located(steps.size());
  for (std::size_t i = steps.size(); i-- > 0;) {
    const Step& step = steps[i];
    const bool fileBase = step.Kind == RecordKind::Loaded || step.Kind == RecordKind::Snapshot ||
                          (step.Kind == RecordKind::Saved && step.Whole);
    if (step.Kind != RecordKind::Created && !fileBase) continue;
    const bool reached = least[i] < depth[i];
    FileState state = FileState::Same;
    // Found, the state stays Same.
    if (fileBase) located[i] = LocateFile(kept, step.File, &state);
    if (state != FileState::Same && refused.empty()) {
      refusal =
          state == FileState::Gone ? Replayed::Outcome::BaseGone : Replayed::Outcome::BaseChanged;
      refused = step.File.Path;
    }
    if (state == FileState::Same && !reached && laterLoadsSame) {
      // The search runs backwards, so this is the latest base that serves and leaves the fewest
      // steps to do.
      start = i;
      break;
    }
    if (step.Kind == RecordKind::Loaded && state != FileState::Same) laterLoadsSame = false;
  }
  if (!start) {
    result.What = refusal;
    result.File = refused;
    return result;
  }

  const Step& base = steps[*start];
  BanksStorage banks(0);
  if (base.Kind == RecordKind::Created) {
    if (base.Size < 1) return result;
    banks = BanksStorage(base.Size);
  } else if (!located[*start] || !load(banks, *located[*start], progress)) {
    // The bytes were found as known, yet the loader refused them; this too is reported as a
    // changed base.
    result.What = Replayed::Outcome::BaseChanged;
    result.File = base.File.Path;
    return result;
  }
  banks.KeepTexts();
  // Each history as large as the window's, whatever memory the machine has:
  // an undo recorded was one that history could do.
  auto history = std::make_unique<History>(100, SIZE_MAX);
  for (std::size_t i = *start + 1; i < steps.size(); ++i) {
    const Step& step = steps[i];
    switch (step.Kind) {
      case RecordKind::Undo:
        // An undo with nothing to undo means that the records do not fit together, and the result
        // stays Damaged.
        if (!history->CanUndo()) return result;
        history->Undo(progress);
        break;
      case RecordKind::Redo:
        if (!history->CanRedo()) return result;
        history->Redo(progress);
        break;
      case RecordKind::Restart:
        // The register stays as it is while the earlier steps are dropped, so a later undo cannot
        // go back past this point.
        history = std::make_unique<History>(100, SIZE_MAX);
        break;
      case RecordKind::Created:
      case RecordKind::Saved:
      case RecordKind::Snapshot:
        break;
      default:
        // The search for the base has already passed every record after it, so `located` is filled
        // for each Loaded among them.
        if (!Again(*history, banks, step, load, located[i], progress)) return result;
    }
  }
  // The steps were made over `banks`, so the history goes before the register is moved out.
  history.reset();
  result.What = Replayed::Outcome::Done;
  result.Banks = std::move(banks);
  // steps[i] comes from records[i], so the same indices serve both. The end is the count of
  // decoded steps, which leaves out a senseless record and all that follow it.
  result.Used.assign(records.begin() + static_cast<std::ptrdiff_t>(*start),
                     records.begin() + static_cast<std::ptrdiff_t>(steps.size()));
  return result;
}

}  // namespace journal
