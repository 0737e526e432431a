// bankfile from-csv run as a process: good and bad CSV, with the exact
// lines it prints, its exit status and the file it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "BankRecord.h"
#include "CsvBytes.h"
#include "TempFolder.h"
#include "Text.h"
#include "ToolRunner.h"

namespace {

const std::string kHeader = "Название,Адрес,Статус,Проценты,Капитал\n";
// The closing line of a run with exactly one error. Cases with more errors spell out their own,
// since the number and the word form change.
const std::string kNotWritten = "bankfile: 1 ошибка; «out.txt» не записан\n";

// Builds the expected 68 bytes from UTF-8 texts. The texts are converted to Windows-1251 first,
// because the rooms in a record are counted in bytes of that encoding.
std::string Record(std::string_view name, std::string_view address, std::string_view status,
                   std::int32_t percent, std::int32_t capital) {
  const auto r = bank_record::Encode(EncodeCp1251(name), EncodeCp1251(address),
                                     EncodeCp1251(status), percent, capital);
  return std::string(r.data(), r.size());
}

// One run of from-csv: the input, the added arguments, and what must come out. Err is compared
// whole, so a case that succeeds with a warning has to list the warning too.
struct CsvCase {
  const char* Label;
  std::string Csv;
  std::vector<std::string> Extra;  // more arguments
  int Status;
  std::string Err;
  std::string Records;  // what out.txt holds afterwards ("old" when unwritten)
  // ctest lists the case by its label, the same every run.
  friend void PrintTo(const CsvCase& c, std::ostream* out) { *out << c.Label; }
};

// Put in place of the output before each parameterised run. Finding it afterwards shows that the
// file was left alone, which an absent or empty file could not show.
const std::string kOld = "old contents, not a bank file";

// Builds the table of runs. The cases differ in the CSV's encoding, separator, quoting, numbers
// and kinds of error; each failing one expects status 1 and the old contents in out.txt.
std::vector<CsvCase> Cases() {
  using namespace csv_bytes;
  // The one record expected from several inputs: whichever separator, encoding or column order the
  // CSV uses, the bytes must be the same.
  const std::string vega = Record("вега", "центр", "частный", 5, 100);
  // Kept in UTF-8 here, like the tab version below; the cases add a byte-order mark or convert the
  // text to UTF-16.
  const std::string semicolon =
      "Название;Адрес;Статус;Проценты;Капитал\r\nвега;центр;частный;5;100\r\n";
  const std::string tab =
      "Название\tАдрес\tСтатус\tПроценты\tКапитал\r\nвега\tцентр\tчастный\t5\t100\r\n";
  std::string manyBad = kHeader;
  for (int i = 0; i < 25; ++i) manyBad += "x,y,z,1\n";
  std::string manyBadErr;
  for (int line = 2; line <= 21; ++line)
    manyBadErr += "in.csv:" + std::to_string(line) + ": 4 поля, а нужно 5\n";
  manyBadErr += "bankfile: и ещё 5 ошибок\nbankfile: 25 ошибок; «out.txt» не записан\n";
  return {
      // The flavours spreadsheets save.
      {"SemicolonUtf8Bom", kUtf8Bom + semicolon, {}, 0, "", vega},
      {"TabUtf16Le", Utf16Le(tab), {}, 0, "", vega},
      {"TabUtf16Be", Utf16Be(tab), {}, 0, "", vega},
      {"ExcelRussianWindows",
       Cp1251("Название;Адрес;Статус;Проценты;Капитал\r\nвега;ул. Мира, 1;частный;7 %;150\xC2\xA0"
              "000,00 руб.\r\n"),
       {},
       0,
       "",
       Record("вега", "ул. Мира, 1", "частный", 7, 150000)},
      {"HeaderInAnyOrderWithEmptyColumns",
       "Капитал, НАЗВАНИЕ ,адрес,статус,Проценты,,\n100,вега,центр,частный,5,,\n",
       {},
       0,
       "",
       vega},
      {"ClearedAndEmptyRowsAreSkipped",
       kHeader + ",,,,\nвега,центр,частный,5,100\n,,,,\n,,,,,,,\n",
       {},
       0,
       "",
       vega},
      {"NumbersAsSpreadsheetsShowThem",
       kHeader + "x,y,z,7%,150 000\nx,y,z,\"7,00\",\"150000.0\"\n",
       {},
       0,
       "",
       Record("x", "y", "z", 7, 150000) + Record("x", "y", "z", 7, 150000)},
      {"DollarCapitalIsNotHexadecimal",
       kHeader + "x,y,z,1,$150000\n",
       {},
       1,
       "in.csv:2: Капитал: «$150000» не целое число: в CSV числа только десятичные\n" + kNotWritten,
       kOld},
      {"ThousandsOrFraction",
       kHeader + "x,y,z,1,\"150,000\"\n",
       {},
       1,
       "in.csv:2: Капитал: «150,000» неоднозначно: тысячи это или дробная часть? Запишите число "
       "без запятой\n" +
           kNotWritten,
       kOld},
      {"Workbook",
       std::string("PK\x03\x04\x14\x00", 6),
       {},
       1,
       "in.csv:1: это книга .xlsx или .ods (архив ZIP), а не CSV: откройте её в программе "
       "электронных таблиц и "
       "сохраните как CSV\n" +
           kNotWritten,
       kOld},
      {"UnknownColumn",
       "Название,Адрес,Статус,Проценты,Капитал,Город\nx,y,z,1,2,w\n",
       {},
       1,
       "in.csv:1: в заголовке (разделитель — запятая) лишний столбец «Город»; нужны столбцы "
       "Название, Адрес, "
       "Статус, Проценты, Капитал в любом порядке\n" +
           kNotWritten,
       kOld},
      {"AtMostTwentyProblems", manyBad, {}, 1, manyBadErr, kOld},

      {"OneBank",
       kHeader + "вега,центр,частный,5,100\n",
       {},
       0,
       "",
       Record("вега", "центр", "частный", 5, 100)},
      // What spreadsheets write: a byte-order mark, CR LF, quoted fields,
      // doubled quotes, no line end after the last row.
      {"SpreadsheetExport",
       "\xEF\xBB\xBF\"Название\",Адрес,Статус,Проценты,Капитал\r\n"
       "\"вега, плюс\",\"ул. \"\"Садовая\"\"\",частный,5,100\r\n"
       "звезда,центр,,7,1500",
       {},
       0,
       "",
       Record("вега, плюс", "ул. \"Садовая\"", "частный", 5, 100) +
           Record("звезда", "центр", "", 7, 1500)},
      {"LineBreaksAndBlanksInsideTexts",
       kHeader + "\"a\r\nb\",\" c \",\"d\ne\",1,2\n",
       {},
       0,
       "",
       Record("a\r\nb", " c ", "d\ne", 1, 2)},
      {"EmptyAndBlankNumbers",
       kHeader + "x,y,z,,\nx,y,z,  31 ,-2147483648\n",
       {},
       0,
       "",
       Record("x", "y", "z", 0, 0) + Record("x", "y", "z", 31, INT32_MIN)},
      {"FullRooms",
       kHeader + "абвгдеёжзийклмнопрст,№1234567890123456789,12345678901234567,0,0\n",
       {},
       0,
       "",
       Record("абвгдеёжзийклмнопрст", "№1234567890123456789", "12345678901234567", 0, 0)},
      {"BlankLinesAreSkipped",
       kHeader + "\nx,y,z,1,2\n\r\n\n",
       {},
       0,
       "",
       Record("x", "y", "z", 1, 2)},
      {"HeaderOnlyGivesAnEmptyFile", kHeader, {}, 0, "", ""},

      {"TooLong",
       kHeader + "Межрегиональный банк №1,центр,частный,5,100\n",
       {},
       1,
       "in.csv:2: Название: 23 байта, а в файле место для 20: сократите текст или обрежьте его "
       "ключом --cut\n" +
           kNotWritten,
       kOld},
      {"TooLongIsCutOnRequest",
       kHeader + "Межрегиональный банк №1,центр,частный,5,100\n",
       {"--cut"},
       0,
       "in.csv:2: Название: 23 байта, а в файле место для 20; текст обрезан\n",
       Record("Межрегиональный банк", "центр", "частный", 5, 100)},
      {"CutDoesNotCoverOtherProblems",
       kHeader + "x,y,статус с галочкой ✓,5,abc\n",
       {"--cut"},
       1,
       "in.csv:2: Капитал: «abc» не целое число\n"
       "in.csv:2: Статус: знака «✓» (U+2713) нет в кодировке Windows-1251\n"
       "bankfile: 2 ошибки; «out.txt» не записан\n",
       kOld},
      // Bytes that are no UTF-8 make the file Windows-1251: 0xFF is «я».
      {"NotUtf8IsWindows1251",
       csv_bytes::Cp1251(kHeader) + "x,ab\xFF,z,1,2\n",
       {},
       0,
       "",
       Record("x", "abя", "z", 1, 2)},
      {"StrayByteInUtf8",
       kHeader + "x,y,z,1,2\nx,ab\xFF,z,1,2\n",
       {},
       1,
       "in.csv:1: заголовок в UTF-8, но в строке 3 байт 0xFF не UTF-8, и файл прочитан как "
       "Windows-1251: исправьте "
       "эту строку или сохраните весь файл в одной кодировке\n" +
           kNotWritten,
       kOld},
      {"PercentSignOnlyForPercent",
       kHeader + "x,y,z,15%,1%\n",
       {},
       1,
       "in.csv:2: Капитал: «1%» не целое число\n" + kNotWritten,
       kOld},
      {"NumberTooLarge",
       kHeader + "x,y,z,1,3000000000\n",
       {},
       1,
       "in.csv:2: Капитал: «3000000000» вне диапазона от -2147483648 до 2147483647\n" + kNotWritten,
       kOld},
      {"TooFewFields",
       kHeader + "x,y,z,1\n",
       {},
       1,
       "in.csv:2: 4 поля, а нужно 5\n" + kNotWritten,
       kOld},
      {"TooManyFields",
       kHeader + "x,y,z,1,2,3\n",
       {},
       1,
       "in.csv:2: 6 полей, а нужно 5\n" + kNotWritten,
       kOld},
      {"WrongHeader",
       "Name,Address,Status,Percent,Capital\nx,y,z,1,2\n",
       {},
       1,
       "in.csv:1: первая строка «Name,Address,Status,Percent,Capital» не заголовок: нужны столбцы "
       "Название, Адрес, "
       "Статус, Проценты, Капитал в любом порядке, через запятую, точку с запятой или табуляцию\n" +
           kNotWritten,
       kOld},
      {"Empty",
       "",
       {},
       1,
       "in.csv:1: нет строки заголовка: нужны столбцы Название, Адрес, Статус, Проценты, Капитал в "
       "любом порядке\n" +
           kNotWritten,
       kOld},
      {"StrayQuote",
       kHeader + "x,y\"z,w,1,2\n",
       {},
       1,
       "in.csv:2: кавычка не на своём месте: поле с кавычками берут в кавычки целиком, а кавычку "
       "внутри "
       "удваивают\n" +
           kNotWritten,
       kOld},
      {"QuoteNeverClosed",
       kHeader + "x,y,z,1,2\n\"x,y,z,1,2\n",
       {},
       1,
       "in.csv:3: кавычка открыта и не закрыта до конца файла\n" + kNotWritten,
       kOld},
      // A row is numbered by the line it begins on, past texts of several
      // lines.
      {"LinesCountedPastMultilineTexts",
       kHeader + "\"a\nb\nc\",y,z,1,2\r\nx,\"d\r\ne\",z,1,2\r\nx,y,z,1,двадцать\r\n",
       {},
       1,
       "in.csv:7: Капитал: «двадцать» не целое число\n" + kNotWritten,
       kOld},
      {"EveryProblemOnALineOfItsOwn",
       kHeader + "x,y,z,1\nx,y,z,a,b\nx,y,z,1,2\n",
       {},
       1,
       "in.csv:2: 4 поля, а нужно 5\n"
       "in.csv:3: Проценты: «a» не целое число\n"
       "in.csv:3: Капитал: «b» не целое число\n"
       "bankfile: 3 ошибки; «out.txt» не записан\n",
       kOld},
  };
}

// Holds no state; each run makes its own folder, so the cases don't depend on one another or on
// their order.
class FromCsv : public testing::TestWithParam<CsvCase> {};

// Runs the tool once per case and checks status, messages and files together, so that a right
// message with a wrong file fails as well.
TEST_P(FromCsv, PrintsExactlyAndWritesAllOrNothing) {
  const CsvCase& c = GetParam();
  TempFolder dir;
  dir.Write("in.csv", c.Csv);
  // The output exists beforehand, so success has to replace a file and failure has to keep one.
  dir.Write("out.txt", kOld);
  std::vector<std::string> args{"from-csv", "in.csv", "-o", "out.txt"};
  args.insert(args.end(), c.Extra.begin(), c.Extra.end());
  // The tool is given bare names to be looked up in the folder, which is why the expected messages
  // say "in.csv" and not a path that changes from run to run.
  const ToolResult r = RunTool(dir.Path(), args);
  EXPECT_EQ(r.Status, c.Status);
  EXPECT_EQ(r.Err, c.Err);
  // This command has nothing to say on standard output: warnings and errors both go to standard
  // error.
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(dir.Read("out.txt"), c.Records);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"in.csv", "out.txt"}))
      << "no temporary file is left";
}

// The label becomes part of the test's name, so GoogleTest needs it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FromCsv, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<CsvCase>& info) {
                           return info.param.Label;
                         });

// A write that fails half-way (the file-size limit stands in for a full
// disk) leaves the old file exactly as it was, and no temporary file.
TEST(FromCsvAtomicity, FailedWriteKeepsTheOldFile) {
  TempFolder dir;
  std::string csv = kHeader;
  // 200 records of 68 bytes are 13,600 bytes. The limit of 8 blocks below is 4096 or 8192 bytes,
  // depending on whether the shell counts in 512 or 1024, so the output passes it either way.
  for (int i = 0; i < 200; ++i) csv += "вега,центр,частный,5," + std::to_string(i) + "\n";
  dir.Write("in.csv", csv);
  dir.Write("out.txt", kOld);
  // Going over the limit normally kills the process with SIGXFSZ. An ignored signal stays ignored
  // across exec, so the tool gets EFBIG from its write instead and can report it, which is the
  // text expected below.
  const ToolResult r = RunShell(
      dir.Path(), "trap '' XFSZ; ulimit -f 8; exec \"$BANKFILE\" from-csv in.csv -o out.txt");
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "bankfile: не удалось записать «out.txt»: файл слишком велик\n");
  EXPECT_EQ(dir.Read("out.txt"), kOld);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"in.csv", "out.txt"}));
}

// Records go to the temporary file while the CSV is read; a problem found
// after megabytes of them still leaves the old file as it was.
TEST(FromCsvAtomicity, LateProblemDropsEverythingWrittenSoFar) {
  TempFolder dir;
  std::string csv = kHeader;
  for (int i = 0; i < 30000; ++i) csv += "вега,центр,частный,5," + std::to_string(i) + "\n";
  csv += "x,y,z,1\n";
  dir.Write("in.csv", csv);
  dir.Write("out.txt", kOld);
  const ToolResult r = RunTool(dir.Path(), {"from-csv", "in.csv", "-o", "out.txt"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "in.csv:30002: 4 поля, а нужно 5\n" + kNotWritten);
  EXPECT_EQ(dir.Read("out.txt"), kOld);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"in.csv", "out.txt"}));
}

// Both runs fail with the same system error; the message must still say whether it was the writing
// or the reading that failed, and name the right file.
TEST(FromCsvAtomicity, MissingFolderOrInput) {
  TempFolder dir;
  // A header alone is a valid CSV, so the first run can fail only because of the output folder.
  dir.Write("in.csv", kHeader);
  ToolResult r = RunTool(dir.Path(), {"from-csv", "in.csv", "-o", "no/such/out.txt"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "bankfile: не удалось записать «no/such/out.txt»: нет такого файла или папки\n");
  r = RunTool(dir.Path(), {"from-csv", "missing.csv", "-o", "out.txt"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "bankfile: не удалось прочитать «missing.csv»: нет такого файла или папки\n");
  // Neither run may leave anything behind: no out.txt, no temporary file and no folder made along
  // the way.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"in.csv"}));
}

}  // namespace
