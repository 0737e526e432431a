/*
 * Walks the bytes record by record, without changing them, and gathers findings in file order: by
 * text field within a record, and within a field the length byte before the marks. Percent and
 * capital are not looked at. Leftover bytes give one last file-wide finding, and FormatFinding
 * turns any single finding into a line for the user.
 */
#include "BankFileCheck.h"

#include "BankFields.h"
#include "BankRecord.h"
#include "RussianCount.h"

namespace {

struct Mark {
  char Byte;
  const char* What;
};

constexpr Mark kMarks[] = {
    {'\r', "возврат каретки (CR) в тексте: в таблице текст дальше уйдёт в следующую ячейку"},
    {'\n', "перевод строки (LF) в тексте: в таблице текст дальше уйдёт в следующую ячейку"},
    {'\0', "нулевой байт (NUL) в тексте: в таблице строка на нём обрывается"},
};

}  // namespace

BankFileCheck CheckBankFile(std::string_view bytes) {
  BankFileCheck check;
  check.Records = static_cast<std::int64_t>(bytes.size() / bank_record::kSize);
  for (std::int64_t k = 0; k < check.Records; ++k) {
    const char* record = bytes.data() + k * bank_record::kSize;
    // The index serves both arrays, so kAreas must keep the order of kTitles; the two number
    // titles come after the texts and are not reached.
    for (std::size_t f = 0; f < bank_fields::kAreas.size(); ++f) {
      const bank_record::TextArea area = bank_fields::kAreas[f];
      const std::string field(bank_fields::kTitles[f]);
      const unsigned length = bank_record::LengthByte(record, area);
      if (length > area.Room) {
        check.Findings.push_back({k + 1, field,
                                  "длина " + std::to_string(length) + " больше места в записи (" +
                                      std::to_string(area.Room) + "): читаются только " +
                                      BytesCount(static_cast<std::int64_t>(area.Room))});
      }
      const std::string_view text = bank_record::TextBytes(record, area);
      // One finding per kind of mark: a text with three LFs gives one, a text with CR and LF gives
      // two.
      for (const Mark& mark : kMarks) {
        if (text.find(mark.Byte) != std::string_view::npos)
          check.Findings.push_back({k + 1, field, mark.What});
      }
    }
  }
  if (const std::size_t tail = bytes.size() % bank_record::kSize) {
    check.Findings.push_back({0,
                              {},
                              BytesCount(static_cast<std::int64_t>(tail)) +
                                  " после последней целой записи: при загрузке они пропускаются"});
  }
  return check;
}

std::string FormatFinding(const BankFileFinding& finding) {
  std::string out;
  if (finding.Record > 0) out = "запись " + std::to_string(finding.Record) + ": ";
  if (!finding.Field.empty()) out += finding.Field + ": ";
  return out + finding.What;
}
