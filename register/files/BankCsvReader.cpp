#include "BankCsvReader.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BankFields.h"
#include "CsvHeader.h"
#include "CsvNumber.h"
#include "Progress.h"
#include "RussianCount.h"
#include "TaskCrew.h"

namespace {

// Lines between two progress reports: well under a millisecond of work.
constexpr std::int64_t kReportEvery = 16384;

// Line ends inside a field: CR LF, LF and a lone CR count one each.
std::int64_t LineBreaks(std::string_view text) {
  std::int64_t breaks = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
      ++breaks;
  }
  return breaks;
}

// The end of the physical line at `pos`, past its line end: LF, CR LF, or
// a lone CR.
std::size_t LineEnd(std::string_view csv, std::size_t pos) {
  const char* begin = csv.data() + pos;
  const std::size_t rest = csv.size() - pos;
  const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', rest));
  const std::size_t span = lf ? static_cast<std::size_t>(lf - begin) : rest;
  if (const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', span))) {
    if (cr + 1 != lf) return pos + static_cast<std::size_t>(cr - begin) + 1;  // a lone CR
  }
  return lf ? pos + span + 1 : csv.size();
}

std::string_view WithoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

// The first line start at or after `pos`, lines ending as LineEnd ends
// them: a cut between CR and LF moves past the LF. Line ends are ASCII, so
// the line start never splits a UTF-8 character.
std::size_t NextLineStart(std::string_view csv, std::size_t pos) {
  if (pos == 0 || pos >= csv.size()) return std::min(pos, csv.size());
  for (std::size_t i = pos - 1; i < csv.size(); ++i) {
    if (csv[i] == '\n') return i + 1;
    if (csv[i] == '\r') return i + 1 < csv.size() && csv[i + 1] == '\n' ? i + 2 : i + 1;
  }
  return csv.size();
}

// A piece given up on a helper thread: its result is no longer wanted.
struct Abandoned {};

// What one piece gave, its lines counted from the piece's first.
struct PieceResult {
  std::size_t Begin = 0;
  std::size_t End = 0;  // where reading stopped: between two rows, or the text's end
  std::int64_t Lines = 0;
  std::int64_t LastRowLine = -1;  // of the last row's end; -1: none in the piece
  bool Stopped = false;           // a quote out of place ends all reading
  bool UnclosedQuote = false;     // a quote still open at the text's end
  std::int64_t Rows = 0;
  CsvIssues Problems;
  std::unique_ptr<CsvPieceSink> Sink;
};

// Reads rows line by line from a line where a row begins, on to the first
// line end at or past a given offset that lies between two rows.
class PieceReader {
 public:
  PieceReader(const CsvLayout& layout, bool headerSkipped, CsvPieceSink* sink,
              const std::function<void(std::size_t)>& tick)
      : layout_(layout), sink_(sink), tick_(tick), headerSkipped_(headerSkipped) {
    if (csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI) != 0) throw std::bad_alloc();
    // Blanks around a field are part of it.
    csv_set_space_func(&parser_, [](unsigned char) { return 0; });
    csv_set_delim(&parser_, static_cast<unsigned char>(layout_.Separator));
    fields_.resize(layout_.Columns);
  }
  ~PieceReader() { csv_free(&parser_); }
  PieceReader(const PieceReader&) = delete;
  PieceReader& operator=(const PieceReader&) = delete;

  // Fed one physical line at a time, so that every row knows its line.
  void Read(std::string_view csv, std::size_t begin, std::size_t end, std::int64_t firstLine,
            PieceResult& out) {
    line_ = firstLine;
    std::size_t pos = begin;
    while (pos < csv.size() && (pos < end || inQuotedRow_ || !headerSkipped_)) {
      if (line_ % kReportEvery == 0) tick_(pos);
      const std::size_t next = LineEnd(csv, pos);
      ++line_;
      const bool fed = Feed(csv.substr(pos, next - pos));
      pos = next;
      if (!fed) {
        out.Stopped = true;
        break;
      }
    }
    if (!out.Stopped && pos == csv.size()) {
      if (csv_fini(&parser_, &PieceReader::OnField, &PieceReader::OnRow, this) != 0) {
        if (csv_error(&parser_) == CSV_ENOMEM) throw std::bad_alloc();
        out.UnclosedQuote = true;
      }
      TakeRow();
    }
    out.Begin = begin;
    out.End = pos;
    out.Lines = line_;
    out.LastRowLine = lastRowLine_;
    out.Rows = rows_;
    out.Problems = std::move(problems_);
  }

 private:
  // A line whose fields all end on it, outside a quoted field
  // of several lines, is split here: the same fields the parser would give
  // (blanks kept, quotes undone, a blank line no row) at a fraction of its
  // cost. Anything else (a quote left open, a stray quote) goes through the
  // parser, which also words its errors.
  bool SplitWholeLine(std::string_view chunk) {
    if (inQuotedRow_) return false;
    const std::string_view line = WithoutLineEnd(chunk);
    if (line.empty()) return true;
    const char separator = layout_.Separator;
    const char* const data = line.data();
    const std::size_t size = line.size();
    cells_.clear();
    std::size_t at = 0;
    for (;;) {
      if (at < size && data[at] == '"') {
        std::size_t i = at + 1;
        bool doubled = false;
        for (;;) {
          const auto* quote = static_cast<const char*>(std::memchr(data + i, '"', size - i));
          if (!quote) return false;
          const auto q = static_cast<std::size_t>(quote - data);
          if (q + 1 < size && data[q + 1] == '"') {
            doubled = true;
            i = q + 2;
            continue;
          }
          cells_.push_back({at + 1, q, doubled});
          at = q + 1;
          break;
        }
        if (at == size) break;
        if (data[at] != separator) return false;
        ++at;
      } else {
        const auto* next = static_cast<const char*>(std::memchr(data + at, separator, size - at));
        const std::size_t end = next ? static_cast<std::size_t>(next - data) : size;
        if (std::memchr(data + at, '"', end - at)) return false;
        cells_.push_back({at, end, false});
        if (!next) break;
        at = end + 1;
      }
    }
    for (const Cell& cell : cells_) {
      if (!cell.Doubled) {
        OnField(const_cast<char*>(data + cell.Begin), cell.End - cell.Begin, this);
        continue;
      }
      unquoted_.clear();
      for (std::size_t i = cell.Begin; i < cell.End; ++i) {
        unquoted_ += data[i];
        if (data[i] == '"') ++i;
      }
      OnField(unquoted_.data(), unquoted_.size(), this);
    }
    OnRow(0, this);
    TakeRow();
    return true;
  }

  bool Feed(std::string_view chunk) {
    if (SplitWholeLine(chunk)) return true;
    const bool parsed = csv_parse(&parser_, chunk.data(), chunk.size(), &PieceReader::OnField,
                                  &PieceReader::OnRow, this) == chunk.size();
    if (!parsed && csv_error(&parser_) == CSV_ENOMEM) throw std::bad_alloc();
    // A line ends at most one row: it is taken here, outside the parser,
    // so that what the sink throws never crosses the C library. A line
    // with content that ends none is inside a quoted field.
    inQuotedRow_ = !rowReady_ && (inQuotedRow_ || !WithoutLineEnd(chunk).empty());
    TakeRow();
    if (!parsed) {
      Problem(line_, {},
              "кавычка не на своём месте: поле с кавычками берут в кавычки целиком, а кавычку "
              "внутри удваивают");
    }
    return parsed;
  }

  static void OnField(void* data, std::size_t size, void* self) {
    auto& r = *static_cast<PieceReader*>(self);
    const std::string_view field(static_cast<const char*>(data), data ? size : 0);
    if (r.fieldCount_ == 0) r.rowLine_ = r.line_ - LineBreaks(field);
    if (r.fieldCount_ < r.fields_.size()) r.fields_[r.fieldCount_].assign(field);
    ++r.fieldCount_;
    if (!field.empty()) r.filled_ = r.fieldCount_;
  }

  static void OnRow(int, void* self) {
    auto& r = *static_cast<PieceReader*>(self);
    if (r.fieldCount_ == 0) return;
    r.lastRowLine_ = r.line_;
    r.rowReady_ = true;
  }

  void TakeRow() {
    if (!rowReady_) return;
    rowReady_ = false;
    const std::size_t count = fieldCount_, filled = filled_;
    fieldCount_ = filled_ = 0;
    if (!headerSkipped_) {
      headerSkipped_ = true;
      return;
    }
    if (filled == 0) return;  // cleared cells, or the empty rows below a table
    const std::size_t columns = layout_.Columns;
    if (count < columns || filled > columns) {
      const std::size_t n = count < columns ? count : filled;
      Problem(rowLine_, {},
              RussianCount(static_cast<std::int64_t>(n), "поле", "поля", "полей") + ", а нужно " +
                  std::to_string(columns));
      return;
    }
    ++rows_;
    CsvRow row;
    row.Line = rowLine_;
    row.Name = fields_[layout_.ColumnOf[bank_fields::Name]];
    row.Address = fields_[layout_.ColumnOf[bank_fields::Address]];
    row.Status = fields_[layout_.ColumnOf[bank_fields::Status]];
    const CsvNumber percent =
        ParseCsvNumber(fields_[layout_.ColumnOf[bank_fields::Percent]], CsvNumberField::Percent);
    const CsvNumber capital =
        ParseCsvNumber(fields_[layout_.ColumnOf[bank_fields::Capital]], CsvNumberField::Capital);
    if (!percent.Problem.empty())
      Problem(rowLine_, bank_fields::kTitles[bank_fields::Percent], percent.Problem);
    if (!capital.Problem.empty())
      Problem(rowLine_, bank_fields::kTitles[bank_fields::Capital], capital.Problem);
    row.Percent = percent.Value;
    row.Capital = capital.Value;
    row.NumbersRead = percent.Problem.empty() && capital.Problem.empty();
    if (sink_) sink_->Row(row, problems_);
  }

  void Problem(std::int64_t line, std::string_view field, std::string what) {
    problems_.Add(line, field, std::move(what));
  }

  const CsvLayout& layout_;
  CsvPieceSink* const sink_;
  const std::function<void(std::size_t)>& tick_;
  csv_parser parser_{};
  std::int64_t line_ = 0;
  std::int64_t rowLine_ = 0;
  std::int64_t lastRowLine_ = -1;
  bool headerSkipped_;
  bool rowReady_ = false;
  bool inQuotedRow_ = false;  // the parser holds part of a row
  struct Cell {
    std::size_t Begin;
    std::size_t End;
    bool Doubled;  // holds doubled quotes
  };
  std::vector<Cell> cells_;
  std::string unquoted_;
  std::vector<std::string> fields_;
  std::size_t fieldCount_ = 0;
  std::size_t filled_ = 0;  // fields up to the last non-empty one
  std::int64_t rows_ = 0;
  CsvIssues problems_;
};

// A UTF-8 file with a stray byte elsewhere is read as Windows-1251, and
// its header then fits no more: say where the stray byte is.
std::optional<std::string> MixedEncodings(std::string_view bytes, CsvEncoding encoding,
                                          std::size_t pos) {
  if (encoding != CsvEncoding::Cp1251) return std::nullopt;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // Blank lines are the same in both encodings: the header starts at the same offset.
  const std::string_view line = WithoutLineEnd(bytes.substr(pos, LineEnd(bytes, pos) - pos));
  if (FirstNonUtf8(line) != std::string_view::npos ||
      !ReadCsvHeader(line, CsvEncoding::Utf8).Problem.empty())
    return std::nullopt;
  const std::size_t at = FirstNonUtf8(bytes);
  const auto lineOfByte =
      1 + std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n');
  char code[8];
  std::snprintf(code, sizeof code, "0x%02X",
                static_cast<unsigned>(static_cast<unsigned char>(bytes[at])));
  return "заголовок в UTF-8, но в строке " + std::to_string(lineOfByte) + " байт " + code +
         " не UTF-8, и файл прочитан как Windows-1251: исправьте эту строку или сохраните весь "
         "файл в одной "
         "кодировке";
}

// Helpers for reading `count` pieces, while the caller only puts the pieces
// together: a caller that read pieces as well held the putting together up.
// That takes about a quarter of a load's work: on four cores or more it
// fills the caller's core, and a helper runs on each of the others; on
// fewer it leaves the caller time, and a helper runs on every core.
unsigned ReadingHelpers(std::size_t count) {
  if (count < 2) return 0;
  const unsigned cores = TaskCrew::CoreCount();
  return cores >= 4 ? cores - 1 : cores;
}

// The pieces of a text read on every core and put together in file order.
// A piece other than the first starts where a row would begin if no quoted
// field spanned the cut; when the piece before it ends elsewhere, its
// result is dropped and it is read again from there.
class PiecesReading {
 public:
  PiecesReading(std::string_view csv, const CsvLayout& layout, const CsvPieceSinks& sinks,
                Progress* progress)
      : csv_(csv), layout_(layout), sinks_(sinks), progress_(progress) {}

  void Run(std::size_t headerPos, std::int64_t blankLines, std::size_t pieceBytes,
           CsvReading& result) {
    std::vector<std::size_t> starts{headerPos};
    for (std::size_t p = headerPos; csv_.size() - p > pieceBytes;) {
      p += pieceBytes;
      const std::size_t start = NextLineStart(csv_, p);
      if (start > starts.back() && start < csv_.size()) starts.push_back(start);
    }
    starts.push_back(csv_.size());
    const std::size_t count = starts.size() - 1;
    std::vector<PieceResult> pieces(count);
    mainThread_ = std::this_thread::get_id();
    TaskCrew crew(
        count,
        [&](std::size_t k) {
          ReadPiece(k == 0, starts[k], starts[k + 1], k == 0 ? blankLines : 0, pieces[k], &crew);
        },
        ReadingHelpers(count), 12);
    const auto report = [&] { ReportDone(); };

    std::int64_t lineBase = 0;
    std::int64_t lastRowLine = 0;
    std::size_t expected = headerPos;
    for (std::size_t k = 0; k < count; ++k) {
      crew.WatchFor(k, report);
      // Once a piece at least, however quickly the helpers read them all.
      ReportDone();
      PieceResult& piece = pieces[k];
      if (piece.Begin != expected) {
        // A quoted field went on past the cut: read again from its row's end.
        piece = PieceResult{};
        ReadPiece(false, expected, starts[k + 1], 0, piece, nullptr);
      }
      for (CsvIssue& issue : piece.Problems.First) {
        issue.Line += lineBase;
        if (result.Problems.First.size() < CsvIssues::kKept)
          result.Problems.First.push_back(std::move(issue));
      }
      result.Problems.Count += piece.Problems.Count;
      result.Rows += piece.Rows;
      if (piece.LastRowLine >= 0) lastRowLine = lineBase + piece.LastRowLine;
      if (sinks_.Take && piece.Sink) sinks_.Take(*piece.Sink, lineBase, result.Problems);
      piece.Sink.reset();
      if (piece.UnclosedQuote)
        result.Problems.Add(lastRowLine + 1, {}, "кавычка открыта и не закрыта до конца файла");
      lineBase += piece.Lines;
      expected = piece.End;
      if (piece.Stopped || piece.End == csv_.size()) break;
    }
  }

 private:
  void ReadPiece(bool first, std::size_t begin, std::size_t end, std::int64_t firstLine,
                 PieceResult& out, const TaskCrew* crew) {
    const bool mine = std::this_thread::get_id() == mainThread_;
    std::size_t ticked = begin;
    const std::function<void(std::size_t)> tick = [&](std::size_t pos) {
      done_ += pos - ticked;
      ticked = pos;
      if (mine) {
        ReportDone();
      } else if (crew && crew->Stopping()) {
        throw Abandoned{};
      }
    };
    if (sinks_.Make) out.Sink = sinks_.Make(csv_.substr(begin, std::max(begin, end) - begin));
    PieceReader reader(layout_, !first, out.Sink.get(), tick);
    reader.Read(csv_, begin, end, firstLine, out);
    done_ += out.End - ticked;
  }

  void ReportDone() {
    const auto total = static_cast<std::int64_t>(csv_.size());
    ReportProgress(progress_, std::min(static_cast<std::int64_t>(done_.load()), total), total);
  }

  std::string_view csv_;
  const CsvLayout& layout_;
  const CsvPieceSinks& sinks_;
  Progress* const progress_;
  std::thread::id mainThread_;
  std::atomic<std::size_t> done_{0};
};

CsvReading Read(std::string_view bytes, const CsvPieceSinks& sinks, Progress* progress,
                std::size_t pieceBytes) {
  CsvReading result;
  if (const std::string_view kind = WorkbookKind(bytes); !kind.empty()) {
    result.Problems.Add(
        1, {},
        "это " + std::string(kind) +
            ", а не CSV: откройте её в программе электронных таблиц и сохраните как CSV");
    return result;
  }
  const CsvText text(bytes);
  result.Encoding = text.Encoding();
  const std::string_view csv = text.Utf8();

  // The header: the first line that is not blank.
  std::int64_t blankLines = 0;
  std::size_t pos = 0;
  while (pos < csv.size() && WithoutLineEnd(csv.substr(pos, LineEnd(csv, pos) - pos)).empty()) {
    pos = LineEnd(csv, pos);
    ++blankLines;
  }
  const CsvHeader header =
      ReadCsvHeader(WithoutLineEnd(csv.substr(pos, LineEnd(csv, pos) - pos)), text.Encoding());
  if (!header.Problem.empty()) {
    result.Problems.Add(blankLines + 1, {},
                        MixedEncodings(bytes, text.Encoding(), pos).value_or(header.Problem));
    return result;
  }
  PiecesReading(csv, header.Layout, sinks, progress)
      .Run(pos, blankLines, std::max<std::size_t>(pieceBytes, 1), result);
  return result;
}

// One sink for the whole text.
class WholeSink : public CsvPieceSink {
 public:
  explicit WholeSink(const CsvRowSink& sink) : sink_(sink) {}
  void Row(const CsvRow& row, CsvIssues& problems) override {
    if (sink_) sink_(row, problems);
  }

 private:
  const CsvRowSink& sink_;
};

}  // namespace

std::int64_t MostBanksIn(std::string_view bytes) {
  std::int64_t lines = 1;
  if (bytes.empty()) return lines;  // memchr takes no null pointer, even for no bytes
  const char* const end = bytes.data() + bytes.size();
  for (const char* p = bytes.data(); (p = static_cast<const char*>(std::memchr(p, '\n', end - p)));
       ++p)
    ++lines;
  return lines;
}

CsvReading ReadBankCsv(std::string_view bytes, const CsvRowSink& sink, Progress* progress) {
  CsvPieceSinks sinks;
  sinks.Make = [&](std::string_view) { return std::make_unique<WholeSink>(sink); };
  return Read(bytes, sinks, progress, std::string_view::npos);
}

CsvReading ReadBankCsvInPieces(std::string_view bytes, const CsvPieceSinks& sinks,
                               Progress* progress, std::size_t pieceBytes) {
  return Read(bytes, sinks, progress, pieceBytes);
}
