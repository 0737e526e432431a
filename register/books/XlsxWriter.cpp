/*
 * Turns runs of banks into the parts of an .xlsx package. Start writes the small parts that
 * describe the whole workbook, so the number of sheets and their row counts must be known before
 * any row is made. After it, each sheet is StartSheet, its rows and EndSheet, which together fill
 * one zip entry. PutRows touches only the SheetRows it is given and not the zip, so runs can be
 * made apart from each other and joined in order. Sheets count from 0 in the code and from 1 in
 * the file.
 */
#include "XlsxWriter.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "BankFields.h"
#include "BankRun.h"
#include "CellXmlWriter.h"
#include "WorkbookWriter.h"
#include "ZipWriter.h"

namespace {

constexpr std::string_view kXmlHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelations =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// The letters of the five columns: the three texts take the first three, percent and capital the
// last two.
constexpr char kColumns[] = "ABCDE";

// Relative to "xl/", as the workbook's relationships want it; the zip entry and the content type
// put "xl/" and "/xl/" before it. Sheet 0 is "worksheets/sheet1.xml".
std::string SheetPart(int sheet) { return "worksheets/sheet" + std::to_string(sheet + 1) + ".xml"; }

// The sheet's cells A1:E(last row), the header's and the banks'.
std::string Range(const BookShape& shape, int sheet, bool absolute) {
  // One more than the banks, for the header: 10 banks give A1:E11. The form with dollar signs is
  // for the defined name in the workbook, the other for the sheet itself.
  const std::string last = std::to_string(shape.SheetBanks(sheet) + 1);
  return absolute ? "$A$1:$E$" + last : "A1:E" + last;
}

// An Excel column width: the characters, and room for the filter's button.
std::string Width(std::int32_t chars) { return std::to_string(std::min(chars, 100) + 3); }

}  // namespace

// Writes every part but the sheets. The names, ids and ranges set here must agree with what
// StartSheet and EndSheet write later, so both sides take them from SheetPart and Range.
void XlsxFormat::Start(ZipWriter& zip, const BookShape& shape) const {
  std::string types = std::string(kXmlHead) +
                      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                      "content-types\">"
                      "<Default Extension=\"rels\" ContentType=\"application/"
                      "vnd.openxmlformats-package.relationships+xml\"/>"
                      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                      "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                      "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
                      "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
  // Each sheet needs its own entry, since the default for "xml" says only that the part is XML,
  // not that it is a worksheet.
  for (int s = 0; s < shape.Sheets; ++s)
    types += "<Override PartName=\"/xl/" + SheetPart(s) +
             "\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
  types += "</Types>";
  zip.AddDeflated("[Content_Types].xml", types);

  zip.AddDeflated("_rels/.rels", std::string(kXmlHead) + "<Relationships xmlns=\"" +
                                     "http://schemas.openxmlformats.org/package/2006/"
                                     "relationships\"><Relationship Id=\"rId1\" Type=\"" +
                                     std::string(kRelations) +
                                     "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                                     "</Relationships>");

  std::string workbook = std::string(kXmlHead) + "<workbook xmlns=\"" + std::string(kMain) +
                         "\" xmlns:r=\"" + std::string(kRelations) +
                         "\"><bookViews><workbookView/></bookViews><sheets>";
  std::string names;
  for (int s = 0; s < shape.Sheets; ++s) {
    // Escaped once and used both in the attribute and in the filter's formula. The formula puts it
    // in apostrophes, which a name with a space and brackets such as "Банки (2)" needs.
    const std::string name = cell_out::Escaped(workbook::SheetName(s));
    // The r:id must match the relationship written below for the same sheet. sheetId counts from
    // 1, while localSheetId in the defined name is the position from 0.
    workbook += "<sheet name=\"" + name + "\" sheetId=\"" + std::to_string(s + 1) +
                "\" r:id=\"rId" + std::to_string(s + 1) + "\"/>";
    // The filter's range, by the name Excel gives it.
    names += "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"" + std::to_string(s) +
             "\" hidden=\"1\">'" + name + "'!" + Range(shape, s, true) + "</definedName>";
  }
  workbook += "</sheets><definedNames>" + names + "</definedNames></workbook>";
  zip.AddDeflated("xl/workbook.xml", workbook);

  std::string relations = std::string(kXmlHead) +
                          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                          "relationships\">";
  for (int s = 0; s < shape.Sheets; ++s)
    relations += "<Relationship Id=\"rId" + std::to_string(s + 1) + "\" Type=\"" +
                 std::string(kRelations) + "/worksheet\" Target=\"" + SheetPart(s) + "\"/>";
  // The styles take the first id after the sheets: with 3 sheets those are rId1 to rId3 and this
  // is rId4.
  relations += "<Relationship Id=\"rId" + std::to_string(shape.Sheets + 1) + "\" Type=\"" +
               std::string(kRelations) + "/styles\" Target=\"styles.xml\"/></Relationships>";
  zip.AddDeflated("xl/_rels/workbook.xml.rels", relations);

  // Style 1: the header's bold.
  zip.AddDeflated(
      "xl/styles.xml",
      std::string(kXmlHead) + "<styleSheet xmlns=\"" + std::string(kMain) +
          "\"><fonts count=\"2\">"
          "<font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
          "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
          "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
          "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
          "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
          "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
          "borderId=\"0\"/></cellStyleXfs><cellXfs count=\"2\">"
          "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
          "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
          "applyFont=\"1\"/></cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" "
          "xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>");
}

// Opens the sheet's entry and writes all that stands before the first bank. The entry stays open
// until EndSheet, so no other part may be added between them.
void XlsxFormat::StartSheet(ZipWriter& zip, const BookShape& shape, int sheet) const {
  zip.Begin("xl/" + SheetPart(sheet), shape.Large);
  // The schema fixes the order of these elements: dimension, views, format, columns, then data.
  // The dimension comes before the rows, so the last row is taken from the shape and not counted
  // while writing.
  std::string head = std::string(kXmlHead) + "<worksheet xmlns=\"" + std::string(kMain) +
                     "\" xmlns:r=\"" + std::string(kRelations) + "\"><dimension ref=\"" +
                     Range(shape, sheet, false) + "\"/><sheetViews><sheetView " +
                     (sheet == 0 ? "tabSelected=\"1\" " : "") +
                     "workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\" "
                     "activePane=\"bottomLeft\" state=\"frozen\"/><selection pane=\"bottomLeft\" "
                     "activeCell=\"A2\" sqref=\"A2\"/></sheetView></sheetViews>"
                     "<sheetFormatPr defaultRowHeight=\"15\"/><cols>";
  for (int f = 0; f < 5; ++f)
    head += "<col min=\"" + std::to_string(f + 1) + "\" max=\"" + std::to_string(f + 1) +
            "\" width=\"" + Width(shape.Widths[f]) + "\" customWidth=\"1\"/>";
  head += "</cols><sheetData><row r=\"1\">";
  // The header is row 1, in style 1 from styles.xml, so the banks' rows begin at 2.
  for (int f = 0; f < 5; ++f)
    head += std::string("<c r=\"") + kColumns[f] + "1\" s=\"1\" t=\"inlineStr\"><is><t>" +
            std::string(bank_fields::kTitles[f]) + "</t></is></c>";
  head += "</row>";
  // Leaves <sheetData> open for the rows.
  zip.Append(head);
}

std::uint64_t XlsxFormat::RowMost(const BankTexts::Stored& texts) const {
  // The row's and cells' markup with a row number of 7 digits: 309 bytes.
  return 320 + cell_out::XlsxTextMost(texts.Name, texts.Utf8) +
         cell_out::XlsxTextMost(texts.Address, texts.Utf8) +
         cell_out::XlsxTextMost(texts.Status, texts.Utf8);
}

// firstRow is the sheet's row number of the run's first bank: with firstRow 2 the bank at k = 3
// goes to row 5. Knowing it in advance is what lets a run be made without those before it.
void XlsxFormat::PutRows(const BankRun& banks, std::int64_t firstRow, SheetRows& rows) const {
  for (std::int32_t k = 0; k < banks.Count(); ++k) {
    const BankView bank = banks.Item(k);
    const BankTexts::Stored& stored = bank.Texts();
    const std::string_view texts[3] = {stored.Name, stored.Address, stored.Status};
    // Room for the whole row is taken at once, because the writes below move `to` on without
    // checking. The 512 bytes are for markup and numbers; longer markup here needs a larger
    // allowance, in RowMost too.
    char* to =
        rows.Room(cell_out::TextMost(texts[0].size() + texts[1].size() + texts[2].size()) + 512);
    // Holds any 64-bit number with its sign. The digits are made once and copied into the row and
    // each of its cells.
    char row[24];
    const std::size_t rowSize =
        static_cast<std::size_t>(cell_out::PutNumber(row, firstRow + k) - row);
    const std::string_view number(row, rowSize);
    to = cell_out::Put(to, "<row r=\"");
    to = cell_out::Put(to, number);
    to = cell_out::Put(to, "\">");
    for (int f = 0; f < 3; ++f) {
      // An empty text gets no cell. The others keep their columns by their references: without an
      // address the row has A, C, D and E.
      if (texts[f].empty()) continue;
      to = cell_out::Put(to, "<c r=\"");
      *to++ = kColumns[f];
      to = cell_out::Put(to, number);
      // Without the attribute a reader may drop spaces at the ends of the text.
      to = cell_out::Put(to, cell_out::XlsxKeepsSpaces(texts[f])
                                 ? "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                 : "\" t=\"inlineStr\"><is><t>");
      to = cell_out::PutXlsxText(to, texts[f], stored.Utf8);
      to = cell_out::Put(to, "</t></is></c>");
    }
    // Written without a type, which makes them numbers, and without a style, so they show in the
    // general format.
    const std::int64_t numbers[2] = {bank.GetPercent(), bank.GetCapital()};
    for (int f = 0; f < 2; ++f) {
      to = cell_out::Put(to, "<c r=\"");
      *to++ = kColumns[3 + f];
      to = cell_out::Put(to, number);
      to = cell_out::Put(to, "\"><v>");
      to = cell_out::PutNumber(to, numbers[f]);
      to = cell_out::Put(to, "</v></c>");
    }
    to = cell_out::Put(to, "</row>");
    // Only now does the row count as written; `to` is its end, usually short of the room taken.
    rows.Advance(to);
  }
}

// The filter must follow the data in the schema's order, and its range is the one the hidden name
// in Start gives.
void XlsxFormat::EndSheet(ZipWriter& zip, const BookShape& shape, int sheet) const {
  zip.Append("</sheetData><autoFilter ref=\"" + Range(shape, sheet, false) + "\"/></worksheet>");
  zip.End();
}
