#pragma once
// What "Загрузить" passes over silently in a bank file: bytes after the last
// whole record, length bytes above their room (the text is cut at the
// room), and CR, LF or NUL inside a text (the grid splits the row there, or
// cuts it).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct BankFileFinding {
  std::int64_t Record = 0;  // counted from 1; 0 for the file as a whole
  std::string Field;        // the field's title, or empty
  std::string What;
};

struct BankFileCheck {
  std::int64_t Records = 0;
  std::vector<BankFileFinding> Findings;
};

[[nodiscard]] BankFileCheck CheckBankFile(std::string_view bytes);

// "запись 3: Адрес: ..." or the file-wide finding's text alone.
std::string FormatFinding(const BankFileFinding& finding);
