#pragma once
// Banks from CSV into bank-file records, for bankfile from-csv: the texts
// must have every character in Windows-1251 and fit their rooms.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "BankRecord.h"
#include "CsvIssues.h"

struct CsvBanks {
  std::string Records;  // the bank file, complete only when Errors is empty
  std::int64_t Rows = 0;
  CsvIssues Errors;
  CsvIssues Warnings;  // texts cut to their room
};

// Called with every row that became a record, its texts as the record
// holds them (cut when they were cut).
using AcceptedRow = std::function<void(const bank_record::Fields&)>;

// With `cut`, a text too long is cut at its room with a warning instead of
// being an error.
//
// With `flush`, the records are handed to it piece by piece while no error
// has been found yet (and leave Records); a caller writing them must drop
// what it wrote when Errors ends up non-empty.
//
// A large CSV is read in pieces of about `pieceBytes` on all cores;
// `accepted` and `flush` are called on the calling thread, in file order.
using RecordsFlush = std::function<void(std::string_view records)>;
[[nodiscard]] CsvBanks BanksFromCsv(std::string_view csv, bool cut,
                                    const AcceptedRow& accepted = {},
                                    const RecordsFlush& flush = {},
                                    std::size_t pieceBytes = std::size_t{2} << 20);
