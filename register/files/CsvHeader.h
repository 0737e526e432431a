#pragma once
// The header line of a bank CSV: which separator the file uses and in which
// column each of the five fields stands. The names may come in any order,
// in any case and with blanks around them; empty columns at the end are
// ignored. When the line does not fit, one problem says what was found and
// what is expected, and names the likely cause (another separator, another
// encoding).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "CsvEncoding.h"

struct CsvLayout {
  char Separator = ',';
  std::array<std::size_t, 5> ColumnOf{};  // the column of each field
  std::size_t Columns = 0;                // the header's, trailing empty ones left out
};

struct CsvHeader {
  CsvLayout Layout;
  std::string Problem;  // empty when the line is a good header
};

// `line`: the first line that is not blank, without its line end.
[[nodiscard]] CsvHeader ReadCsvHeader(std::string_view line, CsvEncoding encoding);

// The field whose title a cell holds (bank_fields::Field), in any case and
// with blanks around it; -1 for any other text.
[[nodiscard]] int CsvTitleField(std::string_view cell);

// The same checks on a header already split into cells, as a spreadsheet
// holds it: Columns is the number of cells and ColumnOf indexes them.
[[nodiscard]] CsvHeader ReadHeaderCells(const std::vector<std::string>& cells);
