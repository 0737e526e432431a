// bankfile convert run as a process: every format to every other by the
// files' names, with the checks, messages and exit statuses of from-csv,
// and the old file kept whenever nothing is written.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "BankFileWriter.h"
#include "CsvRegisterLoad.h"
#include "SaveRegister.h"
#include "Storage.h"
#include "TempFolder.h"
#include "ToolRunner.h"
#include "WorkbookWriter.h"

namespace {

const std::string kHeader = "Название,Адрес,Статус,Проценты,Капитал\r\n";
// The same two banks as kBanks below, and the tests compare one with the other, so both must
// change together. They hold a comma that needs quotes, outer spaces, an empty address, a negative
// number and the largest 32-bit one.
const std::string kCsv = kHeader +
                         "\"вега, плюс\",\" центр  \",частный,5,-150\r\n"
                         "звезда,,гос.,30,2147483647\r\n";
const std::vector<BankRecord> kBanks = {{"вега, плюс", " центр  ", "частный", 5, -150},
                                        {"звезда", "", "гос.", 30, INT32_MAX}};

// The expected bytes of a bank file with the texts as given, without passing through the register.
std::string BankFileOf(const std::vector<BankRecord>& banks) {
  TempFolder dir;
  WriteBankFile(dir.File("b.txt"), banks);
  return dir.Read("b.txt");
}

// What the register writes of the banks of a CSV file ("Загрузить", then
// "Сохранить как…"; the load capitalises as the register does).
std::string SavedOf(const std::string& csvFile, RegisterFormat format) {
  BanksStorage storage(0);
  EXPECT_EQ(LoadFromCsvFile(storage, csvFile).ProblemCount, 0);
  if (format == RegisterFormat::Csv) return RegisterAsCsv(storage);
  if (format == RegisterFormat::BankFile) return RegisterAsBankFile(storage);
  std::string bytes;
  workbook::Build(storage, format, nullptr, [&](std::string_view piece) { bytes += piece; });
  return bytes;
}

// Workbooks are compared whole, so this relies on the same banks giving the same bytes at each
// build, with nothing in them that varies from run to run.
TEST(Convert, EveryFormatToEveryOtherByTheNames) {
  TempFolder dir;
  dir.Write("in.csv", kCsv);
  WriteBankFile(dir.File("in.txt"), kBanks);
  const std::string xlsx = SavedOf(dir.File("in.csv"), RegisterFormat::Xlsx);
  const std::string ods = SavedOf(dir.File("in.csv"), RegisterFormat::Ods);
  // The signature of a ZIP archive, which both workbook formats are. It guards the expected value
  // itself: if building gave nothing, comparing with it would prove little.
  ASSERT_EQ(xlsx.substr(0, 4), "PK\x03\x04");
  // from-csv and to-csv keep the texts as they are; the other ways go
  // through the register.
  struct Case {
    const char* In;
    const char* Out;
    std::string Bytes;
  };
  // The names in mixed case check that case does not matter, and .dat that an unknown extension
  // means a bank file.
  const Case cases[] = {
      {"in.csv", "out.txt", BankFileOf(kBanks)},
      {"in.csv", "OUT.XLSX", xlsx},
      {"in.csv", "out.ods", ods},
      {"in.txt", "out.csv", kCsv},
      {"in.txt", "out.xlsx", xlsx},
      {"in.txt", "out.Ods", ods},
      {"in.txt", "out.dat", SavedOf(dir.File("in.csv"), RegisterFormat::BankFile)},
      {"in.csv", "again.csv", SavedOf(dir.File("in.csv"), RegisterFormat::Csv)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.In) + " -> " + c.Out);
    const ToolResult r = RunTool(dir.Path(), {"convert", c.In, "-o", c.Out});
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Err, "");
    // Compared as a bool, so that a mismatch does not print two binary files.
    EXPECT_EQ(dir.Read(c.Out) == c.Bytes, true);
  }
}

struct FailCase {
  const char* Label;
  std::string Csv;
  const char* Out;
  std::vector<std::string> Extra;
  int Status;
  std::string Err;
  bool Written;
  // GoogleTest finds this by argument-dependent lookup and prints the label in place of the
  // object's bytes.
  friend void PrintTo(const FailCase& c, std::ostream* out) { *out << c.Label; }
};

class ConvertChecks : public testing::TestWithParam<FailCase> {};

TEST_P(ConvertChecks, AsFromCsvChecks) {
  const FailCase& c = GetParam();
  TempFolder dir;
  dir.Write("in.csv", c.Csv);
  // The old contents show afterwards whether the output was replaced or kept.
  dir.Write(c.Out, "old");
  std::vector<std::string> args = {"convert", "in.csv", "-o", c.Out};
  args.insert(args.end(), c.Extra.begin(), c.Extra.end());
  const ToolResult r = RunTool(dir.Path(), args);
  EXPECT_EQ(r.Status, c.Status);
  EXPECT_EQ(r.Err, c.Err);
  EXPECT_EQ(dir.Read(c.Out) != "old", c.Written);
  // The two are in.csv and the output; a temporary file left behind would be a third.
  EXPECT_EQ(dir.Names().size(), 2u);  // nothing left beside
}

// The name is 28 characters, so 28 bytes in Windows-1251 against a room of 20; the other texts
// fit.
const std::string kLong = kHeader + "очень длинное название банка,центр,частный,1,2\r\n";

// The same long name is refused, cut or taken whole. The workbook case has neither message nor
// --cut, because the limit of 20 belongs to the bank file.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertChecks,
    testing::Values(
        FailCase{"fraction_to_workbook",
                 kHeader + "вега,центр,частный,7.5,1\r\n",
                 "out.xlsx",
                 {},
                 1,
                 "in.csv:2: Проценты: «7.5» не целое число: дробная часть не нулевая\n"
                 "bankfile: 1 ошибка; «out.xlsx» не записан\n",
                 false},
        FailCase{
            "long_text_to_bank_file",
            kLong,
            "out.txt",
            {},
            1,
            "in.csv:2: Название: 28 байт, а в файле место для 20: сократите текст или обрежьте его "
            "ключом --cut\n"
            "bankfile: 1 ошибка; «out.txt» не записан\n",
            false},
        FailCase{"long_text_cut",
                 kLong,
                 "out.txt",
                 {"--cut"},
                 0,
                 "in.csv:2: Название: 28 байт, а в файле место для 20; текст обрезан\n",
                 true},
        FailCase{"long_text_to_workbook", kLong, "out.ods", {}, 0, "", true}));

TEST(Convert, UnreadableAndUnwritableFiles) {
  TempFolder dir;
  ToolResult r = RunTool(dir.Path(), {"convert", "missing.csv", "-o", "out.xlsx"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "bankfile: не удалось прочитать «missing.csv»: нет такого файла или папки\n");
  // Written after the first run, which needs its input missing; the later runs need it present.
  dir.Write("in.csv", kCsv);
  // The input loads, and the failure comes from the output's folder, which does not exist: still
  // status 1, but with the message about writing.
  r = RunTool(dir.Path(), {"convert", "in.csv", "-o", "no/out.ods"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "bankfile: не удалось записать «no/out.ods»: нет такого файла или папки\n");
  r = RunTool(dir.Path(), {"convert", "in.csv"});
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Err, "bankfile: не указан --output (справка: bankfile convert --help)\n");
  // None of the three runs may leave an output or a temporary file.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"in.csv"});
}

}  // namespace
