#include "CatchFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "MessageBox.h"
#include "RecordFile.h"
#include "Storage.h"
#include "Text.h"

namespace {

// A length byte followed by the room for the text's characters.
struct TextArea {
  std::size_t offset;
  std::size_t room;
};

constexpr TextArea kName{0, 20};
constexpr TextArea kAddress{21, 20};
constexpr TextArea kStatus{42, 17};
constexpr std::size_t kPercentOffset = 60;
constexpr std::size_t kCapitalOffset = 64;

using Record = std::array<char, kBankFileRecordSize>;

// A length above the area's room is cut at the room: the text never takes
// bytes of the following fields or of anything beyond the record.
std::string TextAt(const Record& record, TextArea area) {
  const std::size_t length =
      static_cast<unsigned char>(record[area.offset]);
  return DecodeCp1251(std::string_view(record.data() + area.offset + 1,
                                       length < area.room ? length : area.room));
}

std::int32_t IntegerAt(const Record& record, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;) {
    value = (value << 8) | static_cast<unsigned char>(record[offset + i]);
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

void LoadFromRecords(BanksStorage& storage, RecordSource& records) {
  // Built aside, so that an error half-way leaves the register whole.
  BanksStorage loaded(0);
  loaded.Reserve(records.RecordsAhead());
  Record record;
  while (!records.Eof()) {
    records.Read(record.data());
    loaded.Add(TextAt(record, kName), TextAt(record, kAddress),
               TextAt(record, kStatus), IntegerAt(record, kPercentOffset),
               IntegerAt(record, kCapitalOffset));
  }
  records.Close();
  storage = std::move(loaded);
}

void LoadFromFile(BanksStorage& storage, const std::filesystem::path& file) {
  RecordFile records(kBankFileRecordSize);
  if (records.Open(file) != 0) {
    ShowMessageBox("Указанного файла нет", MessageKind::Warning);
    return;
  }
  LoadFromRecords(storage, records);
}
