/*
 * Gives each record kind its payload and identifies the files that records name. Steps become
 * payloads in two ways, from a Step by EncodePayload or straight from the register by
 * StepRecorder, and Decode reads both, so the three must agree on the order and width of the
 * fields. A file is known by its size and CRC-32, not just its path, so a replay can tell whether
 * the bytes it needs are still there. KeepFile links such a file under a name made from that
 * identity, and LocateFile falls back on these links when the original is gone or changed.
 */
#include "JournalSteps.h"

#include <sys/stat.h>
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <thread>

#include "FileBytes.h"
#include "StateFolder.h"
#include "Storage.h"
#include "TaskCrew.h"

namespace journal {

namespace {

// GetFile reads these fields in the same order; a change to one needs the same change to the
// other.
void PutFile(PayloadWriter& out, const FileIdentity& file) {
  out.Text(file.Path);
  out.U64(file.Size);
  out.I64(file.ModifiedNs);
  out.U64(file.Hash);
}

FileIdentity GetFile(PayloadReader& in) {
  FileIdentity file;
  file.Path = std::string(in.Text());
  file.Size = in.U64();
  file.ModifiedNs = in.I64();
  file.Hash = in.U64();
  return file;
}

void PutBank(PayloadWriter& out, const BankValues& bank) {
  out.Text(bank.Name);
  out.Text(bank.Address);
  out.Text(bank.Status);
  out.I32(bank.Percent);
  out.I32(bank.Capital);
}

// Each field is read in its own statement, in PutBank's order, since the reader moves on with
// every call.
BankValues GetBank(PayloadReader& in) {
  BankValues bank;
  bank.Name = std::string(in.Text());
  bank.Address = std::string(in.Text());
  bank.Status = std::string(in.Text());
  bank.Percent = in.I32();
  bank.Capital = in.I32();
  return bank;
}

// The CRC-32 of the bytes, pieces on every core combined in order.
std::uint64_t HashBytes(std::string_view bytes) {
  constexpr std::size_t kPiece = 8u << 20;
  // Rounded up, so 20 MiB makes three pieces of 8, 8 and 4 MiB. Empty input makes none, and the
  // result is the CRC's initial value.
  const std::size_t pieces = (bytes.size() + kPiece - 1) / kPiece;
  std::vector<uLong> crcs(pieces, crc32_z(0, nullptr, 0));
  const unsigned threads =
      static_cast<unsigned>(std::clamp<std::size_t>(pieces, 1, TaskCrew::CoreCount()));
  std::vector<std::thread> crew;
  for (unsigned t = 0; t < threads; ++t)
    crew.emplace_back([&, t] {
      // Threads take pieces in strides: of three threads, the first takes 0, 3, 6 and so on. No
      // two write the same element, so no lock is needed.
      for (std::size_t p = t; p < pieces; p += threads) {
        const std::string_view piece = bytes.substr(p * kPiece, kPiece);
        crcs[p] = crc32_z(crcs[p], reinterpret_cast<const Bytef*>(piece.data()), piece.size());
      }
    });
  for (std::thread& thread : crew) thread.join();
  uLong crc = crc32_z(0, nullptr, 0);
  // Combining needs the length of the piece being added, and the last may be short: for 20 MiB it
  // is 20 - 16 = 4 MiB.
  for (std::size_t p = 0; p < pieces; ++p)
    crc = crc32_combine(crc, crcs[p],
                        static_cast<z_off_t>(std::min(kPiece, bytes.size() - p * kPiece)));
  return crc;
}

}  // namespace

// Gives nothing for a file that is missing, is not a regular one or fails to be read; exceptions
// from reading end here as well.
std::optional<FileIdentity> IdentifyFile(const std::filesystem::path& file) {
  try {
    struct stat before {};
    if (::stat(file.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) return std::nullopt;
    FileIdentity identity;
    identity.Path = std::filesystem::absolute(file).string();
    {
      const FileView view(file);
      identity.Size = view.Bytes().size();
      identity.Hash = HashBytes(view.Bytes());
    }
    // The time is from the stat made before the bytes were read. Seconds and nanoseconds become
    // one number: 5 s and 7 ns give 5000000007.
    identity.ModifiedNs =
        static_cast<std::int64_t>(before.st_mtim.tv_sec) * 1000000000 + before.st_mtim.tv_nsec;
    return identity;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The modification time is not compared, so a file merely touched or copied back is still Same.
// One that exists but cannot be read counts as Gone.
FileState CompareFile(const FileIdentity& known) {
  std::error_code error;
  if (!std::filesystem::exists(known.Path, error)) return FileState::Gone;
  const std::optional<FileIdentity> now = IdentifyFile(known.Path);
  if (!now) return FileState::Gone;
  return now->Size == known.Size && now->Hash == known.Hash ? FileState::Same : FileState::Changed;
}

namespace {

// The part of a kept name that depends on the file alone: hash ab12, size 300 and "a.csv" give
// "-0000ab12-300.csv". KeptCopies finds links by it whatever their prefix.
std::string KeptSuffix(const FileIdentity& file) {
  char hash[24];
  std::snprintf(hash, sizeof hash, "%08llx", static_cast<unsigned long long>(file.Hash));
  // The extension stays: the loader knows a file's format by its name.
  return std::string("-") + hash + "-" + std::to_string(file.Size) +
         std::filesystem::path(file.Path).extension().string();
}

bool Holds(const std::filesystem::path& path, const FileIdentity& file) {
  FileIdentity at = file;
  at.Path = path.string();
  return CompareFile(at) == FileState::Same;
}

}  // namespace

// Makes a hard link, so no bytes are copied, and it works only within one file system. The link
// outlives the original's removal or replacement by another file, but a write in place changes
// both. An empty path means that nothing was kept.
std::filesystem::path KeepFile(const std::filesystem::path& kept, const std::string& prefix,
                               const FileIdentity& file) {
  try {
    MakeStateFolder(kept);
  } catch (const std::system_error&) {
    return {};
  }
  std::filesystem::path link = kept / (prefix + KeptSuffix(file));
  // A link already there under this name is not a failure; it goes through the same check of its
  // bytes as a new one.
  if (::link(file.Path.c_str(), link.c_str()) != 0 && errno != EEXIST) return {};
  // The link must hold the bytes the journal knows: the file may have
  // changed since it was loaded.
  if (!Holds(link, file)) {
    ::unlink(link.c_str());
    return {};
  }
  return link;
}

// Matches names only; the caller must check the bytes. A folder that cannot be opened gives an
// empty list.
std::vector<std::filesystem::path> KeptCopies(const std::filesystem::path& kept,
                                              const FileIdentity& file) {
  std::vector<std::filesystem::path> copies;
  const std::string suffix = KeptSuffix(file);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(kept, error)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(suffix)) copies.push_back(entry.path());
  }
  return copies;
}

// The original path is tried first, then the kept copies. When none holds the bytes, `why` tells
// the state of the original, not of the copies; when one does, it is left untouched.
std::optional<std::filesystem::path> LocateFile(const std::filesystem::path& kept,
                                                const FileIdentity& file, FileState* why) {
  const FileState state = CompareFile(file);
  if (state == FileState::Same) return std::filesystem::path(file.Path);
  for (const std::filesystem::path& copy : KeptCopies(kept, file))
    if (Holds(copy, file)) return copy;
  if (why) *why = state;
  return std::nullopt;
}

// The kind is not part of the payload, as Frame stores it beside it. A bank step without a bank
// throws from at().
std::string EncodePayload(const Step& step) {
  PayloadWriter out;
  switch (step.Kind) {
    case RecordKind::Created:
      out.I32(step.Size);
      break;
    case RecordKind::Loaded:
    case RecordKind::Snapshot:
      PutFile(out, step.File);
      break;
    case RecordKind::Saved:
      PutFile(out, step.File);
      out.U8(step.Whole ? 1 : 0);
      break;
    case RecordKind::AddBank:
      PutBank(out, step.Banks.at(0));
      break;
    case RecordKind::AddBanks:
      out.U32(static_cast<std::uint32_t>(step.Banks.size()));
      for (const BankValues& bank : step.Banks) PutBank(out, bank);
      break;
    case RecordKind::ChangeBank:
      out.I32(step.Place);
      PutBank(out, step.Banks.at(0));
      break;
    case RecordKind::RemoveBanks:
      out.U32(static_cast<std::uint32_t>(step.Runs.size()));
      for (const auto& run : step.Runs) {
        out.I32(run.first);
        out.I32(run.second);
      }
      break;
    case RecordKind::Sort:
      out.U8(step.Key);
      break;
    case RecordKind::ColumnSort:
      out.U8(step.Key);
      out.U8(step.Descending ? 1 : 0);
      break;
    case RecordKind::RemoveBankrupts:
    case RecordKind::Undo:
    case RecordKind::Redo:
    case RecordKind::Restart:
      break;
  }
  // Bytes() returns a reference, so the move hands over the buffer instead of copying it.
  return std::move(out.Bytes());
}

// Gives nothing when a value is out of range or the payload is shorter or longer than its kind
// needs. Whether places and runs fit the register is left to the replay, which knows its size at
// that step.
std::optional<Step> Decode(const Record& record) {
  PayloadReader in(record.Payload);
  Step step;
  step.Kind = record.Kind;
  switch (record.Kind) {
    case RecordKind::Created:
      step.Size = in.I32();
      break;
    case RecordKind::Loaded:
    case RecordKind::Snapshot:
      step.File = GetFile(in);
      break;
    case RecordKind::Saved: {
      step.File = GetFile(in);
      const std::uint8_t whole = in.U8();
      if (whole > 1) return std::nullopt;
      step.Whole = whole == 1;
      break;
    }
    case RecordKind::AddBank:
      step.Banks.push_back(GetBank(in));
      break;
    case RecordKind::AddBanks: {
      const std::uint32_t n = in.U32();
      // Each bank takes at least 20 bytes: a count beyond that is damage.
      if (n > in.Left() / 20) return std::nullopt;
      // The count has been held against the bytes left, so a damaged one cannot ask for a huge
      // reserve: 100 bytes left allow 5 banks at most.
      step.Banks.reserve(n);
      for (std::uint32_t i = 0; i < n && !in.Bad(); ++i) step.Banks.push_back(GetBank(in));
      break;
    }
    case RecordKind::ChangeBank:
      step.Place = in.I32();
      step.Banks.push_back(GetBank(in));
      break;
    case RecordKind::RemoveBanks: {
      const std::uint32_t n = in.U32();
      // A run is two 4-byte numbers. Once the count passes, the reads in the loop cannot run
      // short.
      if (n > in.Left() / 8) return std::nullopt;
      step.Runs.reserve(n);
      for (std::uint32_t i = 0; i < n; ++i) {
        const std::int32_t first = in.I32();
        const std::int32_t count = in.I32();
        step.Runs.emplace_back(first, count);
      }
      break;
    }
    case RecordKind::Sort:
      step.Key = in.U8();
      if (step.Key > 1) return std::nullopt;
      break;
    case RecordKind::ColumnSort: {
      step.Key = in.U8();
      const std::uint8_t descending = in.U8();
      if (step.Key > 4 || descending > 1) return std::nullopt;
      step.Descending = descending == 1;
      break;
    }
    case RecordKind::RemoveBankrupts:
    case RecordKind::Undo:
    case RecordKind::Redo:
    case RecordKind::Restart:
      break;
  }
  // The reads above go unchecked because the reader gives zeros past the end and remembers it.
  // This one test catches missing bytes as well as leftover ones.
  if (!in.Whole()) return std::nullopt;
  return step;
}

// Must write the fields as PutBank does, for GetBank reads both.
void StepRecorder::Bank(const BankView& bank) {
  out_.Text(bank.GetName());
  out_.Text(bank.GetAddress());
  out_.Text(bank.GetStatus());
  out_.I32(bank.GetPercent());
  out_.I32(bank.GetCapital());
}

void StepRecorder::AddBank(const BankView& bank) {
  kind_ = RecordKind::AddBank;
  Bank(bank);
}

// Writes the banks straight from the register into the payload, with no BankValues copies in
// between.
void StepRecorder::AddBanks(const BanksStorage& banks) {
  kind_ = RecordKind::AddBanks;
  out_.U32(static_cast<std::uint32_t>(banks.Count()));
  for (std::int32_t i = 0; i < banks.Count(); ++i) Bank(banks.Item(i));
}

void StepRecorder::ChangeBank(std::int32_t place, const BankView& bank) {
  kind_ = RecordKind::ChangeBank;
  out_.I32(place);
  Bank(bank);
}

// Stores neighbouring places as runs of first place and count: 3, 4, 5, 9 become (3, 3) and (9,
// 1), with 2 as the count. The places must ascend without repeats, or the replay refuses the runs.
void StepRecorder::RemoveBanks(std::span<const std::int32_t> places) {
  kind_ = RecordKind::RemoveBanks;
  // The count of runs first, filled in once they are known.
  const std::size_t countAt = out_.Bytes().size();
  out_.U32(0);
  std::uint32_t runs = 0;
  for (std::size_t i = 0; i < places.size();) {
    std::size_t end = i + 1;
    while (end < places.size() && places[end] == places[end - 1] + 1) ++end;
    out_.I32(places[i]);
    out_.I32(static_cast<std::int32_t>(end - i));
    ++runs;
    i = end;
  }
  // The writer can only append, so the count is patched in byte by byte, lowest first, as U32
  // would have written it.
  for (int b = 0; b < 4; ++b)
    out_.Bytes()[countAt + static_cast<std::size_t>(b)] =
        static_cast<char>((runs >> (8 * b)) & 0xff);
}

void StepRecorder::RemoveBankrupts() { kind_ = RecordKind::RemoveBankrupts; }

void StepRecorder::Sort(std::uint8_t key) {
  kind_ = RecordKind::Sort;
  out_.U8(key);
}

void StepRecorder::ColumnSort(std::uint8_t column, bool descending) {
  kind_ = RecordKind::ColumnSort;
  out_.U8(column);
  out_.U8(descending ? 1 : 0);
}

// The file is read and hashed here, so the identity is of its bytes at this moment. If that fails,
// the record is still formed, with the path alone filled in, and fileUnread_ marks it.
void StepRecorder::Load(const std::filesystem::path& file) {
  kind_ = RecordKind::Loaded;
  const std::optional<FileIdentity> identity = IdentifyFile(file);
  if (!identity) fileUnread_ = true;
  PutFile(out_, identity.value_or(FileIdentity{std::filesystem::absolute(file).string()}));
}

}  // namespace journal
