#pragma once
// Banks from CSV into bank-file records: the header row
// "Название,Адрес,Статус,Проценты,Капитал", then one bank per row. Reads
// what spreadsheets write: CR LF or LF line ends, a UTF-8 byte-order mark,
// quoted fields, no line end after the last row. Blank lines are skipped.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "BankRecord.h"
#include "CsvIssues.h"


struct CsvBanks {
  std::string Records;  // the bank file, complete only when Errors is empty
  std::int64_t Rows = 0;
  std::vector<CsvIssue> Errors;
  std::vector<CsvIssue> Warnings;  // texts cut to their room
};

// Called with every row that became a record, its texts as the record
// holds them (cut when they were cut).
using AcceptedRow = std::function<void(const bank_record::Fields&)>;

// A text must be UTF-8 whose characters all exist in Windows-1251 and fit
// its area's room; with `cut`, a text too long is cut at the room with a
// warning instead. Percent and capital are integers as the add boxes take
// them, an empty field being 0.
//
// With `flush`, the records are handed to it piece by piece while no error
// has been found yet (and leave Records); a caller writing them must drop
// what it wrote when Errors ends up non-empty.
using RecordsFlush = std::function<void(std::string_view records)>;
CsvBanks BanksFromCsv(std::string_view csv, bool cut, const AcceptedRow& accepted = {},
                      const RecordsFlush& flush = {});
