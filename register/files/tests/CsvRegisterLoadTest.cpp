// LoadFromCsvFile: CSV files in the forms spreadsheets save, built as bytes,
// loaded into the register all or nothing, and the box text of a refusal.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CsvBytes.h"
#include "CsvFile.h"
#include "CsvRegisterLoad.h"
#include "MessageRecorder.h"
#include "Progress.h"
#include "Storage.h"

namespace {

namespace fs = std::filesystem;
using namespace csv_bytes;

const std::string kHeader = "Название,Адрес,Статус,Проценты,Капитал\r\n";

// A register holding one bank, to see that a refused load leaves it.
BanksStorage Before() {
  BanksStorage storage(0);
  storage.Add("прежний", "банк", "остаётся", 1, 2);
  return storage;
}

// Flattens an issue to one string, so a single comparison covers line, field and reason. An issue
// that concerns no single column has an empty field and leaves two spaces between the bars, as in
// "2 |  | 4 поля, а нужно 5".
std::string Problem(const CsvIssue& issue) {
  return std::to_string(issue.Line) + " | " + issue.Field + " | " + issue.What;
}

// An accepted file and the whole register expected after loading it, one string per bank with its
// five values joined by \r. Label also becomes the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct Flavour {
  const char* Label;
  std::string Bytes;
  std::vector<std::string> Rows;
  // GoogleTest finds this by argument-dependent lookup and prints the label of a failing case
  // instead of a dump of the struct's bytes.
  friend void PrintTo(const Flavour& f, std::ostream* out) { *out << f.Label; }
};

// The files write these words in lower case; the capitals come from the text the register gives
// for a row, which is what Rows() collects.
const std::string kVega = "Вега\rЦентр\rЧастный\r5\r100";

// In the case with cleared rows, eight lines follow the header and only two make banks. One of the
// skipped lines has seven empty fields, so a line without any values is not held to the column
// count. Extra fields at the end of a filled row pass only when empty: compare "5,100,,," here
// with the six filled fields refused in Refusals().
std::vector<Flavour> Flavours() {
  // The same header and bank as the comma files, kept in variables because several cases wrap them
  // in different encodings. Utf16Le and Utf16Be add the byte-order mark themselves.
  const std::string semicolon =
      "Название;Адрес;Статус;Проценты;Капитал\r\nвега;центр;частный;5;100\r\n";
  const std::string tab =
      "Название\tАдрес\tСтатус\tПроценты\tКапитал\r\nвега\tцентр\tчастный\t5\t100\r\n";
  return {
      {"CommaUtf8", kHeader + "вега,центр,частный,5,100\r\n", {kVega}},
      {"CommaUtf8Bom", kUtf8Bom + kHeader + "вега,центр,частный,5,100", {kVega}},
      {"SemicolonUtf8Bom", kUtf8Bom + semicolon, {kVega}},
      {"TabUtf16Le", Utf16Le(tab), {kVega}},
      {"TabUtf16Be", Utf16Be(tab), {kVega}},
      {"SemicolonUtf16LeBom", Utf16Le(semicolon), {kVega}},
      // Excel on Russian Windows: semicolons, Windows-1251, numbers as shown.
      {"ExcelRussianWindows",
       Cp1251("Название;Адрес;Статус;Проценты;Капитал\r\nвега;ул. Мира, 1;частный;7%;150\xC2\xA0"
              "000,00 р.\r\n"),
       {"Вега\rУл. Мира, 1\rЧастный\r7\r150000"}},
      {"CommaCp1251", Cp1251(kHeader + "вега,центр,частный,5,100\r\n"), {kVega}},
      {"HeaderInAnyOrderAndCase",
       " капитал ,НАЗВАНИЕ,адрес,Статус, Проценты,,\r\n100,вега,центр,частный,5,,\r\n",
       {kVega}},
      {"TrailingEmptyColumnsInRowsOnly", kHeader + "вега,центр,частный,5,100,,,\r\n", {kVega}},
      {"ClearedAndEmptyRowsAreSkipped",
       kHeader +
           ",,,,\r\nвега,центр,частный,5,100\r\n,,,,\r\n\r\n,,,,,,\r\nзвезда,,,7,1\r\n,,,,\r\n,,,,",
       {kVega, "звезда\r\r\r7\r1"}},
      // The register has no rooms: nothing is cut.
      {"LongTextsAreKept",
       kHeader + "межрегиональный коммерческий банк,центр,частный,5,100\r\n",
       {"Межрегиональный коммерческий банк\rЦентр\rЧастный\r5\r100"}},
      {"QuotedSeparatorsAndBlanks",
       kHeader + "\"a;b\",\"c\td\",\" e \",1,2\r\n",
       {"A;b\rC\td\r e \r1\r2"}},
      {"QuotedEmptyAndDoubledQuotes",
       kHeader + "\"\",\"a\"\"b\",\"\"\"\",1,2\r\n",
       {"\ra\"b\r\"\r1\r2"}},
      // A quoted text over several lines, a blank one among them.
      {"QuotedTextOverLines",
       kHeader + "\"a\r\n\r\nb\",y,z,1,2\r\nx,\"y\",z,3,4\r\n",
       {"A\r\n\r\nb\rY\rZ\r1\r2", "X\rY\rZ\r3\r4"}},
      {"HeaderOnly", kHeader, {}},
  };
}

class LoadFlavour : public testing::TestWithParam<Flavour> {};

TEST_P(LoadFlavour, GivesTheBanks) {
  const Flavour& f = GetParam();
  const CsvFile file(f.Bytes);
  // Starting with a bank already present shows that a load replaces the register rather than
  // adding to it: the comparison of rows below would fail if "прежний" stayed. For HeaderOnly the
  // register must end up empty.
  BanksStorage storage = Before();
  const CsvLoadResult result = LoadFromCsvFile(storage, file.Path());
  // The streamed text is evaluated only when the assertion fails. It checks for an empty list
  // first, because front() on an empty vector is undefined.
  ASSERT_EQ(result.ProblemCount, 0)
      << (result.Problems.empty() ? "" : Problem(result.Problems.front()));
  EXPECT_TRUE(result.Opened);
  EXPECT_EQ(result.Banks, static_cast<std::int64_t>(f.Rows.size()));
  EXPECT_EQ(Rows(storage), f.Rows);
}

INSTANTIATE_TEST_SUITE_P(Flavours, LoadFlavour, testing::ValuesIn(Flavours()),
                         [](const testing::TestParamInfo<Flavour>& info) {
                           return info.param.Label;
                         });

// Numbers as spreadsheets show them: what is clear is taken, the rest is
// refused saying why. The capital column unless the case says percent.
struct NumberCase {
  // Put into the row unquoted, so it must not contain a semicolon, a quote or a line break.
  std::string Text;
  bool Percent;
  // Compared only for accepted texts; the 0 in the refused cases is a filler.
  std::int32_t Value;
  std::string Problem;  // empty: accepted
};

TEST(LoadNumbers, SpreadsheetFormsTakenAndDoubtfulOnesRefused) {
  // Spaces must split the digits into threes: "150 000" passes, "1500 000" and "15 00" do not. A
  // lone comma or point before exactly three digits is refused as ambiguous if they could be
  // thousands, while "150000,00" is a zero fraction and passes. A percent sign is accepted only in
  // the percent column and a rouble sign only in capital. Some literals are split after \xA0 or
  // \xAF because a hex escape would swallow the digits that follow.
  const NumberCase cases[] = {
      {"150000", false, 150000, ""},
      {"  150000 ", false, 150000, ""},
      {"", false, 0, ""},
      {"+7", false, 7, ""},
      {"150 000", false, 150000, ""},
      {"150\xC2\xA0"
       "000",
       false, 150000, ""},
      {"1\xE2\x80\xAF"
       "500\xE2\x80\xAF"
       "000",
       false, 1500000, ""},
      {"1'500'000", false, 1500000, ""},
      {"150000,00", false, 150000, ""},
      {"150000.0", false, 150000, ""},
      {"-150 000,00", false, -150000, ""},
      {"150 000,00 ₽", false, 150000, ""},
      {"150000₽", false, 150000, ""},
      {"150000 р.", false, 150000, ""},
      {"150 000 руб.", false, 150000, ""},
      {"-2147483648", false, INT32_MIN, ""},
      {"2 147 483 647", false, INT32_MAX, ""},
      {"7%", true, 7, ""},
      {"7,00 %", true, 7, ""},
      {"$150000", false, 0, "«$150000» не целое число: в CSV числа только десятичные"},
      {"0x1F", false, 0, "«0x1F» не целое число: в CSV числа только десятичные"},
      {"150,000", false, 0,
       "«150,000» неоднозначно: тысячи это или дробная часть? Запишите число без запятой"},
      {"150.000", false, 0,
       "«150.000» неоднозначно: тысячи это или дробная часть? Запишите число без точки"},
      {"7,5", true, 0, "«7,5» не целое число: дробная часть не нулевая"},
      {"150000.01", false, 0, "«150000.01» не целое число: дробная часть не нулевая"},
      // A digit after the first non-zero one: the fraction is still read to its end.
      {"150000,10", false, 0, "«150000,10» не целое число: дробная часть не нулевая"},
      {"7,25", true, 0, "«7,25» не целое число: дробная часть не нулевая"},
      {"2147483648", false, 0, "«2147483648» вне диапазона от -2147483648 до 2147483647"},
      {"-3 000 000 000", false, 0, "«-3 000 000 000» вне диапазона от -2147483648 до 2147483647"},
      {"99999999999999999999", false, 0,
       "«99999999999999999999» вне диапазона от -2147483648 до 2147483647"},
      {"7%", false, 0, "«7%» не целое число"},
      {"150 р.", true, 0, "«150 р.» не целое число"},
      {"1500 000", false, 0, "«1500 000» не целое число"},
      {"15 00", false, 0, "«15 00» не целое число"},
      {"150000,", false, 0, "«150000,» не целое число"},
      {"12a", false, 0, "«12a» не целое число"},
  };
  for (const NumberCase& c : cases) {
    // Semicolons keep a decimal comma inside its field: "7,5" gives "x;y;z;7,5;1", which with
    // commas would be six fields. The other number is a plain 1, so any problem comes from the
    // text under test.
    const std::string row = c.Percent ? "x;y;z;" + c.Text + ";1\r\n" : "x;y;z;1;" + c.Text + "\r\n";
    const CsvFile file("Название;Адрес;Статус;Проценты;Капитал\r\n" + row);
    // A new empty register for each case, so a count of 1 or 0 tells directly whether this row was
    // taken.
    BanksStorage storage(0);
    const CsvLoadResult result = LoadFromCsvFile(storage, file.Path());
    if (c.Problem.empty()) {
      ASSERT_EQ(result.ProblemCount, 0) << c.Text << ": " << Problem(result.Problems.front());
      ASSERT_EQ(storage.Count(), 1);
      EXPECT_EQ(c.Percent ? storage.Item(0).GetPercent() : storage.Item(0).GetCapital(), c.Value)
          << c.Text;
    } else {
      // Fatal on purpose: the next check calls front(), which needs at least one problem in the
      // list.
      ASSERT_EQ(result.ProblemCount, 1) << c.Text;
      EXPECT_EQ(Problem(result.Problems.front()),
                std::string("2 | ") + (c.Percent ? "Проценты" : "Капитал") + " | " + c.Problem);
      EXPECT_EQ(storage.Count(), 0);
    }
  }
}

// A currency format was read as hexadecimal once: 1,376,256 instead of a
// refusal.
TEST(LoadNumbers, DollarCapitalIsRefusedNotReadAsHexadecimal) {
  // Read as hexadecimal digits, 150000 is 1 * 1048576 + 5 * 65536 = 1376256, a plausible capital
  // that nobody would notice. The table above starts from an empty register; here a bank is
  // present, so the test also shows that it survives.
  const CsvFile file(kHeader + "вега,центр,частный,5,$150000\r\n");
  BanksStorage storage = Before();
  const CsvLoadResult result = LoadFromCsvFile(storage, file.Path());
  EXPECT_EQ(result.ProblemCount, 1);
  EXPECT_EQ(Rows(storage), Rows(Before()));
}

struct Refusal {
  const char* Label;
  std::string Bytes;
  std::string First;  // line | field | reason
  // All problems in the file, while First is only the earliest: FieldCounts has a short row and a
  // long one, so it expects 2.
  std::int64_t Count;
  friend void PrintTo(const Refusal& r, std::ostream* out) { *out << r.Label; }
};

// A bad header gives one problem however many faults it has, and the rows below it add none: in
// UnknownMissingAndTwice the row has five fields under six columns, yet the count is 1. The Xlsx
// bytes need the explicit length 8, since a string built from the bare literal would stop at the
// first zero byte. The substr(2) in Utf16WithoutBom cuts off the mark that Utf16Le has put in
// front.
std::vector<Refusal> Refusals() {
  return {
      {"Xlsx", std::string("PK\x03\x04\x14\x00\x06\x00", 8) + "[Content_Types].xml",
       "1 |  | это книга .xlsx или .ods (архив ZIP), а не CSV: откройте её в программе электронных "
       "таблиц и "
       "сохраните как CSV",
       1},
      {"Empty", "",
       "1 |  | нет строки заголовка: нужны столбцы Название, Адрес, Статус, Проценты, Капитал в "
       "любом порядке",
       1},
      {"UnknownMissingAndTwice", "Название,Адрес,Город,Адрес,,Капитал\r\nx,y,z,1,2\r\n",
       "1 |  | в заголовке (разделитель — запятая) лишний столбец «Город», столбец 5 без названия, "
       "дважды «Адрес», "
       "нет столбцов «Статус», «Проценты»; нужны столбцы Название, Адрес, Статус, Проценты, "
       "Капитал в любом порядке",
       1},
      {"OtherSeparator", "Название|Адрес|Статус|Проценты|Капитал\r\nx|y|z|1|2\r\n",
       "1 |  | в первой строке «Название|Адрес|Статус|Проценты|Капитал» столбцы разделены знаком "
       "«|», а "
       "разделитель должен быть запятой, точкой с запятой или табуляцией",
       1},
      {"OtherEncoding", std::string("\xEE\xC1\xDA\xD7\xC1\xCE\xC9\xC5,x\r\n"),  // KOI8-R
       "1 |  | первая строка «оБЪЧБОЙЕ,x» не заголовок: нужны столбцы Название, Адрес, Статус, "
       "Проценты, Капитал в "
       "любом порядке, через запятую, точку с запятой или табуляцию; файл не в UTF-8 и прочитан "
       "как Windows-1251: "
       "если он в другой кодировке, сохраните его в UTF-8",
       1},
      // Saved in a code page without Cyrillic: every letter became "?".
      {"LettersLost", "\"????????\";\"?????\"\r\n",
       "1 |  | первая строка «\"????????\";\"?????\"» не заголовок: вместо букв знаки «?», файл "
       "сохранён в "
       "кодировке без русских букв; сохраните его снова в UTF-8 или Windows-1251",
       1},
      {"Utf16WithoutBom", Utf16Le(kHeader).substr(2),
       "1 |  | похоже, файл в UTF-16 без метки порядка байтов (BOM): сохраните его в UTF-8", 1},
      {"CharacterOutsideTheCodePage", kHeader + "x,y,статус ✓,1,2\r\n",
       "2 | Статус | знака «✓» (U+2713) нет в кодировке Windows-1251", 1},
      {"FieldCounts", kHeader + "x,y,z,1\r\nx,y,z,1,2,3\r\n", "2 |  | 4 поля, а нужно 5", 2},
      {"TextAfterClosingQuote", kHeader + "x,y,z,1,2\r\n\"a\"b,y,z,1,2\r\n",
       "3 |  | кавычка не на своём месте: поле с кавычками берут в кавычки целиком, а кавычку "
       "внутри удваивают",
       1},
      {"StrayQuote", kHeader + "x,y\"z,w,1,2\r\n",
       "2 |  | кавычка не на своём месте: поле с кавычками берут в кавычки целиком, а кавычку "
       "внутри удваивают",
       1},
  };
}

class LoadRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(LoadRefusal, LeavesTheRegisterAndSaysWhy) {
  const Refusal& r = GetParam();
  const CsvFile file(r.Bytes);
  BanksStorage storage = Before();
  const CsvLoadResult result = LoadFromCsvFile(storage, file.Path());
  EXPECT_EQ(result.ProblemCount, r.Count);
  ASSERT_FALSE(result.Problems.empty());
  EXPECT_EQ(Problem(result.Problems.front()), r.First);
  // Banks counts what the load brought in, so it is 0 even though the register still holds its one
  // earlier bank.
  EXPECT_EQ(result.Banks, 0);
  EXPECT_EQ(Rows(storage), Rows(Before()));
}

INSTANTIATE_TEST_SUITE_P(Refusals, LoadRefusal, testing::ValuesIn(Refusals()),
                         [](const testing::TestParamInfo<Refusal>& info) {
                           return info.param.Label;
                         });

TEST(LoadMessage, NamesTheFirstProblemsAndCountsTheRest) {
  std::string csv = kHeader;
  for (int i = 0; i < 30; ++i) csv += "x,y,z,1,abc\r\n";
  const CsvFile file(csv);
  BanksStorage storage = Before();
  const CsvLoadResult result = LoadFromCsvFile(storage, file.Path());
  EXPECT_EQ(result.ProblemCount, 30);
  // The list stops growing at kKept while ProblemCount goes on counting, so the message must take
  // its total from the count and not from the list's size.
  EXPECT_EQ(result.Problems.size(), CsvIssues::kKept);
  std::string expected = "Файл «" + file.Path().filename().string() +
                         "» не загружен, банки остались прежними: 30 ошибок.";
  for (int line = 2; line <= 11; ++line)
    expected += "\nСтрока " + std::to_string(line) + ", Капитал: «abc» не целое число";
  expected += "\nи ещё 20";
  EXPECT_EQ(CsvProblemsMessage(file.Path(), result), expected);

  // The other shape of the message: the singular "1 ошибка", no closing line for a remainder, and
  // no comma after the line number when the issue names no field. The path passed differs from the
  // file loaded, which shows that the name is taken from the argument and its folders are dropped.
  const CsvFile one(kHeader + "x,y,z,1\r\n");
  const CsvLoadResult single = LoadFromCsvFile(storage, one.Path());
  EXPECT_EQ(CsvProblemsMessage("/some/where/Banks.csv", single),
            "Файл «Banks.csv» не загружен, банки остались прежними: 1 ошибка.\nСтрока 2: 4 поля, а "
            "нужно 5");
}

TEST(LoadFile, MissingFileWarnsAsTheBankFileLoaderDoes) {
  MessageRecorder messages;
  BanksStorage storage = Before();
  const CsvLoadResult result =
      LoadFromCsvFile(storage, fs::temp_directory_path() / "no-such-file.csv");
  EXPECT_FALSE(result.Opened);
  // Comparing the whole list demands exactly one message. The parentheses around the vector keep
  // the macro from splitting its argument at the comma inside the braces.
  EXPECT_EQ(
      messages.Messages(),
      (std::vector<MessageRecorder::Message>{{"Указанного файла нет", MessageKind::Warning}}));
  EXPECT_EQ(Rows(storage), Rows(Before()));
}

class StopAt : public Progress {
 public:
  explicit StopAt(int n) : n_(n) {}
  bool Report(std::int64_t done, std::int64_t total) override {
    EXPECT_LE(done, total);
    // Counts first, then compares, so the report numbered n_ is the one that returns false: with
    // 2, the first gives 1 < 2 and goes on, the second gives 2 < 2 and stops.
    return ++reports_ < n_;
  }
  int Reports() const { return reports_; }

 private:
  int n_;
  int reports_ = 0;
};

TEST(LoadFile, ReportsProgressAndCancelLeavesTheRegister) {
  std::string csv = kHeader;
  // Enough rows for at least two reports, without which StopAt(2) would never stop the load. The
  // capital differs in each row.
  for (int i = 0; i < 40000; ++i) csv += "вега,центр,частный,5," + std::to_string(i) + "\r\n";
  const CsvFile file(csv);
  BanksStorage storage = Before();
  StopAt stop(2);
  EXPECT_THROW(static_cast<void>(LoadFromCsvFile(storage, file.Path(), &stop)), Cancelled);
  EXPECT_EQ(Rows(storage), Rows(Before()));
  // Must stay above the number of reports this file causes, or the second load would be cancelled
  // too.
  StopAt never(1000);
  EXPECT_EQ(LoadFromCsvFile(storage, file.Path(), &never).Banks, 40000);
  EXPECT_GE(never.Reports(), 2);
  // 40000 and not 40001: the earlier bank outlived the cancelled load and was replaced by the
  // completed one.
  EXPECT_EQ(storage.Count(), 40000);
}

}  // namespace
