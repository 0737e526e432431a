#pragma once
// Banks pasted from a spreadsheet's clipboard: rows of cells separated by
// tabs, the rows by LF or CR LF, cells holding those quoted as spreadsheets
// quote them; a trailing empty line and empty rows are passed over. A first
// row holding the column titles (in any order, as a CSV header) is passed
// over and counted as line 1; without one the cells go in the grid's order:
// Название, Адрес, Статус, Проценты, Капитал. Rows copied from the register's
// grid carry their № first (six cells a row): it is passed over. Each row is
// checked as a CSV load checks it, and problems are named by line and
// column; with any problem no bank is given.
#include <string>
#include <string_view>
#include <vector>

#include "BankRecord.h"
#include "CsvIssues.h"
#include "Storage.h"

class Progress;

struct PastedBanks {
  // UTF-8 texts, as pasted (the register capitalises them as it adds them).
  std::vector<bank_record::Fields> Banks;
  CsvIssues Problems;  // when not empty, Banks is
};

[[nodiscard]] PastedBanks ReadPastedBanks(std::string_view text);

// The same banks as a register of their own, to add behind another's, the
// texts capitalised as added banks' are. Rows of a spreadsheet (not of the
// grid, with its №) are read as a CSV file is, in pieces on every core.
// With a progress, Cancelled may be thrown.
struct PastedRegister {
  BanksStorage Banks{0};
  CsvIssues Problems;  // when not empty, Banks has none
};
[[nodiscard]] PastedRegister ReadPastedRegister(std::string_view text,
                                                Progress* progress = nullptr);

// The Warning box's text for a refused paste: the first few problems (line,
// column, reason) and how many there are in all.
std::string PastedProblemsMessage(const CsvIssues& problems);
inline std::string PastedProblemsMessage(const PastedBanks& pasted) {
  return PastedProblemsMessage(pasted.Problems);
}
