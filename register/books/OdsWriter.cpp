/*
 * Writes lists of banks as an .ods workbook, one table to a sheet with a bold header row and five
 * columns. Start puts the small parts in the archive; then all sheets go into a single
 * content.xml, which StartSheet opens at sheet 0 and EndSheet closes after the last one. So sheets
 * must come in order, with the rows of PutRows between the two calls, and no other part may begin
 * meanwhile. The methods keep nothing between calls: the shape and the sheet's number decide what
 * is written.
 */
#include "OdsWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "BankFields.h"
#include "BankRun.h"
#include "CellXmlWriter.h"
#include "WorkbookWriter.h"
#include "ZipWriter.h"

namespace {

constexpr std::string_view kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr std::string_view kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kNamespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " office:version=\"1.2\"";

// A sheet's name in a cell address, quoted as the format allows any name.
std::string Quoted(int sheet) {
  std::string name = workbook::SheetName(sheet);
  std::string quoted = "'";
  // An apostrophe within the name is doubled: Bank's becomes 'Bank''s'.
  for (const char c : name) {
    if (c == '\'') quoted += '\'';
    quoted += c;
  }
  return cell_out::Escaped(quoted + "'");
}

// The width of a column of `chars` characters in the default font, with
// room for the filter's button.
std::string Width(std::int32_t chars) {
  char text[32];
  // 10 characters give 1.150in; from 100 on the width stays at 8.800in, so one long address cannot
  // make a column endless.
  std::snprintf(text, sizeof text, "%.3fin", 0.3 + 0.085 * std::min(chars, 100));
  return text;
}

// Nothing is escaped here: a value that may hold markup characters must come escaped, as the sheet
// names do.
std::string Item(std::string_view name, std::string_view type, std::string_view value) {
  return "<config:config-item config:name=\"" + std::string(name) + "\" config:type=\"" +
         std::string(type) + "\">" + std::string(value) + "</config:config-item>";
}

}  // namespace

// The mimetype entry must stay first and uncompressed: OpenDocument has programs recognise the
// file by it. The manifest names content.xml before that part is written, so a part added to the
// book needs its entry here too.
void OdsFormat::Start(ZipWriter& zip, const BookShape& shape) const {
  zip.AddStored("mimetype", "application/vnd.oasis.opendocument.spreadsheet");
  zip.AddDeflated("META-INF/manifest.xml",
                  std::string(kXmlHead) +
                      "<manifest:manifest "
                      "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                      "manifest:version=\"1.2\">"
                      "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
                      "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
                      "<manifest:file-entry manifest:full-path=\"content.xml\" "
                      "manifest:media-type=\"text/xml\"/>"
                      "<manifest:file-entry manifest:full-path=\"settings.xml\" "
                      "manifest:media-type=\"text/xml\"/></manifest:manifest>");

  // The header row frozen on every sheet: the view split below row 1.
  std::string tables;
  // The names must match the table:name that StartSheet writes, or the frozen header would belong
  // to no sheet; both are made from workbook::SheetName and escaped alike.
  for (int s = 0; s < shape.Sheets; ++s)
    tables += "<config:config-item-map-entry config:name=\"" +
              cell_out::Escaped(workbook::SheetName(s)) + "\">" +
              Item("HorizontalSplitMode", "short", "0") + Item("VerticalSplitMode", "short", "2") +
              Item("HorizontalSplitPosition", "int", "0") +
              Item("VerticalSplitPosition", "int", "1") + Item("ActiveSplitRange", "short", "2") +
              Item("PositionLeft", "int", "0") + Item("PositionRight", "int", "0") +
              Item("PositionTop", "int", "0") + Item("PositionBottom", "int", "1") +
              "</config:config-item-map-entry>";
  zip.AddDeflated("settings.xml",
                  std::string(kXmlHead) + "<office:document-settings xmlns:office=\"" +
                      std::string(kOffice) +
                      "\" xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\" "
                      "office:version=\"1.2\"><office:settings>"
                      "<config:config-item-set config:name=\"ooo:view-settings\">"
                      "<config:config-item-map-indexed config:name=\"Views\">"
                      "<config:config-item-map-entry>" +
                      Item("ViewId", "string", "view1") +
                      "<config:config-item-map-named config:name=\"Tables\">" + tables +
                      "</config:config-item-map-named>" +
                      Item("ActiveTable", "string", cell_out::Escaped(workbook::SheetName(0))) +
                      "</config:config-item-map-entry></config:config-item-map-indexed>"
                      "</config:config-item-set></office:settings></office:document-settings>");
}

void OdsFormat::StartSheet(ZipWriter& zip, const BookShape& shape, int sheet) const {
  std::string head;
  // The first sheet also brings the document's head, whose styles the later sheets share.
  if (sheet == 0) {
    zip.Begin("content.xml", shape.LargeBook);
    head = std::string(kXmlHead) + "<office:document-content" + std::string(kNamespaces) +
           "><office:automatic-styles>";
    // Styles co1 to co5 are written once, so a column is equally wide on all sheets.
    for (int f = 0; f < 5; ++f)
      head += "<style:style style:name=\"co" + std::to_string(f + 1) +
              "\" style:family=\"table-column\"><style:table-column-properties "
              "style:column-width=\"" +
              Width(shape.Widths[f]) + "\"/></style:style>";
    // Weight is set three times because OpenDocument keeps Asian and complex scripts apart from
    // the rest.
    head +=
        "<style:style style:name=\"ce1\" style:family=\"table-cell\"><style:text-properties "
        "fo:font-weight=\"bold\" style:font-weight-asian=\"bold\" "
        "style:font-weight-complex=\"bold\"/></style:style></office:automatic-styles>"
        "<office:body><office:spreadsheet>";
  }
  head += "<table:table table:name=\"" + cell_out::Escaped(workbook::SheetName(sheet)) + "\">";
  for (int f = 0; f < 5; ++f)
    head += "<table:table-column table:style-name=\"co" + std::to_string(f + 1) + "\"/>";
  head += "<table:table-row>";
  // The titles must stand in the order PutRows writes its cells: name, address, status, percent,
  // capital. They go in unescaped, so they must be ready as XML.
  for (int f = 0; f < 5; ++f)
    head += "<table:table-cell table:style-name=\"ce1\" office:value-type=\"string\"><text:p>" +
            std::string(bank_fields::kTitles[f]) + "</text:p></table:table-cell>";
  head += "</table:table-row>";
  zip.Append(head);
}

// An upper bound for one bank's row. The 514 are 470 bytes of tags and attributes and 44 for the
// two numbers, each written twice at up to 11 characters, as in -2147483648. Any change to the
// markup in PutRows must be counted here.
std::uint64_t OdsFormat::RowMost(const BankTexts::Stored& texts) const {
  // The row's and cells' markup: 514 bytes.
  return 530 + cell_out::OdsTextMost(texts.Name, texts.Utf8) +
         cell_out::OdsTextMost(texts.Address, texts.Utf8) +
         cell_out::OdsTextMost(texts.Status, texts.Utf8);
}

// Writes a row for each bank of the run. The number passed in is left unnamed, since rows of an
// .ods carry no number and follow from their order.
void OdsFormat::PutRows(const BankRun& banks, std::int64_t, SheetRows& rows) const {
  for (std::int32_t k = 0; k < banks.Count(); ++k) {
    const BankView bank = banks.Item(k);
    const BankTexts::Stored& stored = bank.Texts();
    const std::string_view texts[3] = {stored.Name, stored.Address, stored.Status};
    // Room for the worst case is taken before writing, as the Put functions check no bounds. The
    // 16 spare bytes of TextMost and these 512 make 528, enough for the 514 of markup and numbers.
    char* to =
        rows.Room(cell_out::TextMost(texts[0].size() + texts[1].size() + texts[2].size()) + 512);
    to = cell_out::Put(to, "<table:table-row>");
    for (int f = 0; f < 3; ++f) {
      // The cell is still written, without a type, to keep the later ones in their columns;
      // ReadOds takes such a cell as Empty.
      if (texts[f].empty()) {
        to = cell_out::Put(to, "<table:table-cell/>");
        continue;
      }
      to = cell_out::Put(to, "<table:table-cell office:value-type=\"string\"><text:p>");
      to = cell_out::PutOdsText(to, texts[f], stored.Utf8);
      to = cell_out::Put(to, "</text:p></table:table-cell>");
    }
    const std::int64_t numbers[2] = {bank.GetPercent(), bank.GetCapital()};
    for (int f = 0; f < 2; ++f) {
      char digits[24];
      const std::string_view number(
          digits, static_cast<std::size_t>(cell_out::PutNumber(digits, numbers[f]) - digits));
      // The number goes in twice: office:value is what programs calculate with, the paragraph is
      // what is shown.
      to = cell_out::Put(to, "<table:table-cell office:value-type=\"float\" office:value=\"");
      to = cell_out::Put(to, number);
      to = cell_out::Put(to, "\"><text:p>");
      to = cell_out::Put(to, number);
      to = cell_out::Put(to, "</text:p></table:table-cell>");
    }
    to = cell_out::Put(to, "</table:table-row>");
    // Only the bytes up to `to` count as written, not all the room taken.
    rows.Advance(to);
  }
}

void OdsFormat::EndSheet(ZipWriter& zip, const BookShape& shape, int sheet) const {
  std::string tail = "</table:table>";
  if (sheet + 1 == shape.Sheets) {
    // A filter on each sheet's header: LibreOffice's unnamed range of the sheet.
    tail += "<table:database-ranges>";
    // The header adds a row: a sheet of 10 banks gets the range A1 to E11, E being the fifth
    // column. The ranges wait for the last sheet because they follow all the tables in the
    // document.
    for (int s = 0; s < shape.Sheets; ++s) {
      const std::string name = Quoted(s);
      tail += "<table:database-range table:name=\"__Anonymous_Sheet_DB__" + std::to_string(s) +
              "\" table:target-range-address=\"" + name + ".A1:" + name + ".E" +
              std::to_string(shape.SheetBanks(s) + 1) +
              "\" table:display-filter-buttons=\"true\"/>";
    }
    tail += "</table:database-ranges></office:spreadsheet></office:body></office:document-content>";
  }
  zip.Append(tail);
  // The part stays open between sheets, as they share it.
  if (sheet + 1 == shape.Sheets) zip.End();
}
