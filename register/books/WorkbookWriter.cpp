#include "WorkbookWriter.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "BankFields.h"
#include "BankPieces.h"
#include "BankRun.h"
#include "CellXmlWriter.h"
#include "OdsWriter.h"
#include "Progress.h"
#include "SaveRegister.h"
#include "Storage.h"
#include "TaskCrew.h"
#include "WorkbookFormatWriter.h"
#include "XlsxWriter.h"
#include "ZipWriter.h"

namespace workbook {

namespace {

// Banks of one piece: a few milliseconds of work on one core, so that the
// window hears of progress often even when its own thread makes a piece
// while it waits (with 16384 the window went 110 ms without its events).
constexpr std::int32_t kPieceBanks = 4096;

constexpr std::uint64_t kMax32 = 0xFFFFFFFF;
// Room for a sheet's head and tail in the bound of its size.
constexpr std::uint64_t kSheetMarkup = 1u << 20;

// A run of banks [First, End) of one sheet.
struct Span {
  std::int32_t First;
  std::int32_t End;
  int Sheet;
  std::int64_t FirstRow;  // the sheet's row of the first bank
};

std::vector<Span> Spans(std::int32_t count, std::int32_t sheetBanks) {
  std::vector<Span> spans;
  for (std::int64_t sheetFirst = 0, sheet = 0; sheetFirst < count;
       sheetFirst += sheetBanks, ++sheet) {
    const std::int64_t sheetEnd = std::min<std::int64_t>(count, sheetFirst + sheetBanks);
    for (std::int64_t first = sheetFirst; first < sheetEnd; first += kPieceBanks) {
      spans.push_back(Span{static_cast<std::int32_t>(first),
                           static_cast<std::int32_t>(std::min(sheetEnd, first + kPieceBanks)),
                           static_cast<int>(sheet), first - sheetFirst + 2});
    }
  }
  return spans;
}

// Helpers beside the caller, and how far ahead of the piece waited for they
// may work: enough to keep every core busy.
unsigned Helpers(const Options& options, std::size_t pieces) {
  if (options.Helpers >= 0) return static_cast<unsigned>(options.Helpers);
  return pieces > 1 ? TaskCrew::OtherCores() : 0;
}
std::size_t Ahead() { return std::max<std::size_t>(8, 2 * TaskCrew::CoreCount()); }

// With helpers on eight cores or more the caller only watches, reporting
// throughout: on 15 cores a piece of its own, slowed by other work on the
// machine, kept the window from its events for up to 95 ms, and watching
// costs it a fifteenth of the work. With few helpers its share counts for
// more (on four cores, a quarter), and its pieces wait less for a core.
constexpr unsigned kWatchFrom = 7;

// Waits for a piece, as kWatchFrom says.
void Await(TaskCrew& crew, std::size_t piece, unsigned helpers,
           const std::function<void()>& waiting) {
  if (helpers >= kWatchFrom) {
    crew.WatchFor(piece, waiting);
  } else {
    crew.WaitFor(piece, waiting);
  }
}

struct Measure {
  std::array<std::int32_t, 5> Widths{};
  std::uint64_t Bytes = 0;  // the most the rows take
};

// The columns' widths and a bound of the rows' size, from every bank: the
// sheets' column widths come before their rows, and an entry that may reach
// 4 GiB needs zip64 fields from its start (which LibreOffice cannot read,
// so they are written only where the bound says they may be needed).
BookShape MeasureBook(const BanksStorage& storage, const WorkbookFormatWriter& book,
                      const std::vector<Span>& spans, std::int32_t sheetBanks, unsigned helpers,
                      Progress* progress) {
  BookShape shape;
  shape.Banks = storage.Count();
  shape.BanksPerSheet = sheetBanks;
  shape.Sheets = spans.empty() ? 1 : spans.back().Sheet + 1;
  for (int f = 0; f < 5; ++f) shape.Widths[f] = cell_out::CharCount(bank_fields::kTitles[f], true);
  std::vector<Measure> measures(spans.size());
  TaskCrew crew(
      spans.size(),
      [&](std::size_t k) {
        const Span& span = spans[k];
        Measure& m = measures[k];
        const std::string_view store = storage.StoredTexts();
        constexpr std::int32_t kAskAhead = 32;
        for (std::int32_t i = span.First; i < std::min(span.End, span.First + kAskAhead); ++i)
          storage.Prefetch(i);
        for (std::int32_t i = span.First; i < span.End; ++i) {
          if (i + kAskAhead < span.End) storage.Prefetch(i + kAskAhead);
          const BanksStorage::Entry& entry = storage.EntryAt(i);
          const BankTexts::Stored texts = BankTexts::Read(store.data() + entry.Texts);
          const std::string_view three[3] = {texts.Name, texts.Address, texts.Status};
          for (int f = 0; f < 3; ++f)
            m.Widths[f] = std::max(m.Widths[f], cell_out::CharCount(three[f], texts.Utf8));
          m.Bytes += book.RowMost(texts);
          m.Widths[3] = std::max(m.Widths[3], cell_out::NumberWidth(entry.Percent));
          m.Widths[4] = std::max(m.Widths[4], cell_out::NumberWidth(entry.Capital));
        }
      },
      helpers, Ahead());
  std::vector<std::uint64_t> sheetBytes(static_cast<std::size_t>(shape.Sheets), 0);
  for (std::size_t k = 0; k < spans.size(); ++k) {
    ReportProgress(progress, 0, shape.Banks);
    Await(crew, k, helpers, [&] { ReportWithoutStop(progress, 0, shape.Banks); });
    for (int f = 0; f < 5; ++f) shape.Widths[f] = std::max(shape.Widths[f], measures[k].Widths[f]);
    sheetBytes[static_cast<std::size_t>(spans[k].Sheet)] += measures[k].Bytes;
  }
  std::uint64_t all = 0;
  for (const std::uint64_t bytes : sheetBytes) {
    all += bytes + kSheetMarkup;
    shape.Large = shape.Large || bytes + kSheetMarkup >= kMax32;
  }
  shape.LargeBook = all >= kMax32;
  return shape;
}

}  // namespace

std::string SheetName(int sheet) {
  std::string name = "Банки";
  if (sheet > 0) name += " (" + std::to_string(sheet + 1) + ")";
  return name;
}

void Build(const BanksStorage& storage, RegisterFormat format, Progress* progress,
           const std::function<void(std::string_view)>& put, const Options& options) {
  const XlsxFormat xlsx;
  const OdsFormat ods;
  const WorkbookFormatWriter& book =
      format == RegisterFormat::Ods ? static_cast<const WorkbookFormatWriter&>(ods) : xlsx;
  const std::int32_t sheetBanks = std::max<std::int32_t>(options.SheetBanks, 1);
  const std::vector<Span> spans = Spans(storage.Count(), sheetBanks);
  const unsigned helpers = Helpers(options, spans.size());
  const BookShape shape = MeasureBook(storage, book, spans, sheetBanks, helpers, progress);

  struct Rows {
    SheetRows Sheet;
    DeflatedPiece Out;
  };
  std::vector<BankPiece> pieces;
  for (const Span& span : spans) pieces.push_back({span.First, span.End});
  ZipWriter zip(put);
  book.Start(zip, shape);
  if (spans.empty()) book.StartSheet(zip, shape, 0);
  InBankPieces<Rows>(
      storage, pieces, PieceCrew{helpers, Ahead(), helpers >= kWatchFrom}, progress,
      [&](std::size_t k, const BankRun& banks, Rows& rows) {
        rows.Sheet.Used = 0;
        book.PutRows(banks, spans[k].FirstRow, rows.Sheet);
        rows.Out.Deflate(std::string_view(rows.Sheet.Bytes.data(), rows.Sheet.Used));
      },
      [&](std::size_t k, Rows& rows) {
        const int sheet = spans[k].Sheet;
        if (k == 0 || spans[k - 1].Sheet != sheet) book.StartSheet(zip, shape, sheet);
        zip.Append(rows.Out);
        if (k + 1 == spans.size() || spans[k + 1].Sheet != sheet) book.EndSheet(zip, shape, sheet);
      });
  if (spans.empty()) book.EndSheet(zip, shape, 0);
  zip.Finish();
}

void Save(const BanksStorage& storage, const std::filesystem::path& file, RegisterFormat format,
          Progress* progress, const Options& options) {
  ReplaceFile(file, storage.Count(), progress, [&](const auto& put) {
    Build(storage, format, progress, put, options);
    return true;
  });
}

}  // namespace workbook
