// bankfile to-csv and check run as processes, round trips through CSV, and
// the command line itself.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "BankFileWriter.h"
#include "BankRecord.h"
#include "TempFolder.h"
#include "ToolRunner.h"

namespace {

const std::string kHeader = "Название,Адрес,Статус,Проценты,Капитал\r\n";

// Commas, quotes, CR, LF and outer spaces bring quotes round a text, and inner quotes are doubled.
// A NUL byte passes through unquoted, and the numbers reach both ends of the 32-bit range.
TEST(ToCsv, TextsAreQuotedOnlyWhereTheyMustAndNeverLost) {
  TempFolder dir;
  // The text with a NUL is given its length, 3; built from the literal alone it would end after
  // "e".
  WriteBankFile(dir.File("Banks.txt"), {{"вега, плюс", "ул. \"Садовая\"", "частный", 5, -150},
                                        {"a\rb", "c\nd", std::string("e\0f", 3), 0, INT32_MIN},
                                        {"", " край ", "", INT32_MAX, 0}});
  const ToolResult r = RunTool(dir.Path(), {"to-csv", "Banks.txt"});
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Err, "");
  EXPECT_EQ(r.Out, kHeader + "\"вега, плюс\",\"ул. \"\"Садовая\"\"\",частный,5,-150\r\n" +
                       "\"a\rb\",\"c\nd\"," + std::string("e\0f", 3) + ",0,-2147483648\r\n" +
                       ",\" край \",,2147483647,0\r\n");
}

// A spreadsheet's import dialog splits at commas, semicolons and tabs
// alike, honouring quotes: every text, whatever it holds, stays in its cell,
// and the CSV converts back to the same file.
std::vector<std::string> SpreadsheetSplit(const std::string& line) {
  // Starts with one cell, so that back() is valid from the first character and an empty line gives
  // one empty cell.
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Two quotes inside a quoted cell stand for one, and the second is skipped: "a""b" in quotes
    // reads as a"b. This has to be tested before the closing quote, which looks the same at first.
    if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
      cells.back() += '"';
      ++i;
    } else if (c == '"' && (quoted || cells.back().empty())) {
      // A quote opens a cell only at its start. Later in an unquoted cell it is an ordinary
      // character and goes to the last branch.
      quoted = !quoted;
    } else if (!quoted && (c == ',' || c == ';' || c == '\t')) {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

TEST(ToCsv, EveryTextStaysInItsCellWhateverTheSeparator) {
  TempFolder dir;
  // Between them the banks put semicolons, tabs and a comma at the start, middle and end of texts,
  // along with a quote and outer spaces.
  const std::vector<BankRecord> banks = {{"вега; плюс", "ул.\tСадовая", "частный", 5, 100},
                                         {" край", "центр ", "a,b;c\td\"e", 1, 2},
                                         {"x;", ";y", "\tz", 3, 4}};
  WriteBankFile(dir.File("Banks.txt"), banks);
  const ToolResult r = RunTool(dir.Path(), {"to-csv", "Banks.txt", "-o", "Banks.csv"});
  ASSERT_EQ(r.Status, 0);
  const std::string csv = dir.Read("Banks.csv");
  std::vector<std::vector<std::string>> rows;
  // Rows can be cut at CR LF before the quotes are looked at, because none of these texts holds
  // that pair. The loop also relies on the last row ending in it.
  for (std::size_t at = 0; at < csv.size();) {
    const std::size_t end = csv.find("\r\n", at);
    rows.push_back(SpreadsheetSplit(csv.substr(at, end - at)));
    at = end + 2;
  }
  // One row more than the banks, for the header. A wrong count stops the test here, since the loop
  // below indexes the rows by bank.
  ASSERT_EQ(rows.size(), banks.size() + 1);
  for (std::size_t i = 0; i < banks.size(); ++i) {
    EXPECT_EQ(rows[i + 1], (std::vector<std::string>{
                               banks[i].Name, banks[i].Address, banks[i].Status,
                               std::to_string(banks[i].Percent), std::to_string(banks[i].Capital)}))
        << csv;
  }
  EXPECT_EQ(RunTool(dir.Path(), {"from-csv", "Banks.csv", "-o", "Back.txt"}).Status, 0);
  EXPECT_TRUE(dir.Read("Back.txt") == dir.Read("Banks.txt"));
}

// Decoded as loading decodes: a length above the room is cut at the room,
// and the bytes after the last whole record are left out with a warning.
TEST(ToCsv, TakesWhatLoadingTakesAndWarnsOfTheTail) {
  TempFolder dir;
  // The length byte says 200 and the area is given 26 letters, while the room is 20, so the CSV
  // must end the name at T. Both are set directly because the name's own text would not give such
  // a length.
  BankRecord damaged("", "", "", 1, 2);
  damaged.NameArea = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  damaged.NameLength = 200;
  // The last argument is put after the records as it is: ten bytes, too few for another record.
  WriteBankFile(dir.File("Banks.txt"), {damaged}, std::string(10, 'x'));
  const ToolResult r = RunTool(dir.Path(), {"to-csv", "Banks.txt", "-o", "out.csv"});
  EXPECT_EQ(r.Status, 0);
  // With -o the CSV goes to the file, and nothing of it may appear on standard output.
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(
      r.Err,
      "bankfile: Banks.txt: 10 байт после последней целой записи пропущены, как их пропускает "
      "загрузка\n");
  EXPECT_EQ(dir.Read("out.csv"), kHeader + "ABCDEFGHIJKLMNOPQRST,,,1,2\r\n");
}

TEST(ToCsv, UnreadableFile) {
  TempFolder dir;
  ToolResult r = RunTool(dir.Path(), {"to-csv", "missing.txt"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "bankfile: не удалось прочитать «missing.txt»: нет такого файла или папки\n");
  // A folder exists and so is not "missing"; it must get its own reason, and the status is 1 all
  // the same.
  r = RunTool(dir.Path(), {"to-csv", "."});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "bankfile: не удалось прочитать «.»: это папка, а не файл\n");
}

// Output names as long as a folder takes (254 bytes here), both ways, over
// an older file too: the temporary file beside them must fit as well.
TEST(RoundTrip, LongestOutputNamesAreWritten) {
  TempFolder dir;
  std::string stem;
  // 125 letters of two bytes each and a four-byte extension make the 254 bytes.
  for (int i = 0; i < 125; ++i) stem += "Б";
  const std::string csv = stem + ".csv", banks = stem + ".txt";
  WriteBankFile(dir.File("Banks.txt"), {{"вега", "центр", "частный", 5, 100}});
  // Only the bank file's name is taken beforehand, so the first run creates its output and the
  // second replaces one.
  dir.Write(banks, "old");
  ToolResult r = RunTool(dir.Path(), {"to-csv", "Banks.txt", "-o", csv});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(dir.Read(csv), kHeader + "вега,центр,частный,5,100\r\n");
  r = RunTool(dir.Path(), {"from-csv", csv, "-o", banks});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(dir.Read(banks), dir.Read("Banks.txt"));
  // The exact list also shows that no temporary file stayed beside the outputs.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"Banks.txt", csv, banks}));
}

// to-csv then from-csv gives back every byte of a file whose unused bytes
// are zero, whatever bytes its texts hold.
TEST(RoundTrip, GeneratedFilesComeBackByteForByte) {
  TempFolder dir;
  // The fixed seed gives the same records on each run with a given standard library, so a failure
  // can be repeated.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<BankRecord> records;
  for (int i = 0; i < 500; ++i) {
    BankRecord r;
    // This array and the two after it run in parallel, name, address, status, so that one loop
    // fills all three texts; their order must stay the same.
    std::string* texts[] = {&r.NameArea, &r.AddressArea, &r.StatusArea};
    std::optional<std::uint8_t>* lengths[] = {&r.NameLength, &r.AddressLength, &r.StatusLength};
    const std::size_t rooms[] = {kNameRoom, kAddressRoom, kStatusRoom};
    for (int f = 0; f < 3; ++f) {
      // The room itself is a possible length, hence the + 1: for a room of 20 the remainder is 0
      // to 20. Empty and full texts both come up, but never one that is too long, which could not
      // come back unchanged.
      const std::size_t length = static_cast<std::size_t>(byte(random)) % (rooms[f] + 1);
      // Any byte value may be drawn, quotes, separators, line breaks and NUL among them.
      for (std::size_t k = 0; k < length; ++k) *texts[f] += static_cast<char>(byte(random));
      *lengths[f] = static_cast<std::uint8_t>(length);
    }
    // The generator gives 32 unsigned bits, and the cast spreads them over the whole signed range:
    // 4294967295 becomes -1.
    r.Percent = static_cast<std::int32_t>(random());
    r.Capital = static_cast<std::int32_t>(random());
    records.push_back(r);
  }
  const std::string original = BankFileBytes(records);
  dir.Write("Banks.txt", original);
  ASSERT_EQ(RunTool(dir.Path(), {"to-csv", "Banks.txt", "-o", "Banks.csv"}).Status, 0);
  const ToolResult back = RunTool(dir.Path(), {"from-csv", "Banks.csv", "-o", "Back.txt"});
  EXPECT_EQ(back.Status, 0);
  // No text was longer than its room, so even a warning would be wrong here.
  EXPECT_EQ(back.Err, "");
  EXPECT_TRUE(dir.Read("Back.txt") == original);
}

// The shipped CSV is the tool's own rendering of the sample, and converts
// back to the sample's bytes.
TEST(RoundTrip, ShippedSampleCsvMatchesTheSample) {
  TempFolder dir;
  // The macro is a string literal, which the compiler joins with the file name after it.
  const ToolResult csv = RunTool(dir.Path(), {"to-csv", LEDGER_EXAMPLES_DIR "/Banks.txt"});
  EXPECT_EQ(csv.Status, 0);
  dir.Write("sample.csv", "");
  // Opened in binary, so that the CR LF row ends are compared as they are stored.
  std::ifstream shipped(LEDGER_EXAMPLES_DIR "/Banks.csv", std::ios::binary);
  std::ostringstream shippedBytes;
  shippedBytes << shipped.rdbuf();
  EXPECT_EQ(csv.Out, shippedBytes.str());
  // Reads the shipped CSV and not the output of the run above, so the file itself is shown to
  // convert back.
  const ToolResult back =
      RunTool(dir.Path(), {"from-csv", LEDGER_EXAMPLES_DIR "/Banks.csv", "-o", "Banks.txt"});
  EXPECT_EQ(back.Status, 0);
  std::ifstream sample(LEDGER_EXAMPLES_DIR "/Banks.txt", std::ios::binary);
  std::ostringstream sampleBytes;
  sampleBytes << sample.rdbuf();
  EXPECT_TRUE(dir.Read("Banks.txt") == sampleBytes.str());
}

// One bank file and what check says of it. Tail is raw bytes put after the last record. Status is
// 0 when there are no remarks and 1 when there are some.
struct CheckCase {
  const char* Label;
  std::vector<BankRecord> Records;
  std::string Tail;
  int Status;
  std::string Out;
  // ctest lists the case by its label, the same every run.
  friend void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.Label; }
};

std::vector<CheckCase> CheckCases() {
  // The area is full with 20 letters and the length claims 25, so the report must give both
  // numbers.
  BankRecord longName("", "центр", "частный", 1, 2);
  longName.NameArea = std::string(20, 'n');
  longName.NameLength = 25;
  BankRecord longStatus("вега", "центр", "", 1, 2);
  // 17 letters fill the status's room exactly, and 255 is the largest value the length byte can
  // hold.
  longStatus.StatusArea = "abcdefghijklmnopq";
  longStatus.StatusLength = 255;
  // The counts 0, 1 and 2 also go through the three Russian plural forms. In the last case CR and
  // LF in one name give a line each, and the status has an explicit length of 2 to keep its final
  // NUL.
  return {
      {"Clean",
       {{"вега", "центр", "частный", 5, 100}, {"звезда", "", "", 0, 0}},
       "",
       0,
       "Banks.txt: 2 записи\nBanks.txt: замечаний нет\n"},
      {"Empty", {}, "", 0, "Banks.txt: 0 записей\nBanks.txt: замечаний нет\n"},
      {"Tail",
       {{"вега", "центр", "частный", 5, 100}},
       std::string(3, '\0'),
       1,
       "Banks.txt: 1 запись\nBanks.txt: 3 байта после последней целой записи: при загрузке они "
       "пропускаются\n"},
      {"LengthsAboveRoom",
       {longName, longStatus},
       "",
       1,
       "Banks.txt: 2 записи\n"
       "Banks.txt: запись 1: Название: длина 25 больше места в записи (20): читаются только 20 "
       "байт\n"
       "Banks.txt: запись 2: Статус: длина 255 больше места в записи (17): читаются только 17 "
       "байт\n"},
      {"BreaksAndNul",
       {{"a\r\nb", "c", std::string("d\0", 2), 1, 2}},
       "",
       1,
       "Banks.txt: 1 запись\n"
       "Banks.txt: запись 1: Название: возврат каретки (CR) в тексте: в таблице текст дальше уйдёт "
       "в следующую "
       "ячейку\n"
       "Banks.txt: запись 1: Название: перевод строки (LF) в тексте: в таблице текст дальше уйдёт "
       "в следующую "
       "ячейку\n"
       "Banks.txt: запись 1: Статус: нулевой байт (NUL) в тексте: в таблице строка на нём "
       "обрывается\n"},
  };
}

class Check : public testing::TestWithParam<CheckCase> {};

TEST_P(Check, ReportsWhatLoadingPassesOver) {
  const CheckCase& c = GetParam();
  TempFolder dir;
  WriteBankFile(dir.File("Banks.txt"), c.Records, c.Tail);
  const ToolResult r = RunTool(dir.Path(), {"check", "Banks.txt"});
  EXPECT_EQ(r.Status, c.Status);
  EXPECT_EQ(r.Out, c.Out);
  // The remarks are the command's result and go to standard output; standard error stays empty
  // even with status 1.
  EXPECT_EQ(r.Err, "");
}

// The labels become parts of the test names, where GoogleTest takes only letters, digits and
// underscores, so a label must not hold spaces and must not repeat.
INSTANTIATE_TEST_SUITE_P(Cases, Check, testing::ValuesIn(CheckCases()),
                         [](const testing::TestParamInfo<CheckCase>& info) {
                           return info.param.Label;
                         });

TEST(CheckFile, UnreadableGivesTwo) {
  TempFolder dir;
  const ToolResult r = RunTool(dir.Path(), {"check", "missing.txt"});
  // 2 and not 1 as in the conversions, since check already uses 1 for a file with remarks.
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(r.Err, "bankfile: не удалось прочитать «missing.txt»: нет такого файла или папки\n");
}

// Args leaves out the program's name, and Err is the whole of standard error, newline included.
struct UsageCase {
  std::vector<std::string> Args;
  std::string Err;
};

TEST(CommandLine, UsageErrorsAreOneLineWithStatusTwo) {
  // The hint names the command once it was recognised and the bare tool otherwise, as for "merge".
  // An unknown option such as --bad counts as a leftover argument, so it gets the same message as
  // a surplus "b".
  const UsageCase cases[] = {
      {{},
       "bankfile: не указана команда: to-csv, from-csv, check или convert (справка: bankfile "
       "--help)\n"},
      {{"merge"},
       "bankfile: нет команды «merge»: есть to-csv, from-csv, check и convert (справка: bankfile "
       "--help)\n"},
      {{"from-csv", "in.csv"},
       "bankfile: не указан --output (справка: bankfile from-csv --help)\n"},
      {{"to-csv"}, "bankfile: не указан BANKFILE (справка: bankfile to-csv --help)\n"},
      {{"to-csv", "a", "b"},
       "bankfile: лишнее в командной строке: b (справка: bankfile to-csv --help)\n"},
      {{"to-csv", "a", "-o"},
       "bankfile: не указано значение --output (справка: bankfile to-csv --help)\n"},
      {{"check", "Banks.txt", "--bad"},
       "bankfile: лишнее в командной строке: --bad (справка: bankfile check --help)\n"},
  };
  TempFolder dir;
  for (const UsageCase& c : cases) {
    const ToolResult r = RunTool(dir.Path(), c.Args);
    // The expected message is printed on failure to tell which case it was.
    EXPECT_EQ(r.Status, 2) << c.Err;
    EXPECT_EQ(r.Err, c.Err);
    EXPECT_EQ(r.Out, "");
  }
}

TEST(CommandLine, HelpAndVersion) {
  TempFolder dir;
  ToolResult r = RunTool(dir.Path(), {"--help"});
  EXPECT_EQ(r.Status, 0);
  for (const char* part :
       {"Запуск:", "to-csv", "from-csv", "check", "convert", "показать справку и выйти"})
    EXPECT_NE(r.Out.find(part), std::string::npos) << part << "\n" << r.Out;
  for (const char* command : {"to-csv", "from-csv", "check", "convert"}) {
    r = RunTool(dir.Path(), {command, "--help"});
    EXPECT_EQ(r.Status, 0);
    EXPECT_NE(r.Out.find("Код выхода"), std::string::npos) << r.Out;
    // The English heading would mean that some option, such as a command's help flag, missed the
    // Russian group.
    EXPECT_EQ(r.Out.find("Options"), std::string::npos) << r.Out;
  }
  // The CSV's encodings are not the bank file's.
  r = RunTool(dir.Path(), {"from-csv", "--help"});
  // One of these parts contains a line break, so rewrapping the footer of from-csv means changing
  // the text here too.
  for (const char* part :
       {"запятая, точка с запятой или табуляция", "UTF-16", "читается как\nWindows-1251",
        "Файл банков хранит тексты в Windows-1251"})
    EXPECT_NE(r.Out.find(part), std::string::npos) << part << "\n" << r.Out;
  r = RunTool(dir.Path(), {"--version"});
  EXPECT_EQ(r.Status, 0);
  // Compared whole, so a new version number in RunBankfile has to be entered here as well.
  EXPECT_EQ(r.Out, "bankfile 1.0\n");
}

}  // namespace
