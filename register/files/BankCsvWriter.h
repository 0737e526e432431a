#pragma once
// Banks as CSV (RFC 4180, UTF-8, CR LF line ends): the header row
// "Название,Адрес,Статус,Проценты,Капитал", then one row per bank.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

void AppendCsvHeader(std::string& csv);

// Texts in UTF-8. A text holding a comma, a semicolon, a tab, a quote, CR
// or LF, or beginning or ending with a blank, is quoted, so that a
// spreadsheet splitting at any of the usual separators keeps it in its cell.
void AppendCsvRow(std::string& csv, std::string_view name, std::string_view address,
                  std::string_view status, std::int32_t percent, std::int32_t capital);

// The same row from texts in Windows-1251, decoded on the way in place.
void AppendCsvRowCp1251(std::string& csv, std::string_view name, std::string_view address,
                        std::string_view status, std::int32_t percent, std::int32_t capital);

// The most bytes such a row takes, for texts of `textBytes` in all: three
// a character, two quotes a text, eleven a number, the separators, and three
// of room past the end.
constexpr std::size_t CsvRowMostCp1251(std::size_t textBytes) { return 3 * textBytes + 40; }
// Writes that row at `to`, which has that much room; returns the row's end.
char* PutCsvRowCp1251(char* to, std::string_view name, std::string_view address,
                      std::string_view status, std::int32_t percent, std::int32_t capital);
