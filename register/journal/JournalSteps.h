#pragma once
// The records' payloads: what a step did, told by its values (the banks'
// texts and numbers, the places, the sort), and the files the register came
// from, known by their size and a hash of their bytes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "JournalFormat.h"
#include "StepDescriber.h"

namespace journal {

struct FileIdentity {
  std::string Path;
  std::uint64_t Size = 0;
  std::int64_t ModifiedNs = 0;
  std::uint64_t Hash = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The file's size, time and hash as it is now; nullopt when it cannot be
// read. The hash is a CRC-32 of every byte (zlib's), in pieces on every core.
std::optional<FileIdentity> IdentifyFile(const std::filesystem::path& file);
// Whether the file still holds the bytes `known` describes (its time aside).
enum class FileState { Same, Gone, Changed };
FileState CompareFile(const FileIdentity& known);

// A loaded file is also kept as a hard link in `kept` (the state folder's
// "files/"), named by its hash and size after `prefix`, so that a save over
// it leaves the bytes a journal starts from. The name, or empty when it
// cannot be linked (another file system, another owner).
std::filesystem::path KeepFile(const std::filesystem::path& kept, const std::string& prefix,
                               const FileIdentity& file);
// The kept links that hold `file`'s bytes.
std::vector<std::filesystem::path> KeptCopies(const std::filesystem::path& kept,
                                              const FileIdentity& file);
// Where `file`'s bytes are now: the file itself, or a kept copy; why not
// when nowhere.
std::optional<std::filesystem::path> LocateFile(const std::filesystem::path& kept,
                                                const FileIdentity& file, FileState* why);

struct BankValues {
  std::string Name, Address, Status;
  std::int32_t Percent = 0;
  std::int32_t Capital = 0;
  bool operator==(const BankValues&) const = default;
};

// One record's meaning. Only the fields of its kind are set.
struct Step {
  RecordKind Kind = RecordKind::Undo;
  std::int32_t Size = 0;          // Created
  FileIdentity File;              // Loaded, Saved, Snapshot
  bool Whole = false;             // Saved: the file gives the register back whole
  std::vector<BankValues> Banks;  // AddBank, AddBanks, ChangeBank (one)
  std::int32_t Place = 0;         // ChangeBank
  // RemoveBanks: runs of places, (first, count), ascending.
  std::vector<std::pair<std::int32_t, std::int32_t>> Runs;
  std::uint8_t Key = 0;  // Sort: the key; ColumnSort: the column
  bool Descending = false;
};

std::string EncodePayload(const Step& step);
// nullopt when the payload does not fit its kind.
std::optional<Step> Decode(const Record& record);

// Makes the record of a step from what it tells. Unknown, it sets Known false.
class StepRecorder final : public StepDescriber {
 public:
  void AddBank(const BankView& bank) override;
  void AddBanks(const BanksStorage& banks) override;
  void ChangeBank(std::int32_t place, const BankView& bank) override;
  void RemoveBanks(std::span<const std::int32_t> places) override;
  void RemoveBankrupts() override;
  void Sort(std::uint8_t key) override;
  void ColumnSort(std::uint8_t column, bool descending) override;
  void Load(const std::filesystem::path& file) override;
  void Unknown() override { known_ = false; }

  bool Known() const { return known_; }
  RecordKind Kind() const { return kind_; }
  // The payload's bytes.
  std::string& Payload() { return out_.Bytes(); }
  // Load: the file could not be read back for its identity.
  bool FileUnread() const { return fileUnread_; }

 private:
  void Bank(const BankView& bank);
  PayloadWriter out_;
  RecordKind kind_ = RecordKind::Undo;
  bool known_ = true;
  bool fileUnread_ = false;
};

}  // namespace journal
