// Workbooks as real spreadsheet programs read them, where they are
// installed: openpyxl (Python) reads the .xlsx, LibreOffice both formats.
// Each must give back the very banks, texts with all their blanks, the
// numbers as numbers, and the banks past a sheet's last row on the sheets
// after it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CsvRegisterLoad.h"
#include "FileBytes.h"
#include "ScratchFolder.h"
#include "Storage.h"
#include "WorkbookWriter.h"

namespace fs = std::filesystem;

namespace {

class WrittenBookClientsTest : public ScratchFolderTest {};

// Output of a shell command, and whether it exited with 0.
bool Shell(const std::string& command, std::string& out) {
  out.clear();
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  return ::pclose(pipe) == 0;
}

std::string Quote(const std::string& text) { return "'" + text + "'"; }

// Banks whose texts readers tend to change: blanks at either end and
// repeated, markup characters, quotes, empty texts; numbers at their ends.
// Some kept in Windows-1251, some in UTF-8, as loads and typing keep them.
// openpyxl reads Excel's escapes as they stand (_x005F_), LibreOffice drops
// the tabs of .ods cells: each is given the texts it keeps.
BanksStorage TrickyBanks(bool forOpenpyxl) {
  const bool tabs = forOpenpyxl;
  BanksStorage storage(0);
  storage.Add(" край", "центр ", "частный", 5, 100);
  storage.Add("x  y", "  два  ", tabs ? "ул.\tСадовая" : "ул. Садовая", 1, 2);
  storage.AddCp1251("\"\xea\xe0\xe2\xfb\xf7\xea\xe8\"", " ", "\xe0\xef\xee\xf1\xf2\xf0\xee\xf4'",
                    -7, -2147483647 - 1);
  storage.Add("гос. <&>", "№ 5, «ёлка»", "", 2147483647, 0);
  storage.Add("", "", "", 0, 0);
  storage.AddCp1251("\xe2\xe5\xe3\xe0", "\xf6\xe5\xed\xf2\xf0", "\xe3\xee\xf1.", 30, 150000);
  storage.Add("банк №1", "пр. Мира, 5", "акционерный", 12, 7);
  if (!forOpenpyxl) storage.Add("_x0041_ a", "_x", "x_", 1, 1);
  return storage;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out;
}

// What read_written_xlsx.py prints for the banks, `sheetBanks` to a sheet.
std::string ExpectedLines(const BanksStorage& storage, std::int32_t sheetBanks) {
  std::string lines;
  for (std::int32_t sheet = 0, first = 0; first < storage.Count(); ++sheet, first += sheetBanks) {
    const std::int32_t end = std::min(storage.Count(), first + sheetBanks);
    lines += "sheet\t" + workbook::SheetName(sheet) + "\tA2\tA1:E" +
             std::to_string(end - first + 1) + "\tbold\n";
    lines += "s:Название\ts:Адрес\ts:Статус\ts:Проценты\ts:Капитал\n";
    for (std::int32_t i = first; i < end; ++i) {
      const BankView bank = storage.Item(i);
      for (const std::string& text : {bank.GetName(), bank.GetAddress(), bank.GetStatus()})
        lines += (text.empty() ? "-" : "s:" + Escaped(text)) + "\t";
      lines += "n:" + std::to_string(bank.GetPercent()) +
               "\tn:" + std::to_string(bank.GetCapital()) + "\n";
    }
  }
  return lines;
}

TEST_F(WrittenBookClientsTest, OpenpyxlReadsNumbersTextsAndTheFrozenFilteredBoldHeader) {
  std::string python;
  for (const char* candidate : {"/usr/bin/python3", "python3"}) {
    std::string out;
    if (Shell(std::string(candidate) + " -c 'import openpyxl' 2>/dev/null", out)) {
      python = candidate;
      break;
    }
  }
  if (python.empty()) GTEST_SKIP() << "python3-openpyxl not installed";
  const BanksStorage storage = TrickyBanks(true);
  for (const std::int32_t sheetBanks : {workbook::kSheetBanks, 3}) {
    SCOPED_TRACE(sheetBanks);
    const fs::path file = dir_ / "Banks.xlsx";
    workbook::Save(storage, file, RegisterFormat::Xlsx, nullptr, {sheetBanks});
    std::string out;
    const std::string script =
        python + " " + Quote(BOOKS_TESTS_DIR "/read_written_xlsx.py") + " " + Quote(file.string());
    EXPECT_TRUE(Shell(script + " 2>/dev/null", out));
    EXPECT_EQ(out, ExpectedLines(storage, std::min(sheetBanks, storage.Count())));
    // Every sheet's columns as wide as the widest text (or title) of all,
    // and room for the filter's button: «"кавычки"» 9 characters,
    // «№ 5, «ёлка»» 11, «Акционерный» 11, 2147483647 10, -2147483648 11.
    EXPECT_TRUE(Shell(script + " 2>&1 >/dev/null", out));
    EXPECT_EQ(out.substr(0, out.find('\n')), "12 14 14 13 14");
  }
}

// The banks of every sheet, as LibreOffice saves each as CSV and the
// register loads that CSV, in sheet order.
std::vector<std::string> ThroughLibreOffice(const fs::path& dir, const fs::path& book, int sheets) {
  const fs::path out = dir / "out";
  std::string log;
  // Filter options: comma, quote, UTF-8, from line 1, …, every sheet (-1).
  Shell("soffice --headless -env:UserInstallation=file://" + (dir / "profile").string() +
            " --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,"
            "false,-1' --outdir " +
            Quote(out.string()) + " " + Quote(book.string()) + " 2>&1",
        log);
  std::vector<std::string> banks;
  for (int sheet = 0; sheet < sheets; ++sheet) {
    const fs::path csv = out / (book.stem().string() + "-" + workbook::SheetName(sheet) + ".csv");
    if (!fs::exists(csv)) {
      ADD_FAILURE() << "LibreOffice wrote no " << csv << ": " << log;
      return banks;
    }
    BanksStorage loaded(0);
    const CsvLoadResult result = LoadFromCsvFile(loaded, csv);
    EXPECT_EQ(result.ProblemCount, 0) << CsvProblemsMessage(csv, result);
    for (std::int32_t i = 0; i < loaded.Count(); ++i) banks.push_back(loaded.ItemText(i));
  }
  fs::remove_all(out);
  return banks;
}

TEST_F(WrittenBookClientsTest, LibreOfficeReadsBothFormatsBackToTheSameBanks) {
  std::string out;
  if (!Shell("command -v soffice >/dev/null 2>&1", out)) GTEST_SKIP() << "soffice not installed";
  const BanksStorage storage = TrickyBanks(false);
  std::vector<std::string> expected;
  for (std::int32_t i = 0; i < storage.Count(); ++i) expected.push_back(storage.ItemText(i));
  for (const char* name : {"Banks.xlsx", "Banks.ods"}) {
    SCOPED_TRACE(name);
    const fs::path file = dir_ / name;
    workbook::Save(storage, file, FormatOfName(file), nullptr, {3});
    EXPECT_EQ(ThroughLibreOffice(dir_, file, 3), expected);
  }
}

}  // namespace
