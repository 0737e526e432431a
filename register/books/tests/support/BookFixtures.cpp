/*
 * Builds .xlsx and .ods archives in memory from XML glued together as strings. The cell and row
 * helpers return fragments that a caller joins and passes as Rows to Xlsx or Ods, which wrap them
 * in the surrounding documents, collect the parts as names and bytes, and hand the list to Zip for
 * the finished archive. Texts and sheet names go through Escaped, while Rows goes in as it stands
 * and so must already be well-formed XML. No state is kept between calls.
 */
#include "BookFixtures.h"

#include <zip.h>

#include <stdexcept>

namespace book_fixtures {

// Goes through the text once, byte by byte, so the ampersand of an entity just written is not
// escaped again. The double quote matters because sheet names land inside double-quoted
// attributes. Bytes of UTF-8 letters match none of the cases and pass through unchanged.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Zip(const Parts& parts, bool stored) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) throw std::runtime_error("zip buffer");
  // zip_close gives up the archive's own reference to the buffer. This second one keeps the buffer
  // alive so that the finished bytes can be read from it afterwards.
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("zip open");
  for (const auto& [name, bytes] : parts) {
    // With a last argument of 0 libzip neither copies nor frees the bytes. It reads them in
    // zip_close, so `parts` must stay unchanged until then.
    zip_source_t* part = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), part, ZIP_FL_ENC_UTF_8);
    // A name given twice ends here too, since libzip refuses to add an existing name without the
    // overwrite flag.
    if (index < 0) throw std::runtime_error("zip add");
    if (stored)
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  // The parts are compressed and the archive is written into the buffer only here, so reading the
  // buffer has to come after this.
  if (zip_close(archive) != 0) throw std::runtime_error("zip close");
  std::string out;
  if (zip_source_open(buffer) == 0) {
    char chunk[65536];
    zip_int64_t got;
    while ((got = zip_source_read(buffer, chunk, sizeof chunk)) > 0)
      out.append(chunk, static_cast<std::size_t>(got));
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  return out;
}

namespace {

// The main namespace is for the workbook, sheet, style and string parts. kRel serves twice: as the
// namespace of r:id and as the prefix of relationship types, such as the one ending in /styles.
// kPackageRel is the namespace of the .rels parts themselves.
const char kMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char kRel[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char kPackageRel[] = "http://schemas.openxmlformats.org/package/2006/relationships";

}  // namespace

std::string Xlsx(const std::vector<XlsxSheet>& sheets, const std::vector<std::string>& shared) {
  Parts parts;
  parts.push_back({"[Content_Types].xml",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                   "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"});
  parts.push_back({"_rels/.rels", std::string("<?xml version=\"1.0\"?><Relationships xmlns=\"") +
                                      kPackageRel +
                                      "\"><Relationship Id=\"rId1\" "
                                      "Type=\"http://schemas.openxmlformats.org/officeDocument/"
                                      "2006/relationships/officeDocument\" "
                                      "Target=\"xl/workbook.xml\"/></Relationships>"});
  // The workbook and its relationships are left open here, grow together in the loop and get their
  // closing tags after it.
  std::string workbook = std::string("<?xml version=\"1.0\"?><workbook xmlns=\"") + kMain +
                         "\" xmlns:r=\"" + kRel + "\"><sheets>";
  std::string rels = std::string("<?xml version=\"1.0\"?><Relationships xmlns=\"") + kPackageRel +
                     "\"><Relationship Id=\"rStyles\" Type=\"" + kRel +
                     "/styles\" Target=\"styles.xml\"/><Relationship Id=\"rStrings\" Type=\"" +
                     kRel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
  for (std::size_t k = 0; k < sheets.size(); ++k) {
    // One number ties a sheet together: the sheet at index 0 gets sheetId 1, the relationship
    // rSheet1 and the part xl/worksheets/sheet1.xml. The target leaves out xl/ because it is
    // relative to the workbook's folder.
    const std::string n = std::to_string(k + 1);
    workbook += "<sheet name=\"" + Escaped(sheets[k].Name) + "\" sheetId=\"" + n +
                "\" r:id=\"rSheet" + n + "\"/>";
    rels += "<Relationship Id=\"rSheet" + n + "\" Type=\"" + kRel +
            "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    parts.push_back({"xl/worksheets/sheet" + n + ".xml",
                     std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"") +
                         kMain + "\"><sheetData>" + sheets[k].Rows + "</sheetData></worksheet>"});
  }
  parts.push_back({"xl/workbook.xml", workbook + "</sheets></workbook>"});
  parts.push_back({"xl/_rels/workbook.xml.rels", rels + "</Relationships>"});
  // A cell's style number counts the xf entries of cellXfs from 0: style 3 is the fourth, with
  // format 164, defined above it as 0.0%. The xf in cellStyleXfs is not part of that count. A new
  // style goes at the end, with the count attribute raised, or the existing numbers shift.
  parts.push_back(
      {"xl/styles.xml", std::string("<?xml version=\"1.0\"?><styleSheet xmlns=\"") + kMain +
                            "\"><numFmts count=\"3\"><numFmt numFmtId=\"164\" formatCode=\"0.0%\"/>"
                            "<numFmt numFmtId=\"165\" formatCode=\"dd.mm.yyyy\"/>"
                            "<numFmt numFmtId=\"166\" formatCode=\"#,##0\"/></numFmts>"
                            "<cellStyleXfs count=\"1\"><xf numFmtId=\"9\"/></cellStyleXfs>"
                            "<cellXfs count=\"6\"><xf numFmtId=\"0\"/><xf numFmtId=\"9\"/>"
                            "<xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
                            "<xf numFmtId=\"166\"/></cellXfs></styleSheet>"});
  std::string strings = std::string("<?xml version=\"1.0\"?><sst xmlns=\"") + kMain + "\">";
  // Cells refer to these strings by position from 0, so the order is kept and duplicates are not
  // merged. An entry that begins with an si tag is taken as ready XML, which allows rich text;
  // anything else is escaped, with its blanks preserved.
  for (const std::string& s : shared)
    strings +=
        s.substr(0, 4) == "<si>" ? s : "<si><t xml:space=\"preserve\">" + Escaped(s) + "</t></si>";
  parts.push_back({"xl/sharedStrings.xml", strings + "</sst>"});
  return Zip(parts);
}

std::string Xlsx(const std::string& rows, const std::vector<std::string>& shared) {
  // Naming the vector type picks the overload for several sheets.
  return Xlsx(std::vector<XlsxSheet>{{"Лист1", rows}}, shared);
}

std::string InlineCell(const std::string& ref, const std::string& text) {
  return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + Escaped(text) +
         "</t></is></c>";
}

std::string InlineRow(std::int64_t row, const std::vector<std::string>& texts) {
  std::string out = "<row r=\"" + std::to_string(row) + "\">";
  for (std::size_t c = 0; c < texts.size(); ++c) {
    // An empty text may be left out because every written cell carries its own address. In row 5,
    // the texts a, empty, c give the cells A5 and C5.
    if (texts[c].empty()) continue;
    // The column is a single letter counted on from A, so a row takes at most 26 texts, A to Z.
    out += InlineCell(std::string(1, static_cast<char>('A' + c)) + std::to_string(row), texts[c]);
  }
  return out + "</row>";
}

std::string Ods(const std::vector<OdsTable>& tables, bool encrypted) {
  std::string content =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
      "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" "
      "office:version=\"1.3\"><office:body><office:spreadsheet>";
  for (const OdsTable& table : tables)
    content +=
        "<table:table table:name=\"" + Escaped(table.Name) + "\">" + table.Rows + "</table:table>";
  content += "</office:spreadsheet></office:body></office:document-content>";
  std::string manifest =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest "
      "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
      "manifest:version=\"1.3\"><manifest:file-entry manifest:full-path=\"/\" "
      "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
      "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\">";
  // Only the manifest marks content.xml as encrypted; the content itself is written as the same
  // plain XML either way.
  if (encrypted)
    manifest +=
        "<manifest:encryption-data manifest:checksum-type=\"SHA1/1K\" manifest:checksum=\"x\"/>";
  manifest += "</manifest:file-entry></manifest:manifest>";
  return Zip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
              {"content.xml", content},
              {"META-INF/manifest.xml", manifest}},
             false);
}

std::string Ods(const std::string& rows) { return Ods(std::vector<OdsTable>{{"Лист1", rows}}); }

std::string OdsTextCell(const std::string& text) {
  return "<table:table-cell office:value-type=\"string\"><text:p>" + Escaped(text) +
         "</text:p></table:table-cell>";
}

std::string OdsTextRow(const std::vector<std::string>& texts) {
  std::string out = "<table:table-row>";
  // These cells carry no address, and their place in the row is their column. An empty text
  // therefore still needs an empty cell, or the later texts would move left.
  for (const std::string& t : texts) out += t.empty() ? "<table:table-cell/>" : OdsTextCell(t);
  return out + "</table:table-row>";
}

}  // namespace book_fixtures
