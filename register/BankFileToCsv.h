#pragma once
// A bank file as CSV: the header row, then one row per whole record in file
// order, its texts decoded as loading decodes them.
#include <cstddef>
#include <string>
#include <string_view>

// Appends the CSV of `bankFile` to `csv`; returns the number of bytes after
// the last whole record, which are left out as loading leaves them out.
std::size_t BankFileToCsv(std::string_view bankFile, std::string& csv);
