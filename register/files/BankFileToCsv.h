#pragma once
// A bank file as CSV: the header row, then one row per whole record in file
// order, its texts decoded as loading decodes them.
#include <cstddef>
#include <string>
#include <string_view>

// Appends the CSV of `bankFile` to `csv`; returns the number of bytes after
// the last whole record, which are left out as loading leaves them out.
std::size_t BankFileToCsv(std::string_view bankFile, std::string& csv);

// The rows alone of whole records (a multiple of the record size), for
// converting a large file piece by piece after AppendCsvHeader.
void AppendRecordsAsCsv(std::string_view records, std::string& csv);
