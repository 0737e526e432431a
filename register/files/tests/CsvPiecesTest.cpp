// The CSV reader cutting a file into pieces read on all cores: with pieces
// so small that a cut falls at every byte (inside a quoted text of several
// lines, between CR and LF, inside a UTF-8 character), the rows, the
// problems and their order are those of reading the file whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BankCsvReader.h"
#include "BankRecord.h"
#include "CsvBytes.h"
#include "CsvFile.h"
#include "CsvRegisterLoad.h"
#include "CsvToBankFile.h"
#include "SaveRegister.h"
#include "StopAt.h"
#include "Storage.h"
#include "TaskCrew.h"
#include "Text.h"

namespace {

namespace fs = std::filesystem;
using namespace csv_bytes;

// Reads the same CSV bytes whole and cut into pieces, and takes the whole reading as the truth.
// The first cases turn rows and problems into texts held by Reading, so one comparison covers
// content, order and line numbers. Later cases repeat the comparison one level up, through the
// load into a BanksStorage and the conversion to bank file records, where a piece size of npos
// gives the uncut reference. The last case looks only at the encoding found for a file larger than
// 8 MiB.
const std::string kHeader = "Название,Адрес,Статус,Проценты,Капитал\r\n";

// Ends in "|?" when the numbers were not read. They are printed even then, so two readings must
// also agree on what is left in them.
std::string RowText(const CsvRow& row, std::int64_t lineBase) {
  return std::to_string(row.Line + lineBase) + "|" + std::string(row.Name) + "|" +
         std::string(row.Address) + "|" + std::string(row.Status) + "|" +
         std::to_string(row.Percent) + "|" + std::to_string(row.Capital) +
         (row.NumbersRead ? "" : "|?");
}

// ProblemCount counts all problems while Problems holds just those the reader kept, so a problem
// lost or doubled past the kept ones still makes two readings differ.
struct Reading {
  std::vector<std::string> Rows;
  std::vector<std::string> Problems;
  std::int64_t ProblemCount = 0;
  std::int64_t RowCount = 0;
  bool operator==(const Reading&) const = default;
  friend void PrintTo(const Reading& r, std::ostream* out) {
    *out << r.RowCount << " rows, " << r.ProblemCount << " problems:";
    for (const std::string& row : r.Rows) *out << "\n  " << testing::PrintToString(row);
    for (const std::string& problem : r.Problems) *out << "\n  ! " << problem;
  }
};

Reading Summary(const CsvReading& reading, std::vector<std::string> rows) {
  // The braces fill the members in their declared order. The two counts share a type, so swapping
  // them in Reading without swapping them here would still compile.
  Reading out{std::move(rows), {}, reading.Problems.Count, reading.Rows};
  for (const CsvIssue& issue : reading.Problems.First)
    out.Problems.push_back(std::to_string(issue.Line) + "|" + issue.Field + "|" + issue.What);
  return out;
}

Reading Whole(std::string_view bytes) {
  std::vector<std::string> rows;
  const CsvReading reading =
      ReadBankCsv(bytes, [&](const CsvRow& row, CsvIssues&) { rows.push_back(RowText(row, 0)); });
  return Summary(reading, std::move(rows));
}

// Collects one piece's rows. Their lines are counted from the piece's start, and the lines before
// it are known only when the piece is taken, so each number is kept at the same index as its text,
// to be corrected then.
class KeptRows : public CsvPieceSink {
 public:
  void Row(const CsvRow& row, CsvIssues&) override {
    Rows.push_back(RowText(row, 0));
    Lines.push_back(row.Line);
  }
  std::vector<std::string> Rows;
  std::vector<std::int64_t> Lines;
};

// Joins the rows in the order Take is called, without sorting, so pieces handed over out of file
// order fail the comparison.
Reading InPieces(std::string_view bytes, std::size_t pieceBytes) {
  std::vector<std::string> rows;
  CsvPieceSinks sinks;
  sinks.Make = [](std::string_view) { return std::make_unique<KeptRows>(); };
  sinks.Take = [&](CsvPieceSink& sink, std::int64_t lineBase, const CsvIssues&) {
    auto& kept = static_cast<KeptRows&>(sink);
    for (std::size_t i = 0; i < kept.Rows.size(); ++i) {
      // The line before the first "|", moved by the piece's base.
      const std::string& row = kept.Rows[i];
      // Only digits stand before the first "|", so one inside a name is left alone. With a base of
      // 5 the row "2|a|b|c|1|2" becomes "7|a|b|c|1|2".
      rows.push_back(std::to_string(kept.Lines[i] + lineBase) + row.substr(row.find('|')));
    }
  };
  const CsvReading reading = ReadBankCsvInPieces(bytes, sinks, nullptr, pieceBytes);
  return Summary(reading, std::move(rows));
}

struct Sample {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* Label;
  std::string Bytes;
  friend void PrintTo(const Sample& s, std::ostream* out) { *out << s.Label; }
};

// Covers the three line endings, quoted texts of several lines, blank and all-empty rows, the
// lowest 32-bit capital, other encodings, and quotes that are misplaced or never closed. Quotes
// are the hard part: whether a line break ends a row depends on bytes that may lie in an earlier
// piece.
std::vector<Sample> Samples() {
  const std::string rows =
      "звезда,центр,частный,7,1500\r\n"
      "\"вега, плюс\",\"ул. \"\"Мира\"\"\",\" x \",5,100\r\n"
      "\"много\r\nстрок\r\n\r\nв тексте\",a,b,1,2\r\n"
      "\"ещё\nодна\",c,d,3,4\r\n"
      ",,,,\r\n"
      "\r\n"
      "€№,ё,Ё,-1,-2147483648\r\n";
  return {
      {"CrLf", kHeader + rows + "последняя,без,конца,1,1"},
      {"Lf", "\n\nНазвание,Адрес,Статус,Проценты,Капитал\nа,б,в,1,2\n\"г\nд\",е,ж,3,4\n"},
      {"LoneCr",
       "Название;Адрес;Статус;Проценты;Капитал\rа;б;в;1;2\r\"г\rд\";е;ж;3;4\r\rз;и;к;5;6"},
      {"Problems", kHeader + "а,б,в,1\r\n" + rows + "x,y,z,abc,1\r\nx,y,z,1,2,3\r\n" +
                       "\"ж\r\nз\",x,y,7%,1\r\nq,w,e,1,2\r\n"},
      {"StrayQuoteStopsReading",
       kHeader + "а,б,в,x,1\r\n" + rows + "x,y\"z,w,1,2\r\n" + rows + "x,y,z,abc,1\r\n"},
      {"QuoteOpenToTheEnd", kHeader + rows + "a,b,c,1,2\r\n\"открыта,b,c,1,2\r\nx,y,z,1,2\r\n"},
      {"QuoteOpenAfterBlankLines", kHeader + "\r\n\r\n\"открыта\r\n"},
      {"Cp1251", Cp1251(kHeader + rows)},
      {"Utf16", Utf16Le(kHeader + "\"а\r\nб\",в,г,1,2\r\nд,е,ж,3,4\r\n")},
      {"HeaderOnly", kHeader},
      {"HeaderWithQuotedNewline",
       "\"Название\",Адрес,Статус,Проценты,\"Капи\r\nтал\"\r\nа,б,в,1,2\r\n"},
  };
}

class Pieces : public testing::TestWithParam<Sample> {};

TEST_P(Pieces, EveryPieceSizeReadsAsTheWholeFile) {
  const std::string& bytes = GetParam().Bytes;
  const Reading whole = Whole(bytes);
  for (std::size_t size = 1; size <= bytes.size() + 1; ++size) {
    SCOPED_TRACE("piece of " + std::to_string(size) + " bytes");
    ASSERT_EQ(InPieces(bytes, size), whole);
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, Pieces, testing::ValuesIn(Samples()),
                         [](const testing::TestParamInfo<Sample>& info) {
                           return info.param.Label;
                         });

// Many problems in many pieces: the first twenty in file order, all counted.
TEST(PiecesProblems, FirstOnesKeptInFileOrder) {
  std::string csv = kHeader;
  // Of the 400 rounds, 57 add a two-line row with abc as its capital and 80 add a row of four
  // cells: 137 bad rows, past both the kept problems and the 100 asked for below. The two-line
  // rows make lines run ahead of rows, so a wrong line base shows.
  for (int i = 0; i < 400; ++i) {
    csv += i % 7 == 3 ? "\"два\r\nряда\",x,y,1,abc\r\n" : "a,b,c,1,2\r\n";
    if (i % 5 == 0) csv += "x,y,z,1\r\n";
  }
  const Reading whole = Whole(csv);
  ASSERT_EQ(whole.Problems.size(), CsvIssues::kKept);
  ASSERT_GT(whole.ProblemCount, 100);
  for (const std::size_t size : {1, 7, 64, 1000}) EXPECT_EQ(InPieces(csv, size), whole) << size;
}

// Rows 5, 102, 199 and so on have a line break inside a quoted name, so there are more lines than
// rows. The status of the others holds ё and €, two and three bytes in UTF-8, for cuts to fall
// inside.
std::string ManyRows(int count) {
  std::string csv = kHeader;
  for (int i = 0; i < count; ++i) {
    csv += i % 97 == 5 ? "\"банк\r\n" + std::to_string(i) + "\",центр,частный,5,"
                       : "банк " + std::to_string(i) + ",центр,ёлки €,7,";
    csv += std::to_string(i) + "\r\n";
  }
  return csv;
}

TEST(PiecesLoad, RegisterAsFromTheWholeFile) {
  const CsvFile file(ManyRows(3000));
  BanksStorage whole(0);
  ASSERT_EQ(LoadFromCsvFile(whole, file.Path(), nullptr, std::string::npos).ProblemCount, 0);
  ASSERT_EQ(whole.Count(), 3000);
  for (const std::size_t size : {1, 100, 4096}) {
    BanksStorage pieces(2);
    // A bank from before the load: equal rows below then also show that loading replaces the
    // contents. Length is checked apart, since Rows looks only at the first Count items.
    pieces.Add("прежний", "банк", "остаётся", 1, 2);
    const CsvLoadResult result = LoadFromCsvFile(pieces, file.Path(), nullptr, size);
    EXPECT_EQ(result.Banks, 3000);
    EXPECT_EQ(pieces.Length(), 3000);
    EXPECT_EQ(Rows(pieces), Rows(whole)) << size;
  }
}

// Loaded and saved again on one core, two and all of them: the same banks
// and the same file, byte for byte.
TEST(PiecesLoad, SameBanksAndFileWhateverTheCores) {
  const CsvFile file(ManyRows(20000));
  std::vector<std::string> rows;
  std::string saved;
  // CoreCount() is called while the list is built, before a CoresSetTo exists, so the override
  // does not affect it.
  for (const unsigned cores : {1u, 2u, TaskCrew::CoreCount()}) {
    SCOPED_TRACE(cores);
    const TaskCrew::CoresSetTo set(cores);
    BanksStorage storage(0);
    ASSERT_EQ(LoadFromCsvFile(storage, file.Path(), nullptr, 4096).ProblemCount, 0);
    ASSERT_EQ(storage.Count(), 20000);
    const std::string csv = RegisterAsCsv(storage);
    // The first pass, on one core, only sets the reference for the others.
    if (rows.empty()) {
      rows = Rows(storage);
      saved = csv;
      continue;
    }
    EXPECT_EQ(Rows(storage), rows);
    EXPECT_EQ(csv, saved);
  }
}

TEST(PiecesLoad, ProblemInALaterPieceLeavesTheRegister) {
  const std::string rows = ManyRows(2000);
  const CsvFile file(rows + "x,y,z,1,abc\r\n");
  BanksStorage storage(0);
  storage.Add("прежний", "банк", "остаётся", 1, 2);
  const CsvLoadResult result = LoadFromCsvFile(storage, file.Path(), nullptr, 1000);
  ASSERT_EQ(result.ProblemCount, 1);
  EXPECT_EQ(result.Problems.front().Line, std::count(rows.begin(), rows.end(), '\n') + 1);
  EXPECT_EQ(Rows(storage), std::vector<std::string>{"Прежний\rБанк\rОстаётся\r1\r2"});
}

TEST(PiecesLoad, CancelLeavesTheRegister) {
  // Large enough against pieces of 50000 bytes for a fifth report to come; with fewer, nothing
  // would be thrown and the check would fail.
  const CsvFile file(ManyRows(100000));
  for (const int stop : {1, 2, 5}) {
    BanksStorage storage(0);
    storage.Add("прежний", "банк", "остаётся", 1, 2);
    StopAt progress(stop);
    EXPECT_THROW(LoadFromCsvFile(storage, file.Path(), &progress, 50000), Cancelled);
    EXPECT_EQ(Rows(storage), std::vector<std::string>{"Прежний\rБанк\rОстаётся\r1\r2"});
  }
}

TEST(PiecesBankFile, RecordsWarningsAndErrorsAsFromTheWholeFile) {
  std::string csv = ManyRows(2000);
  // Each name takes at least 30 bytes in Windows-1251, 29 before the number, over the 20 a name
  // has room for. So `cut` decides whether these 30 rows are errors or are shortened.
  for (int i = 0; i < 30; ++i)
    csv += "очень длинное название банка " + std::to_string(i) + ",a,b,1,2\r\n";
  for (const bool cut : {false, true}) {
    const CsvBanks whole = BanksFromCsv(csv, cut, {}, {}, std::string::npos);
    for (const std::size_t size : {1, 333, 8192}) {
      SCOPED_TRACE(std::to_string(size) + (cut ? " cut" : ""));
      // The records are received in two ways, through the callback and kept in Records. With
      // errors only the kept ones are compared.
      std::string flushed;
      const CsvBanks pieces = BanksFromCsv(
          csv, cut, {}, [&](std::string_view r) { flushed += r; }, size);
      const CsvBanks kept = BanksFromCsv(csv, cut, {}, {}, size);
      EXPECT_EQ(kept.Records, whole.Records);
      if (whole.Errors.Empty()) {
        EXPECT_EQ(flushed, whole.Records);
      }
      EXPECT_EQ(pieces.Rows, whole.Rows);
      EXPECT_EQ(pieces.Errors.Count, whole.Errors.Count);
      EXPECT_EQ(pieces.Warnings.Count, whole.Warnings.Count);
      ASSERT_EQ(pieces.Warnings.First.size(), whole.Warnings.First.size());
      for (std::size_t i = 0; i < whole.Warnings.First.size(); ++i) {
        EXPECT_EQ(pieces.Warnings.First[i].Line, whole.Warnings.First[i].Line);
        EXPECT_EQ(pieces.Warnings.First[i].What, whole.Warnings.First[i].What);
      }
      ASSERT_EQ(pieces.Errors.First.size(), whole.Errors.First.size());
      for (std::size_t i = 0; i < whole.Errors.First.size(); ++i)
        EXPECT_EQ(pieces.Errors.First[i].Line, whole.Errors.First[i].Line);
    }
    // Makes sure the sample reaches both outcomes: errors when long names are refused, none when
    // they are cut.
    EXPECT_EQ(whole.Errors.Empty(), cut);
  }
}

// Texts at the edges of the short way for plain texts (ASCII and А-я put
// straight into the record) give the records and errors of the full
// encoding: letters at the ends of the ranges, neighbours outside them,
// lengths at the room, a character cut short.
TEST(PiecesBankFile, RecordsOfEveryKindOfTextAsTheFullEncodingGives) {
  const std::string texts[] = {"",
                               "A",
                               "12345678901234567890",
                               "123456789012345678901",
                               "АБВ",
                               "Аап",
                               "рстуфхцчшщъыьэюя",
                               "Ёлка",
                               "ёж",
                               "\xD0\x80",
                               "\xD0\x82",
                               "\xD1\x90",
                               "\xD1\x92",
                               "\xD0\x8F",
                               "\xD1\x9F",
                               "\xD0\xC0",
                               "\xD0",
                               "ПётрИльичЧайковский",
                               "ПётрИльичЧайковскийЯ",
                               "ЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯ",
                               "ЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯ",
                               "caf\xC3\xA9",
                               "№ 5",
                               "\xE2\x82\xAC"};
  for (const std::string& text : texts) {
    for (const int column : {0, 2}) {
      SCOPED_TRACE(text + " in column " + std::to_string(column));
      // The other cells hold one plain letter, so an error can come only from the text under test.
      std::string cells[3] = {"a", "b", "c"};
      cells[column] = text;
      const std::string csv = "Название,Адрес,Статус,Проценты,Капитал\n\"" + cells[0] + "\",\"" +
                              cells[1] + "\",\"" + cells[2] + "\",1,2\n";
      const CsvBanks banks = BanksFromCsv(csv, false, {}, {}, std::string::npos);
      std::string cp1251;
      // Room is counted in Windows-1251 bytes, not UTF-8 ones. Twenty digits fit as a name but not
      // as a status, 21 fit neither, and the 19 letters of "ПётрИльичЧайковский" fit as a name
      // though they take 38 bytes in UTF-8.
      const std::size_t room = column == 0 ? 20 : 17;
      const bool fits =
          EncodeCp1251Exact(text, cp1251) == std::string_view::npos && cp1251.size() <= room;
      if (!fits) {
        EXPECT_EQ(banks.Errors.Count, 1);
        continue;
      }
      ASSERT_TRUE(banks.Errors.Empty());
      std::string fields[3] = {"a", "b", "c"};
      fields[column] = cp1251;
      const bank_record::Bytes record = bank_record::Encode(fields[0], fields[1], fields[2], 1, 2);
      EXPECT_EQ(banks.Records, std::string(record.data(), record.size()));
    }
  }
}

}  // namespace

namespace {

// A large file's UTF-8 is checked in pieces of 8 MiB on all cores: whatever
// character the cut falls in, the file is still UTF-8, and one stray byte
// past the cut still makes it Windows-1251.
TEST(PiecesEncoding, CutInsideACharacterKeepsTheFileUtf8) {
  // More than 8 MiB, so that a second piece exists, with characters of two, three and four bytes
  // for the cut to fall in.
  std::string rows;
  while (rows.size() < (std::size_t{9} << 20)) rows += "ёж €,№ \xF0\x9F\x98\x80,x,1,2\r\n";
  // One row is 26 bytes: every shift puts the cut at another byte of it.
  for (std::size_t shift = 0; shift < 26; ++shift) {
    SCOPED_TRACE(shift);
    const std::string csv = kHeader + std::string(shift, ' ') + "a,b,c,1,2\r\n" + rows;
    EXPECT_EQ(ReadBankCsv(csv, {}).Encoding, CsvEncoding::Utf8);
    std::string stray = csv;
    // 0xFF occurs in no UTF-8 text. It lies at least 100 bytes past the cut, so the first piece
    // alone is still UTF-8. Adding shift makes up for the spaces in front, so the same byte of the
    // rows is replaced each time.
    stray[(std::size_t{8} << 20) + 100 + shift] = '\xFF';
    EXPECT_EQ(ReadBankCsv(stray, {}).Encoding, CsvEncoding::Cp1251);
  }
}

}  // namespace
