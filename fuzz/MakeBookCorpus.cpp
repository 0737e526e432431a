// Writes the seed corpora of the workbook and paste fuzz targets:
// fuzz_make_book_corpus <fuzz/corpus>. The books are the test fixtures'.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "BookFixtures.h"

namespace fs = std::filesystem;
using namespace book_fixtures;

namespace {

// Missing parent folders are made and an existing seed is overwritten. Binary mode and an explicit
// length keep CR LF pairs and embedded NULs exactly as given. The temporary stream closes at the
// end of the statement.
void Write(const fs::path& dir, const std::string& name, const std::string& bytes) {
  fs::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The column order of both generated books; the hand-written sheet XML below deliberately differs
// from it.
const std::vector<std::string> kTitles = {"Название", "Адрес", "Статус", "Проценты", "Капитал"};

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument is accepted; otherwise nothing has been written when the program exits
  // with 2.
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_book_corpus <corpus folder>\n";
    return 2;
  }
  const fs::path root = argv[1];

  // Row 2 is absent and the headings start at column B in another order, so cells can only be
  // placed by their references. C3 and C4 hold indexes into the shared strings: 0 gives
  // "Название", 1 gives the bank's name. The other cells vary the type: inline, number, formula
  // text, error, boolean, and a formula without a value in F5. G5 lies past the last heading, F3.
  const std::string rows =
      InlineRow(1, {"Реестр"}) + "<row r=\"3\">" + InlineCell("B3", "Капитал") +
      "<c r=\"C3\" t=\"s\"><v>0</v></c>" + InlineCell("D3", "Адрес") + InlineCell("E3", "Статус") +
      InlineCell("F3", "Проценты") +
      "</row><row r=\"4\"><c r=\"B4\"><v>100</v></c><c r=\"C4\" t=\"s\"><v>1</v></c>"
      "<c r=\"D4\" t=\"str\"><f>A1</f><v> центр </v></c><c r=\"E4\" t=\"e\"><v>#N/A</v></c>"
      "<c r=\"F4\" s=\"1\"><v>0.07</v></c></row><row r=\"5\"><c r=\"B5\" s=\"2\"><v>4</v></c>"
      "<c r=\"C5\" t=\"b\"><v>1</v></c><c r=\"F5\"><f>1</f></c><c r=\"G5\" s=\"3\"><v>0.5</v></c>"
      "</row>";
  // Entry 1 is split into two runs that join to "вега" plus a tab, which SpreadsheetML escapes as
  // _x0009_. The "x" is a phonetic hint, not cell text.
  const std::string strings =
      "<sst><si><t>Название</t></si><si><r><t>ве</t></r><r><t>га_x0009_</t></r><rPh><t>x</t>"
      "</rPh></si></sst>";
  const fs::path xlsx = root / "xlsx";
  // One NUL separates the sheet XML from the shared strings.
  Write(xlsx, "sheet-xml",
        "\x01<worksheet><sheetData>" + rows + "</sheetData></worksheet>" + std::string(1, '\0') +
            strings);
  Write(xlsx, "book",
        "\x00" + Xlsx({{"Банки", InlineRow(1, kTitles) + InlineRow(2, {"вега", "", "", "5"})},
                       {"Банки (2)", InlineRow(1, kTitles) + InlineRow(2, {"альфа"})}},
                      {"вега"}));

  // The empty first heading shifts the table one column right. The next row stands for three equal
  // rows, and its cells span six columns: 1 empty, 1 text, 2 repeated, 0.07 and 5. The last row
  // mixes a date, an error that also carries the value 0, and a boolean with an annotation inside;
  // its covered cell repeats 16000 times, for 16003 columns in all.
  const std::string content =
      "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
      "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
      "<office:body><office:spreadsheet><table:table table:name=\"Банки\">" +
      OdsTextRow({"", "Название", "Адрес", "Статус", "Проценты", "Капитал"}) +
      "<table:table-row table:number-rows-repeated=\"3\"><table:table-cell/>"
      "<table:table-cell office:value-type=\"string\"><text:p><text:s text:c=\"2\"/>a <text:s/>"
      "b<text:tab/><text:span>c</text:span></text:p><text:p>d</text:p></table:table-cell>"
      "<table:table-cell table:number-columns-repeated=\"2\"/><table:table-cell "
      "office:value-type=\"percentage\" office:value=\"0.07\"/><table:table-cell "
      "table:formula=\"of:=1\" office:value-type=\"float\" office:value=\"5\"/></table:table-row>"
      "<table:table-row><table:table-cell office:value-type=\"date\" "
      "office:date-value=\"2024-01-01\"><text:p>01.01.24</text:p></table:table-cell>"
      "<table:table-cell table:formula=\"of:=1/0\" calcext:value-type=\"error\" "
      "office:value-type=\"float\" office:value=\"0\"><text:p>#DIV/0!</text:p>"
      "</table:table-cell><table:table-cell office:value-type=\"boolean\"><text:p>ИСТИНА</text:p>"
      "<office:annotation><text:p>x</text:p></office:annotation></table:table-cell>"
      "<table:covered-table-cell table:number-columns-repeated=\"16000\"/></table:table-row>"
      "</table:table></office:spreadsheet></office:body></office:document-content>";
  const fs::path ods = root / "ods";
  Write(ods, "content-xml", "\x01" + content);
  Write(ods, "book",
        "\x00" + Ods({{"Банки", OdsTextRow(kTitles) + OdsTextRow({"вега", "", "", "5"})},
                      {"Банки (2)", OdsTextRow(kTitles) + OdsTextRow({"альфа"})}}));
  Write(ods, "encrypted", "\x00" + Ods({{"Лист1", OdsTextRow(kTitles)}}, true));

  const fs::path paste = root / "paste";
  // Quoted cells: the first holds a tab that must not split it, and the tripled quotes stand for
  // "x" with its quotes.
  Write(paste, "calc",
        "Название\tАдрес\tСтатус\tПроценты\tКапитал\nвега\t\"a\tb\"\t\"\"\"x\"\"\"\t5\t100\n");
  // No heading row, CR LF line ends, a percent sign, and an amount with grouped digits, decimal
  // comma and currency.
  Write(paste, "excel", "вега\tцентр\tчастный\t7%\t150 000,00 р.\r\nзвезда\t\t\t1\t2\r\n");
  // A leading number column, and no line break after the last row.
  Write(paste, "grid", "№\tНазвание\tАдрес\tСтатус\tПроценты\tКапитал\n1\tвега\tц\tч\t5\t100");
  // The same numbered layout without headings, starting at 17 rather than 1.
  Write(paste, "grid-rows", "17\tвега\tц\tч\t5\t100\n18\tзвезда\t\t\t1\t2\n");
  std::cout << "corpora written to " << root << "\n";
  return 0;
}
