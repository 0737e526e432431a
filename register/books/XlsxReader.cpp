// The parts of an .xlsx read here: the package's relationships to find the
// workbook, the workbook's sheet list and relationships, the styles (to
// tell percents and dates by their number formats), the shared strings,
// and each sheet's cells.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BookArchive.h"
#include "BookBlocks.h"
#include "BookReaders.h"
#include "BookRefusal.h"
#include "BookTable.h"
#include "BookXml.h"
#include "Progress.h"
#include "SheetEvents.h"
#include "Text.h"

namespace {

// Reports progress by the bytes inflated, over all parts read.
class Bytes {
 public:
  // total is the sum of the sizes of the parts to be read, counted before the first report.
  Bytes(Progress* progress, std::uint64_t total) : progress_(progress), total_(total) {}
  void Add(std::size_t n) {
    // done_ may run past total_, so what is reported is clamped and never goes over the total.
    done_ += n;
    ReportProgress(progress_, static_cast<std::int64_t>(std::min(done_, total_)),
                   static_cast<std::int64_t>(total_));
  }
  // Repeats the last figure without moving it; the table's Tick calls this while no new bytes
  // arrive.
  void Report() { Add(0); }
  // `inflated` of the part being read, which began at `base`.
  void At(std::uint64_t base, std::size_t inflated) {
    // Sets the count rather than adding to it, because `inflated` is a running figure for the
    // part: At(1000, 300) and then At(1000, 500) leave 1500, not 1800.
    done_ = base;
    Add(inflated);
  }
  std::uint64_t Done() const { return done_; }

 private:
  Progress* const progress_;
  std::uint64_t total_;
  std::uint64_t done_ = 0;
};

// A small part, read whole.
void Parse(const BookArchive& archive, const std::string& part, BookXmlHandler& handler) {
  // The handler gets its calls while pieces are fed, so what it collects is complete only once
  // Finish has returned.
  BookXml xml(part, handler);
  archive.Read(part, [&](std::string_view piece) { xml.Feed(piece); });
  xml.Finish();
}

// "xl/worksheets/sheet1.xml" for a target "worksheets/sheet1.xml" of a
// part in "xl/", or "/xl/worksheets/sheet1.xml".
std::string Resolve(const std::string& base, std::string_view target) {
  // A leading slash means the root of the package; archive names carry no such slash, so it is
  // dropped and `base` plays no part.
  if (!target.empty() && target[0] == '/') return std::string(target.substr(1));
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the folder is empty. Resolving
  // against "" relies on this.
  std::string folder = base.substr(0, base.rfind('/') + 1);
  while (target.substr(0, 3) == "../") {
    target.remove_prefix(3);
    // The search starts before the closing slash: "xl/worksheets/" becomes "xl/", and "xl/"
    // becomes empty. A "../" beyond the root is dropped.
    if (!folder.empty()) folder.erase(folder.rfind('/', folder.size() - 2) + 1);
  }
  return folder + std::string(target);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; a part at the root gives "_rels/" and its
// name, by the same wrap of npos to 0 as in Resolve.
std::string RelsOf(const std::string& part) {
  const std::size_t slash = part.rfind('/') + 1;
  return part.substr(0, slash) + "_rels/" + part.substr(slash) + ".rels";
}

// Target is kept as written and must go through Resolve, with the part that owns the relationships
// as base, before it names a part of the archive.
struct Relationship {
  std::string Id, Type, Target;
};

class Relationships : public BookXmlHandler {
 public:
  void Start(std::string_view, std::string_view local, const char** a) override {
    if (local != "Relationship") return;
    const char* id = XmlAttribute(a, "Id");
    const char* type = XmlAttribute(a, "Type");
    const char* target = XmlAttribute(a, "Target");
    // A relationship lacking one of the three is skipped, so no null pointer reaches the strings.
    if (id && type && target) List.push_back({id, type, target});
  }
  void End(std::string_view, std::string_view) override {}
  void Text(std::string_view) override {}
  // The first relationship whose type ends in `suffix`, or null. Only the end is compared because
  // the strict and transitional forms of the format differ in the front of the URI. The slash in
  // "/styles" keeps longer words with the same ending out. The pointer goes into List and holds
  // until List changes.
  const Relationship* OfType(std::string_view suffix) const {
    for (const Relationship& r : List) {
      if (r.Type.size() >= suffix.size() && r.Type.substr(r.Type.size() - suffix.size()) == suffix)
        return &r;
    }
    return nullptr;
  }
  std::vector<Relationship> List;
};

// Id is the relationship's id, through which the sheet's part is found, not the sheetId number.
struct Sheet {
  std::string Name, Id;
};

// Collects the sheets in the order of the workbook's tabs, which is the order ReadXlsx hands them
// to the table.
class Workbook : public BookXmlHandler {
 public:
  void Start(std::string_view, std::string_view local, const char** a) override {
    if (local != "sheet") return;
    const char* name = XmlAttribute(a, "name");
    const char* id = nullptr;
    for (const char** p = a; *p; p += 2) {
      const XmlName n = SplitXmlName(*p);
      // The wanted attribute is usually written r:id, but the prefix is the file's own choice, so
      // it is known by having a namespace at all. A plain id without one is passed over.
      if (n.Local == "id" && !n.Uri.empty()) id = p[1];
    }
    if (name && id) Sheets.push_back({name, id});
  }
  void End(std::string_view, std::string_view) override {}
  void Text(std::string_view) override {}
  std::vector<Sheet> Sheets;
};

enum class Shown { Plain, Percent, Date };

// A number format's code read as a spreadsheet reads it: quoted texts,
// escaped characters and bracketed parts ([Red], [$-419]) show nothing of
// the number; elapsed times ([h]) are times.
Shown ShownByCode(std::string_view code) {
  // "0.00%" gives Percent, "dd.mm.yyyy" gives Date, and 0" days" gives Plain because its letters
  // stand in quotes. A percent sign returns at once and so wins over date letters found before it.
  bool date = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"') {
      const std::size_t end = code.find('"', i + 1);
      // With no closing quote the rest is all text, so reading ends with what was found so far.
      if (end == std::string_view::npos) break;
      i = end;
    } else if (c == '\\' || c == '_' || c == '*') {
      // The next character is literal, a width or a filler, so the d in "\d" must not count as a
      // day.
      ++i;
    } else if (c == '[') {
      const std::size_t end = code.find(']', i + 1);
      if (end == std::string_view::npos) break;
      const std::string_view inside = code.substr(i + 1, end - i - 1);
      if (!inside.empty() && (inside[0] == 'h' || inside[0] == 'H' || inside[0] == 'm' ||
                              inside[0] == 'M' || inside[0] == 's' || inside[0] == 'S'))
        date = true;
      i = end;
    } else if (c == '%') {
      return Shown::Percent;
    } else if (std::strchr("dDmMyYhHsS", c) && c != '\0') {
      // strchr also finds the terminating zero of its list, hence the test for '\0' beside it.
      // Reading goes on, as a percent sign may still follow.
      date = true;
    } else if (c == ';') {
      break;  // the format of positive numbers decides
    }
  }
  return date ? Shown::Date : Shown::Plain;
}

// Formats built into SpreadsheetML, which files use by id without giving a code: 9 is 0%, 14 is a
// short date. ByStyle lets a code given in the file override this.
Shown ShownById(long id) {
  if (id == 9 || id == 10) return Shown::Percent;
  if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
      (id >= 50 && id <= 58))
    return Shown::Date;
  return Shown::Plain;
}

// The whole text must be one number: an empty text, "12a", " 5" and a number too large for long
// all give `otherwise`.
long Integer(const char* text, long otherwise) {
  if (!text) return otherwise;
  long value = 0;
  const char* end = text + std::strlen(text);
  const auto [at, error] = std::from_chars(text, end, value);
  return error == std::errc() && at == end ? value : otherwise;
}

// A cell names its style by position in cellXfs. The xf elements of cellStyleXfs have the same
// name but are another list; counting them would shift every style, so inCellXfs_ lets in only the
// right ones.
class Styles : public BookXmlHandler {
 public:
  void Start(std::string_view, std::string_view local, const char** a) override {
    if (local == "numFmt") {
      const char* code = XmlAttribute(a, "formatCode");
      codes_.push_back({Integer(XmlAttribute(a, "numFmtId"), -1), code ? code : ""});
    } else if (local == "cellXfs") {
      inCellXfs_ = true;
    } else if (local == "xf" && inCellXfs_) {
      // An xf without a usable id still takes its place, as format 0, to keep the later positions
      // right.
      ids_.push_back(Integer(XmlAttribute(a, "numFmtId"), 0));
    }
  }
  void End(std::string_view, std::string_view local) override {
    if (local == "cellXfs") inCellXfs_ = false;
  }
  void Text(std::string_view) override {}

  // How the cells of each style show their numbers.
  std::vector<Shown> ByStyle() const {
    std::vector<Shown> shown;
    for (const long id : ids_) {
      Shown s = ShownById(id);
      for (const auto& [codeId, code] : codes_) {
        if (codeId == id) s = ShownByCode(code);
      }
      shown.push_back(s);
    }
    return shown;
  }

 private:
  std::vector<std::pair<long, std::string>> codes_;
  std::vector<long> ids_;
  bool inCellXfs_ = false;
};

// Excel writes characters XML cannot hold, and "_x" itself, as _xHHHH_.
void Unescape(std::string& text) {
  if (text.find("_x") == std::string::npos) return;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The bound keeps text[i + 6] inside the string. "_x005F_x000D_" comes out as "_x000D_": the
    // first seven characters give "_", and the rest no longer begins with an underscore, so it is
    // copied as it is.
    if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
      unsigned code = 0;
      const auto [at, error] = std::from_chars(text.data() + i + 2, text.data() + i + 6, code, 16);
      // A surrogate is no character of its own: left as written.
      if (error == std::errc() && at == text.data() + i + 6 && (code < 0xD800 || code > 0xDFFF)) {
        AppendUtf8(out, static_cast<char32_t>(code));
        i += 6;
        continue;
      }
    }
    out += text[i];
  }
  text = std::move(out);
}

// A string item (<si> or <is>): the texts of its <t>, or of its runs'
// <t>, joined; phonetic runs (<rPh>) are no part of it.
class StringItem {
 public:
  void Start(std::string_view local) {
    // Counted rather than flagged, so that the <t> inside a phonetic run stays out until the
    // outermost <rPh> has closed.
    if (local == "rPh") ++phonetic_;
    if (local == "t" && phonetic_ == 0) inText_ = true;
  }
  void End(std::string_view local) {
    if (local == "rPh") --phonetic_;
    if (local == "t") inText_ = false;
  }
  void Text(std::string_view text) {
    // The parser may give one text in several calls, so each is appended.
    if (inText_) Value.append(text);
  }
  std::string Value;

 private:
  int phonetic_ = 0;
  bool inText_ = false;
};

// The shared strings' items as their block's parser finds them.
class StringItems : public SheetEvents {
 public:
  void Start(std::string_view, std::string_view local, const char**) override {
    if (local == "si") {
      inItem_ = true;
      // A new item for each <si> also clears the phonetic count and the text flag of the one
      // before.
      item_ = StringItem();
    } else if (inItem_) {
      item_.Start(local);
    }
  }
  void End(std::string_view, std::string_view local) override {
    if (local == "si") {
      inItem_ = false;
      // Done on the joined text at the end, since an _xHHHH_ may arrive split between two calls of
      // Text.
      Unescape(item_.Value);
      SheetEvent event;
      event.Kind = BookCellKind::Text;
      // An empty item is pushed too: cells refer to strings by position, and a gap would shift all
      // that follow.
      Push(event, item_.Value);
      if (item_.Value.empty()) ++Empty;
    } else if (inItem_) {
      item_.End(local);
    }
  }
  void Text(std::string_view text) override {
    if (inItem_) item_.Text(text);
  }
  std::size_t Empty = 0;

 private:
  bool inItem_ = false;
  StringItem item_;
};

// All the strings in one buffer with the end of each: "ab", "" and "c" make "abc" with Ends 2, 2,
// 3, so At(1) is the empty range from 2 to 2. At needs i below Ends.size(), which SheetTaker
// checks. Its views break if All grows, so the strings are read in full before any sheet.
struct SharedStrings {
  std::string_view At(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : Ends[i - 1];
    return std::string_view(All).substr(begin, Ends[i] - begin);
  }
  // Blocks must come in the order of the part, because a string's number is just its place in
  // Ends. The result asks to go on, as a cell may refer to the very last string.
  bool Take(SheetEvents& items) {
    for (const SheetEvent& event : items.Events()) {
      All += items.Text(event);
      Ends.push_back(All.size());
    }
    items.Clear();
    return true;
  }

  std::string All;
  std::vector<std::size_t> Ends;
};

// A date's serial number (days since 30 December 1899, the time as the
// fraction) as the user reads it: "2024-01-05", "2024-01-05 12:30".
std::string DateText(double serial) {
  // Written as a negation so that NaN is turned away too. The caller then keeps the number's own
  // text.
  if (!(serial > -1e7 && serial < 1e7)) return {};
  // floor, not truncation, keeps the fraction from 0 up for dates before the start: -0.25 is day
  // -1 at 18:00.
  const auto days = static_cast<std::int64_t>(std::floor(serial));
  const auto minutes = static_cast<int>(std::lround((serial - static_cast<double>(days)) * 1440));
  // Civil date from days since 1970-01-01 (H. Hinnant's algorithm).
  const std::int64_t z = days - 25569 + 719468;
  // Division truncates toward zero, so a negative z is lowered first to make era round down and
  // doe stay within 0 to 146096.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March-based year before, hence the one added: 23 + 2000 + 1
  // in the example.
  const std::int64_t year = yoe + era * 400 + (month <= 2);
  // Room for any 64-bit year, month and day the compiler can imagine.
  char text[96];
  if (minutes == 0 || minutes == 1440) {
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day));
  } else {
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02d:%02d", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day), minutes / 60,
                  minutes % 60);
  }
  return text;
}

// "B12": column 1 (from 0); -1 when the reference has no letters.
std::int64_t ColumnOf(const char* reference) {
  std::int64_t column = 0;
  const char* p = reference;
  for (; (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'); ++p) {
    // Base 26 with digits from 1 to 26 and no zero: "AA" is 1 * 26 + 1 = 27, so column 26 from 0.
    // Setting bit 0x20 makes the letter lower case.
    column = column * 26 + ((*p | 0x20) - 'a' + 1);
    // Stops a long run of letters well before the 64-bit value could overflow.
    if (column > (std::int64_t{1} << 40)) return -1;
  }
  return p == reference ? -1 : column - 1;
}

// The cells of a block of a sheet as its parser finds them.
class SheetCells : public SheetEvents {
 public:
  explicit SheetCells(const std::vector<Shown>& styles) : styles_(styles) {}

  void Start(std::string_view, std::string_view local, const char** a) override {
    if (inCell_) {
      if (local == "v") inValue_ = true;
      if (local == "f") formula_ = true;
      if (local == "is") inInline_ = true;
      // inInline_ is set just above, so <is> itself is passed on too; StringItem takes no notice
      // of it.
      if (inInline_) inline_.Start(local);
      return;
    }
    if (local == "c") {
      inCell_ = true;
      const char* reference = XmlAttribute(a, "r");
      // -1 tells SheetTaker to put the cell right after the one before.
      column_ = reference ? ColumnOf(reference) : -1;
      const char* type = XmlAttribute(a, "t");
      type_ = type ? type : "n";
      style_ = Integer(XmlAttribute(a, "s"), 0);
      // The members serve one cell after another; a value or formula flag left over would change
      // the kind of the next cell.
      formula_ = false;
      hasValue_ = false;
      value_.clear();
      inline_ = StringItem();
    } else if (local == "row") {
      SheetEvent event;
      event.What = SheetEvent::RowBegin;
      // Rows count from 1 in the file, so 0 is free to mean "no number given"; negative and
      // unreadable ones become 0 as well.
      event.Count = std::max<long>(Integer(XmlAttribute(a, "r"), 0), 0);
      Push(event);
    }
  }

  void End(std::string_view, std::string_view local) override {
    if (!inCell_) {
      if (local == "row") {
        SheetEvent event;
        event.What = SheetEvent::RowEnd;
        Push(event);
      }
      return;
    }
    if (local == "v") {
      inValue_ = false;
      // Set at the closing tag, so an empty <v></v> counts as a value, unlike a cell with no <v>.
      hasValue_ = true;
    } else if (local == "is") {
      // Tested before the branch for inline content, which would otherwise take the closing </is>
      // and leave inInline_ set.
      inInline_ = false;
    } else if (inInline_) {
      inline_.End(local);
    } else if (local == "c") {
      inCell_ = false;
      Emit();
    }
  }

  void Text(std::string_view text) override {
    if (inValue_) value_.append(text);
    if (inInline_) inline_.Text(text);
  }

 private:
  // Inline strings are tested first because their text is in <is> and not in <v>, so hasValue_
  // would call them empty. `text` may point into this object's members until Push at the end.
  void Emit() {
    SheetEvent cell;
    cell.Count = column_;
    std::string_view text;
    if (type_ == "inlineStr") {
      Unescape(inline_.Value);
      cell.Kind = BookCellKind::Text;
      text = inline_.Value;
    } else if (!hasValue_) {
      // A formula saved without its result is told apart from a cell with nothing in it.
      cell.Kind = formula_ ? BookCellKind::NoValue : BookCellKind::Empty;
    } else if (type_ == "s") {
      cell.Kind = BookCellKind::Text;
      cell.Shared = Integer(value_.c_str(), -2);
      // An unreadable or negative number becomes the largest one, so the cell still counts as a
      // shared string and SheetTaker refuses it as out of range. "abc" gives -2 and then the
      // maximum.
      if (cell.Shared < 0) cell.Shared = std::numeric_limits<std::int64_t>::max();
    } else if (type_ == "str") {
      Unescape(value_);
      cell.Kind = BookCellKind::Text;
      text = value_;
    } else if (type_ == "b") {
      cell.Kind = BookCellKind::Boolean;
      text = value_ == "1" ? "ИСТИНА" : "ЛОЖЬ";
    } else if (type_ == "e") {
      cell.Kind = BookCellKind::Error;
      text = value_;
    } else if (type_ == "d") {
      cell.Kind = BookCellKind::Date;
      text = value_;
    } else {
      text = value_;
      double number = 0;
      const char* end = value_.data() + value_.size();
      const auto [at, error] = std::from_chars(value_.data(), end, number);
      if (error != std::errc() || at != end) {
        cell.Kind = BookCellKind::Text;  // refused as a number by the CSV rules
      } else {
        // A style number outside the list shows the number plainly rather than refusing the book.
        const Shown shown = style_ >= 0 && static_cast<std::size_t>(style_) < styles_.size()
                                ? styles_[static_cast<std::size_t>(style_)]
                                : Shown::Plain;
        cell.Kind = shown == Shown::Percent ? BookCellKind::Percent
                    : shown == Shown::Date  ? BookCellKind::Date
                                            : BookCellKind::Number;
        cell.Number = number;
        if (shown == Shown::Date) {
          // Kept in a member because `text` only views it and must hold until Push. When DateText
          // gives nothing, `text` stays the number as written.
          date_ = DateText(number);
          if (!date_.empty()) text = date_;
        }
      }
    }
    Push(cell, text);
  }

  const std::vector<Shown>& styles_;
  std::int64_t column_ = -1;
  bool inCell_ = false, inValue_ = false, inInline_ = false, formula_ = false, hasValue_ = false;
  std::string type_;
  long style_ = 0;
  std::string value_;
  std::string date_;
  StringItem inline_;
};

// The cells of a sheet put in the table in order: rows and cells without
// a reference follow the one before.
class SheetTaker {
 public:
  SheetTaker(BookTable& table, const SharedStrings& strings, std::string part)
      : table_(table), strings_(strings), part_(std::move(part)) {}

  bool Take(SheetEvents& events) {
    for (const SheetEvent& event : events.Events()) {
      switch (event.What) {
        case SheetEvent::RowBegin:
          // Row 5 in the file is row 4 here; without a number the row after the last one is taken,
          // and the first such row is 0.
          row_ = event.Count > 0 ? event.Count - 1 : row_ + 1;
          column_ = -1;
          break;
        case SheetEvent::RowEnd:
          table_.EndRow(row_, 1);
          break;
        case SheetEvent::Cell: {
          // Cells A1, one without a reference and D1 land in columns 0, 1 and 3.
          column_ = event.Count >= 0 ? event.Count : column_ + 1;
          BookCell cell;
          cell.Kind = event.Kind;
          cell.Number = event.Number;
          cell.Text = events.Text(event);
          if (event.Shared >= 0) {
            // Must precede At, which does not check. The cast is sound because the value is known
            // to be 0 or more here.
            if (static_cast<std::uint64_t>(event.Shared) >= strings_.Ends.size())
              throw BookRefusal("часть «" + part_ + "» повреждена: ячейка " +
                                ColumnLetters(column_) + std::to_string(row_ + 1) +
                                " ссылается на строку, которой в книге нет");
            cell.Text = strings_.At(static_cast<std::size_t>(event.Shared));
          }
          table_.Cell(column_, 1, cell);
          break;
        }
        case SheetEvent::SheetBegin:
        case SheetEvent::SheetEnd:
          break;
      }
    }
    // Only after the loop, since the cells' texts are views that come from the events.
    events.Clear();
    return !table_.Done();
  }

 private:
  BookTable& table_;
  const SharedStrings& strings_;
  const std::string part_;
  std::int64_t row_ = -1;
  std::int64_t column_ = -1;
};

}  // namespace

// The order matters: the relationships name the parts, and the styles and shared strings must be
// complete before the first sheet, whose cells refer to both by number.
void ReadXlsx(const BookArchive& archive, BookTable& table, Progress* progress,
              std::size_t blockBytes) {
  // The usual place, kept when the package has no relationships or none of them names the
  // workbook.
  std::string workbook = "xl/workbook.xml";
  if (archive.Has("_rels/.rels")) {
    Relationships package;
    Parse(archive, "_rels/.rels", package);
    if (const Relationship* r = package.OfType("/officeDocument"))
      workbook = Resolve("", r->Target);
  }
  if (!archive.Has(workbook))
    throw BookRefusal("в архиве нет книги Excel (части «" + workbook + "»): это не книга .xlsx");
  Workbook sheets;
  Parse(archive, workbook, sheets);
  Relationships parts;
  // Without this part the sheets' names are still known but their parts stay empty, and the first
  // sheet the table wants is refused below.
  if (archive.Has(RelsOf(workbook))) Parse(archive, RelsOf(workbook), parts);

  std::vector<Shown> styles;
  if (const Relationship* r = parts.OfType("/styles")) {
    Styles read;
    Parse(archive, Resolve(workbook, r->Target), read);
    styles = read.ByStyle();
  }
  std::string stringsPart;
  if (const Relationship* r = parts.OfType("/sharedStrings"))
    stringsPart = Resolve(workbook, r->Target);
  std::vector<std::string> sheetParts;
  // The sheets' parts are resolved in a pass of their own, so the total is known before any
  // progress is shown.
  std::uint64_t total = archive.Size(stringsPart);
  for (const Sheet& sheet : sheets.Sheets) {
    std::string part;
    for (const Relationship& r : parts.List) {
      if (r.Id == sheet.Id) part = Resolve(workbook, r.Target);
    }
    // An unmatched sheet adds an empty name, which keeps sheetParts[k] in step with Sheets[k].
    sheetParts.push_back(part);
    total += archive.Size(part);
  }
  Bytes bytes(progress, total);
  bytes.Report();
  // Refers to the local `bytes`, so Tick may be called only while this function runs.
  table.Tick = [&] { bytes.Report(); };

  SharedStrings strings;
  if (!stringsPart.empty() && archive.Has(stringsPart)) {
    const std::uint64_t base = bytes.Done();
    BlockReading reading;
    reading.Make = [](bool) { return std::make_unique<StringItems>(); };
    // The cast holds because Make gives StringItems, which are SheetEvents; the same goes for the
    // sheets below.
    reading.Take = [&](BlockRecorder& r) { return strings.Take(static_cast<SheetEvents&>(r)); };
    reading.Progress = [&](std::size_t inflated) { bytes.At(base, inflated); };
    ReadInBlocks(archive, stringsPart, {"<si", 1, blockBytes}, reading);
    bytes.At(base, archive.Size(stringsPart));
  }
  for (std::size_t k = 0; k < sheets.Sheets.size(); ++k) {
    const std::string& part = sheetParts[k];
    if (!table.BeginSheet(sheets.Sheets[k].Name)) {
      // A sheet the table does not want still counts as done, or the progress would end short of
      // the total.
      bytes.Add(archive.Size(part));
      continue;
    }
    // Checked only for a sheet the table wants, so a missing part of an unwanted one does no harm.
    if (part.empty() || !archive.Has(part))
      throw BookRefusal("в архиве нет листа «" + sheets.Sheets[k].Name + "»: книга повреждена");
    const std::uint64_t base = bytes.Done();
    SheetTaker taker(table, strings, part);
    BlockReading reading;
    reading.Make = [&](bool) { return std::make_unique<SheetCells>(styles); };
    reading.Take = [&](BlockRecorder& r) { return taker.Take(static_cast<SheetEvents&>(r)); };
    reading.Progress = [&](std::size_t inflated) { bytes.At(base, inflated); };
    ReadInBlocks(archive, part, {"<row", 2, blockBytes}, reading);
    // The taker may have stopped reading early; the next part must still begin at the full size of
    // this one.
    bytes.At(base, archive.Size(part));
    table.EndSheet();
  }
  table.Finish();
}
