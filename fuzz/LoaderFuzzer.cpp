// The bank-file loader on arbitrary bytes: every byte of a bank file is
// outside input. The bytes are served from memory through the loader's
// record seam, and now and then written to a real file and loaded by name,
// which must give the same register.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "BankRecord.h"
#include "CatchFile.h"
#include "FuzzChecks.h"
#include "MessageBox.h"
#include "RecordFile.h"
#include "Storage.h"

namespace {

class MemorySource : public RecordSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  bool Eof() override { return bytes_.size() - pos_ < kBankFileRecordSize; }
  void Read(char* record) override {
    FUZZ_CHECK(bytes_.size() - pos_ >= kBankFileRecordSize);
    std::memcpy(record, bytes_.data() + pos_, kBankFileRecordSize);
    pos_ += kBankFileRecordSize;
  }
  void Close() override {}
  std::int64_t RecordsAhead() override {
    return static_cast<std::int64_t>((bytes_.size() - pos_) / kBankFileRecordSize);
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

constexpr bank_record::TextArea kAreas[] = {bank_record::kName, bank_record::kAddress,
                                            bank_record::kStatus};

std::int32_t LittleEndian(const std::uint8_t* p) {
  return static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                                   std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24);
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> fields(1);
  for (char ch : text) {
    if (ch == '\r') {
      fields.emplace_back();
    } else {
      fields.back() += ch;
    }
  }
  return fields;
}

// What one record must give, checked from its bytes alone.
void CheckRecord(const std::uint8_t* record, const std::string& text) {
  FUZZ_CHECK(Utf8Characters(text) >= 0);
  bool hasCr = false;
  std::size_t taken[3];
  for (int f = 0; f < 3; ++f) {
    const std::size_t length = record[kAreas[f].Offset];
    // Never more than the area's room: nothing outside the area is read.
    taken[f] = length < kAreas[f].Room ? length : kAreas[f].Room;
    hasCr |= std::memchr(record + kAreas[f].Offset + 1, '\r', taken[f]) != nullptr;
  }
  if (hasCr) return;
  const std::vector<std::string> fields = Split(text);
  FUZZ_CHECK(fields.size() == 5);
  // One character per byte, whatever the byte (capitalising keeps the count).
  for (int f = 0; f < 3; ++f) {
    FUZZ_CHECK(Utf8Characters(fields[f]) == static_cast<long>(taken[f]));
  }
  FUZZ_CHECK(fields[3] == std::to_string(LittleEndian(record + bank_record::kPercentOffset)));
  FUZZ_CHECK(fields[4] == std::to_string(LittleEndian(record + bank_record::kCapitalOffset)));
}

std::vector<std::string> Texts(const BanksStorage& storage) {
  std::vector<std::string> texts;
  for (std::int32_t i = 0; i < storage.Length(); ++i) texts.push_back(storage.ItemText(i));
  return texts;
}

std::filesystem::path TempFile() {
  // Never destroyed: the exit handler below still needs it.
  static const auto* file =
      new std::filesystem::path(std::filesystem::temp_directory_path() /
                                ("fuzz_loader_" + std::to_string(::getpid()) + ".bin"));
  return *file;
}

void RemoveTempFile() {
  std::error_code ignored;
  std::filesystem::remove(TempFile(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A load of an existing file shows no box; any box is a finding.
  SetMessageBoxHandler([](const std::string& text, MessageKind) {
    std::fprintf(stderr, "unexpected message box: %s\n", text.c_str());
    std::abort();
  });
  std::atexit(RemoveTempFile);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t records = size / kBankFileRecordSize;

  // A register with a bank typed in, which the load must replace.
  BanksStorage storage(3);
  storage.Add("вега", "центр", "частный", 5, 100);
  MemorySource source(bytes);
  LoadFromRecords(storage, source);
  FUZZ_CHECK(storage.Count() == static_cast<std::int32_t>(records));
  FUZZ_CHECK(storage.Length() == storage.Count());
  const std::vector<std::string> texts = Texts(storage);
  for (std::size_t k = 0; k < records; ++k) {
    CheckRecord(data + k * kBankFileRecordSize, texts[k]);
  }

  // The real file path for one input in eight (chosen by content, so that a
  // finding reproduces).
  unsigned sum = 0;
  for (std::size_t i = 0; i < size; ++i) sum += data[i];
  if (sum % 8 == 0) {
    {
      std::ofstream out(TempFile(), std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      FUZZ_CHECK(out.good());
    }
    BanksStorage fromFile(1);
    FUZZ_CHECK(LoadFromFile(fromFile, TempFile()));
    FUZZ_CHECK(Texts(fromFile) == texts);
  }
  return 0;
}
