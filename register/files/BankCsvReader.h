#pragma once
// The one reader of bank CSV, for bankfile from-csv and for loading the
// register: the header line (see CsvHeader.h), then one bank per row, in
// any of the encodings of CsvEncoding.h. Reads what spreadsheets write: CR
// LF, LF or CR line ends, quoted fields, no line end after the last row,
// empty columns at the end of every line. Blank lines and rows whose cells
// are all empty are skipped. Percent and capital are read by ParseCsvNumber.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "CsvEncoding.h"
#include "CsvIssues.h"

class Progress;

// One bank row, its texts in UTF-8 exactly as the cells hold them.
struct CsvRow {
  std::int64_t Line = 0;  // where the row begins
  std::string_view Name;
  std::string_view Address;
  std::string_view Status;
  std::int32_t Percent = 0;
  std::int32_t Capital = 0;
  // false when a number of the row is wrong: its texts are still worth
  // checking, but it gives no bank.
  bool NumbersRead = true;
};

// Called with every row of the right number of fields, to check its texts
// (adding their problems) and to keep the bank while no problem is found.
using CsvRowSink = std::function<void(const CsvRow& row, CsvIssues& problems)>;

struct CsvReading {
  CsvIssues Problems;
  std::int64_t Rows = 0;  // bank rows: the empty ones are not counted
  CsvEncoding Encoding = CsvEncoding::Utf8;
};

// Room to reserve before reading: at most one bank per line feed, and one
// more for a last line without one. Counted at memchr's speed.
std::int64_t MostBanksIn(std::string_view bytes);

// With a progress, reports the bytes read and may throw Cancelled.
[[nodiscard]] CsvReading ReadBankCsv(std::string_view bytes, const CsvRowSink& sink,
                                     Progress* progress = nullptr);

// A large file is read in pieces of about this many bytes, on all cores.
inline constexpr std::size_t kCsvPieceBytes = std::size_t{2} << 20;

// The rows of one piece, with whatever the caller keeps of them. Row is
// called on the thread that reads the piece; the row's Line, and the lines
// of the problems it adds, are counted from the piece's first line.
class CsvPieceSink {
 public:
  virtual ~CsvPieceSink() = default;
  virtual void Row(const CsvRow& row, CsvIssues& problems) = 0;
};

struct CsvPieceSinks {
  // A sink for the piece of text (UTF-8) about to be read, on its thread.
  std::function<std::unique_ptr<CsvPieceSink>(std::string_view piece)> Make;
  // On the calling thread, in file order, for every piece whose rows the
  // reading keeps: its sink, the line before the piece's first (to add to
  // the lines the piece counted), and the problems found up to the piece's
  // end.
  std::function<void(CsvPieceSink& sink, std::int64_t lineBase, const CsvIssues& problems)> Take;
};

// The same reading with the text split into pieces (cut where a row may
// begin) read at once on every core: the rows, the problems in their
// order and their lines, and where the reading stops are those of
// ReadBankCsv. Progress is reported on the calling thread only.
[[nodiscard]] CsvReading ReadBankCsvInPieces(std::string_view bytes, const CsvPieceSinks& sinks,
                                             Progress* progress = nullptr,
                                             std::size_t pieceBytes = kCsvPieceBytes);
