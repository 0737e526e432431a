// An .ods is read from its content.xml, all sheets in one part: tables of
// rows of cells, each row and cell possibly standing for many alike
// (number-rows-repeated, number-columns-repeated), which are passed on as
// counts and never spelt out. The manifest tells an encrypted book.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "BookArchive.h"
#include "BookBlocks.h"
#include "BookReaders.h"
#include "BookRefusal.h"
#include "BookTable.h"
#include "BookXml.h"
#include "Progress.h"
#include "SheetEvents.h"

namespace {

constexpr std::string_view kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kCalcExt =
    "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";
constexpr std::string_view kManifest = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";

// Far more than any spreadsheet's rows or columns, and far from overflow.
constexpr std::int64_t kMostRepeat = std::int64_t{1} << 40;

// Turns a count attribute into a number of at least 1. A missing one, "0", "-5" or "3x" counts as
// 1, "1000" as 1000, and digits too many for 64 bits as kMostRepeat.
std::int64_t Repeat(const char* text) {
  if (!text) return 1;
  std::int64_t n = 0;
  const char* end = text + std::strlen(text);
  const auto [at, error] = std::from_chars(text, end, n);
  if (error == std::errc::result_out_of_range) return kMostRepeat;
  if (error != std::errc() || at != end || n < 1) return 1;
  return std::min(n, kMostRepeat);
}

class Manifest : public BookXmlHandler {
 public:
  void Start(std::string_view uri, std::string_view local, const char**) override {
    // One encrypted part is enough to refuse the book.
    if (uri == kManifest && local == "encryption-data") Encrypted = true;
  }
  void End(std::string_view, std::string_view) override {}
  void Text(std::string_view) override {}
  bool Encrypted = false;
};

// The rows and cells of a block of content.xml as its parser finds them.
class Content : public SheetEvents {
 public:
  // `inside`: the block starts among a table's rows.
  explicit Content(bool inside) : tables_(inside ? 1 : 0) {}

  // Works by where the parser stands: outside a sheet, among its rows, or inside a cell. tables_
  // is 1 among a sheet's rows; a block that starts there begins with 1, since the table's own
  // start tag was in the context and is not seen here.
  void Start(std::string_view uri, std::string_view local, const char** a) override {
    if (uri == kTable && local == "table") {
      if (++tables_ > 1) return;  // a table inside a cell is no part of the sheet
      const char* name = XmlAttribute(a, "name", kTable);
      SheetEvent event;
      event.What = SheetEvent::SheetBegin;
      Push(event, name ? name : "");
      return;
    }
    if (tables_ != 1) return;
    if (inCell_) {
      // The paragraphs of a note attached to the cell are not its text, so nothing is gathered
      // until the note closes.
      if (uri == kOffice && local == "annotation") ++hidden_;
      if (hidden_) return;
      if (uri == kText && local == "p") {
        // Paragraphs are joined by a line end: "a" and "b" give "a\nb". The count, not text_,
        // decides, so an empty first paragraph still gives its line end.
        if (paragraphs_++) text_ += '\n';
        inParagraph_ = true;
        blank_ = true;  // leading blanks of a paragraph are dropped
      } else if (uri == kText && local == "s") {
        // A count of spaces is a way to fill memory from a few bytes.
        const std::int64_t spaces = Repeat(XmlAttribute(a, "c", kText));
        // The size is compared first, because the unsigned subtraction would wrap once text_ is
        // past the limit.
        if (text_.size() >= kMostTexts ||
            spaces > static_cast<std::int64_t>(kMostTexts - text_.size()))
          throw BookRefusal("в книге слишком длинные тексты: столько не поместится в памяти");
        text_.append(static_cast<std::size_t>(spaces), ' ');
        blank_ = false;
      } else if (uri == kText && local == "tab") {
        text_ += '\t';
        blank_ = false;
      } else if (uri == kText && local == "line-break") {
        text_ += '\n';
        blank_ = false;
      }
      return;
    }
    if (uri == kTable && local == "table-row") {
      // Kept for the end tag, which has no attributes: the taker numbers rows by the count that
      // comes with RowEnd.
      rowRepeat_ = Repeat(XmlAttribute(a, "number-rows-repeated", kTable));
      SheetEvent event;
      event.What = SheetEvent::RowBegin;
      event.Count = rowRepeat_;
      Push(event);
    } else if (uri == kTable && (local == "table-cell" || local == "covered-table-cell")) {
      inCell_ = true;
      cellRepeat_ = Repeat(XmlAttribute(a, "number-columns-repeated", kTable));
      text_.clear();
      paragraphs_ = 0;
      hidden_ = 0;
      cell_ = BookCell();
      const char* type = XmlAttribute(a, "value-type", kOffice);
      const char* ext = XmlAttribute(a, "value-type", kCalcExt);
      const char* formula = XmlAttribute(a, "formula", kTable);
      const std::string_view kind = type ? type : "";
      kindSet_ = true;
      textFromValue_ = false;
      // An error mark wins over whatever office:value-type says.
      if (ext && std::string_view(ext) == "error") {
        cell_.Kind = BookCellKind::Error;
      } else if (kind == "float" || kind == "currency" || kind == "percentage") {
        const char* value = XmlAttribute(a, "value", kOffice);
        value_ = value ? value : "";
        double number = 0;
        const auto [at, error] =
            std::from_chars(value_.data(), value_.data() + value_.size(), number);
        // The whole attribute must be a number: "12.5" gives Number 12.5, while "12,5" stops at
        // the comma and becomes a Text. Either way the text passed on is the attribute, not the
        // formatted figure the cell shows.
        if (error != std::errc() || at != value_.data() + value_.size() || value_.empty()) {
          cell_.Kind = BookCellKind::Text;
        } else {
          cell_.Kind = kind == "percentage" ? BookCellKind::Percent : BookCellKind::Number;
          cell_.Number = number;
        }
        textFromValue_ = true;
      } else if (kind == "date" || kind == "time") {
        // Dates, times and booleans pass on the text the cell shows; their value attributes are
        // not read.
        cell_.Kind = BookCellKind::Date;
      } else if (kind == "boolean") {
        cell_.Kind = BookCellKind::Boolean;
      } else if (kind == "string") {
        cell_.Kind = BookCellKind::Text;
        // The attribute, when there is one, takes the place of the paragraphs.
        if (const char* value = XmlAttribute(a, "string-value", kOffice)) {
          value_ = value;
          textFromValue_ = true;
        }
      } else if (formula) {
        cell_.Kind = BookCellKind::NoValue;
      } else {
        // The paragraphs are still to come, so End makes the choice between Empty and Text.
        kindSet_ = false;  // no type: a text if it shows any
      }
    }
  }

  void End(std::string_view uri, std::string_view local) override {
    if (uri == kTable && local == "table") {
      // Closing a table nested in a cell brings the count back to 1 and the sheet goes on; at 0
      // the sheet itself is over.
      if (--tables_ != 0) return;
      SheetEvent event;
      event.What = SheetEvent::SheetEnd;
      Push(event);
      return;
    }
    if (tables_ != 1) return;
    if (inCell_) {
      if (uri == kOffice && local == "annotation") {
        // Must come before the paragraph test: a paragraph that closes while hidden_ is set
        // belongs to the note and leaves the cell's own paragraph open.
        --hidden_;
      } else if (uri == kText && local == "p" && !hidden_) {
        inParagraph_ = false;
      } else if (uri == kTable && (local == "table-cell" || local == "covered-table-cell")) {
        inCell_ = false;
        if (!kindSet_) cell_.Kind = text_.empty() ? BookCellKind::Empty : BookCellKind::Text;
        SheetEvent event;
        event.Kind = cell_.Kind;
        event.Number = cell_.Number;
        event.Count = cellRepeat_;
        // value_ may still hold an earlier cell's value; textFromValue_, reset at each cell's
        // start, keeps it from being used.
        Push(event, textFromValue_ ? value_ : text_);
      }
      return;
    }
    if (uri == kTable && local == "table-row") {
      SheetEvent event;
      event.What = SheetEvent::RowEnd;
      event.Count = rowRepeat_;
      Push(event);
    }
  }

  // Blanks in a paragraph's text collapse into one and those at its start
  // are dropped, as OpenDocument says: runs of spaces are written as text:s.
  // One at its end is kept, as LibreOffice writes and reads it.
  void Text(std::string_view text) override {
    if (!inCell_ || !inParagraph_ || hidden_) return;
    // expat may hand one run of text over in pieces, so blank_ lives between calls. At a
    // paragraph's start "  a \n b" gives "a b", however it is split.
    for (const char c : text) {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        if (blank_) continue;
        blank_ = true;
        text_ += ' ';
      } else {
        blank_ = false;
        text_ += c;
      }
    }
  }

 private:
  int tables_ = 0;
  std::int64_t rowRepeat_ = 1, cellRepeat_ = 1;
  bool inCell_ = false, inParagraph_ = false, blank_ = false, kindSet_ = false;
  bool textFromValue_ = false;
  int paragraphs_ = 0, hidden_ = 0;
  std::string text_, value_;
  BookCell cell_;
};

// The rows and cells put in the table in order, numbered as they come.
class ContentTaker {
 public:
  explicit ContentTaker(BookTable& table) : table_(table) {}

  // Sheet, row and column carry over from call to call, so the events must be taken in document
  // order. Gives false once the table is done, and empties the recorder in any case.
  bool Take(SheetEvents& events) {
    for (const SheetEvent& event : events.Events()) {
      switch (event.What) {
        case SheetEvent::SheetBegin:
          // When the table declines the sheet, its cells and rows are passed over until the next
          // SheetBegin.
          reading_ = table_.BeginSheet(events.Text(event));
          row_ = 0;
          break;
        case SheetEvent::SheetEnd:
          if (reading_) table_.EndSheet();
          reading_ = false;
          break;
        case SheetEvent::RowBegin:
          column_ = 0;
          break;
        case SheetEvent::RowEnd:
          // A row is numbered by the first it stands for: with row_ 5 and a count of 3 the table
          // gets (5, 3), and the next row is 8.
          if (reading_) table_.EndRow(row_, event.Count);
          // Both terms are at most kMostRepeat, so the sum cannot overflow before it is cut back,
          // however many repeated rows follow.
          row_ = std::min(row_ + event.Count, kMostRepeat);
          break;
        case SheetEvent::Cell: {
          if (!reading_) break;
          BookCell cell;
          cell.Kind = event.Kind;
          cell.Number = event.Number;
          cell.Text = events.Text(event);
          table_.Cell(column_, event.Count, cell);
          column_ = std::min(column_ + event.Count, kMostRepeat);
          break;
        }
      }
    }
    events.Clear();
    return !table_.Done();
  }

 private:
  BookTable& table_;
  bool reading_ = false;
  std::int64_t row_ = 0, column_ = 0;
};

}  // namespace

// Checks the manifest first, as an encrypted content.xml would otherwise be told as a damaged
// part. A book without a manifest is still read. Progress is counted in inflated bytes of
// content.xml and held to `total`.
void ReadOds(const BookArchive& archive, BookTable& table, Progress* progress,
             std::size_t blockBytes) {
  if (archive.Has("META-INF/manifest.xml")) {
    Manifest manifest;
    BookXml xml("META-INF/manifest.xml", manifest);
    archive.Read("META-INF/manifest.xml", [&](std::string_view piece) { xml.Feed(piece); });
    xml.Finish();
    if (manifest.Encrypted)
      throw BookRefusal(
          "книга зашифрована паролем: снимите пароль в табличной программе и сохраните её снова");
  }
  if (!archive.Has("content.xml"))
    throw BookRefusal("в архиве нет части «content.xml»: это не книга OpenDocument (.ods)");
  const auto total = static_cast<std::int64_t>(archive.Size("content.xml"));
  std::int64_t done = 0;
  ReportProgress(progress, 0, total);
  table.Tick = [&] { ReportProgress(progress, std::min(done, total), total); };
  ContentTaker taker(table);
  BlockReading reading;
  reading.Make = [](bool inside) { return std::make_unique<Content>(inside); };
  // The cast holds because Make creates nothing but Content, which is a SheetEvents.
  reading.Take = [&](BlockRecorder& r) { return taker.Take(static_cast<SheetEvents&>(r)); };
  reading.Progress = [&](std::size_t inflated) {
    done = static_cast<std::int64_t>(inflated);
    ReportProgress(progress, std::min(done, total), total);
  };
  // Blocks are cut at row starts. The 4 is the number of elements open around a sheet's row:
  // document-content, body, spreadsheet and table. A change to either must agree with what Content
  // takes as `inside`.
  ReadInBlocks(archive, "content.xml", {"<table:table-row", 4, blockBytes}, reading);
  // Comes after the last block is taken; a refusal thrown on the way leaves the table unfinished.
  table.Finish();
}
