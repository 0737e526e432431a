#pragma once
// Small workbooks built in memory for tests, fuzz seeds and benchmarks:
// the parts of an .xlsx or .ods written as XML texts and zipped by libzip.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace book_fixtures {

using Parts = std::vector<std::pair<std::string, std::string>>;  // name, bytes

// The archive's bytes; `stored` keeps the parts uncompressed.
std::string Zip(const Parts& parts, bool stored = false);

struct XlsxSheet {
  std::string Name;
  std::string Rows;  // the <row> elements of <sheetData>
};

// Styles: 0 plain, 1 percent (format 9), 2 a date (format 14), 3 a custom
// percent "0.0%", 4 a custom date "dd.mm.yyyy", 5 a custom plain "#,##0".
std::string Xlsx(const std::vector<XlsxSheet>& sheets, const std::vector<std::string>& shared = {});
// One sheet "Лист1".
std::string Xlsx(const std::string& rows, const std::vector<std::string>& shared = {});

// <c r="A1" t="inlineStr"><is><t>text</t></is></c>
std::string InlineCell(const std::string& ref, const std::string& text);
// A row of inline-string cells from column A.
std::string InlineRow(std::int64_t row, const std::vector<std::string>& texts);

struct OdsTable {
  std::string Name;
  std::string Rows;  // the <table:table-row> elements
};
std::string Ods(const std::vector<OdsTable>& tables, bool encrypted = false);
std::string Ods(const std::string& rows);
// <table:table-cell office:value-type="string"><text:p>text</text:p></table:table-cell>
std::string OdsTextCell(const std::string& text);
std::string OdsTextRow(const std::vector<std::string>& texts);

std::string Escaped(const std::string& text);

}  // namespace book_fixtures
