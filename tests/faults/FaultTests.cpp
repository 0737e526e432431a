// I/O faults and hostile bank files, through the register window's
// "Загрузить": what the user sees in the error box and the grid, and that
// the register survives.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BankFileWriter.h"
#include "ReadFaults.h"
#include "RegisterWindow.h"

namespace fs = std::filesystem;

namespace {

// More records than the reader takes in one read, so that a second read
// happens in the middle of the load.
constexpr int kRecords = 20000;

// Capital equals the record's index and percent is that index modulo 30, so a row shows which
// record it came from. With first = 20000, five records carry on the numbering as 20000 to 20004.
std::vector<BankRecord> ManyBanks(int n, int first = 0) {
  std::vector<BankRecord> records;
  for (int i = first; i < first + n; ++i)
    records.push_back({"банк", "центр", "частный", i % 30, i});
  return records;
}

// Sets up a large bank file and a register that already holds two other banks, then notes the grid
// and the register. A test arranges a fault, loads the file and expects either everything as noted
// or the whole file shown, never a mixture.
class LoadFaults : public RegisterWindow {
 protected:
  void SetUp() override {
    RegisterWindow::SetUp();
    // The process id keeps test runs that go on side by side out of each other's files.
    dir_ = fs::temp_directory_path() / ("ledger_faults_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    file_ = dir_ / "Banks.txt";
    WriteBankFile(file_, ManyBanks(kRecords));
    // A register holding two banks typed in, shown in the grid.
    Create("1");
    AddBank("вега", "центр", "частный", "5", "100");
    AddBank("альфа", "пр. Мира", "государственный", "9", "0");
    gridBefore_ = AllCells();
    registerBefore_ = RegisterTexts();
    // One heading row and two banks; the check below needs row 2 to exist.
    ASSERT_EQ(gridBefore_.size(), 3u);
    ASSERT_EQ(gridBefore_[2][1], "Альфа");
    ASSERT_TRUE(messages_.Messages().empty());
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Grid and register are compared separately, since one could change without the other.
  void ExpectUnchanged() {
    EXPECT_EQ(AllCells(), gridBefore_);
    EXPECT_EQ(RegisterTexts(), registerBefore_);
  }
  void ExpectWholeFileShown(int records) {
    ASSERT_EQ(Grid()->RowCount(), records + 1);
    ASSERT_NE(form_.Register(), nullptr);
    EXPECT_EQ(form_.Register()->Count(), records);
    // The last row tells whether the load reached the end: for 20000 records it shows percent
    // 19999 % 30 = 19 and capital 19999.
    const int last = records - 1;
    EXPECT_EQ(Cells(records), (Row{std::to_string(records), "Банк", "Центр", "Частный",
                                   std::to_string(last % 30), std::to_string(last)}));
  }

  fs::path dir_;
  fs::path file_;
  std::vector<Row> gridBefore_;
  std::vector<std::string> registerBefore_;
};

TEST_F(LoadFaults, ReadFailingInTheMiddleShowsTheErrorAndKeepsTheRegister) {
  {
    // Lives only inside this block, so the second load below runs without the fault.
    ReadFaults faults(file_, 1, [] { return EIO; });
    Load(file_);
    EXPECT_EQ(faults.Reads(), 2);
  }
  // The number in the box is the errno value; EIO is 5 on Linux.
  EXPECT_EQ(messages_.Messages(), ErrorBox("I/O error 5."));
  ExpectUnchanged();

  // Nothing is left broken: the same file loads once the disk behaves.
  messages_.Reset();
  Load(file_);
  EXPECT_TRUE(messages_.Messages().empty());
  ExpectWholeFileShown(kRecords);
}

TEST_F(LoadFaults, InterruptedReadIsRetried) {
  // EINTR means that a signal broke off the read, not that data was lost, so the load must go on
  // without a message.
  ReadFaults faults(file_, 1, [] { return EINTR; });
  Load(file_);
  EXPECT_TRUE(messages_.Messages().empty());
  ExpectWholeFileShown(kRecords);
}

TEST_F(LoadFaults, FileShortenedDuringTheLoad) {
  ReadFaults faults(file_, 1, [&] {
    // Cuts the file to 100 * 68 + 34 = 6834 bytes, in the middle of a record. The 0 reports no
    // error code, so the load has to notice the missing data itself.
    fs::resize_file(file_, 100 * kBankRecordBytes + 34);
    return 0;
  });
  Load(file_);
  EXPECT_EQ(messages_.Messages(), ErrorBox("Read beyond end of file."));
  ExpectUnchanged();
}

TEST_F(LoadFaults, FileGrownDuringTheLoadIsReadToItsNewEnd) {
  ReadFaults faults(file_, 1, [&] {
    AppendBankRecords(file_, ManyBanks(5, kRecords));
    return 0;
  });
  Load(file_);
  EXPECT_TRUE(messages_.Messages().empty());
  // 20005 records: the last row must show percent 24 and capital 20004, from the added part.
  ExpectWholeFileShown(kRecords + 5);
}

// ------------------------------------------------------------ bad bytes

class HostileFiles : public LoadFaults {};

TEST_F(HostileFiles, DisplayAsTheGridRulesSay) {
  struct Case {
    const char* what;
    BankRecord record;
    Row cells;  // without the row number
  };
  BankRecord full;  // every length byte 255, every area full
  // 255 is more than the areas hold, 20 bytes for name and address and 17 for the status, so
  // reading must stop at the area's end.
  full.NameLength = full.AddressLength = full.StatusLength = 255;
  full.NameArea = std::string(20, 'N');
  full.AddressArea = std::string(20, 'A');
  full.StatusArea = std::string(17, 'S');
  full.Percent = -1;
  full.Capital = INT32_MIN;
  BankRecord overZeros("ab", "cd", "ef", 1, 1);  // 255 over an area of zeros
  overZeros.NameLength = overZeros.AddressLength = overZeros.StatusLength = 255;
  // A line break inside a text moves the rest to the next cell. "a\rb", "c\nd", "e\r\nf" therefore
  // fill the five cells with A, b, C, d and E, and f and both numbers drop off the row. A string
  // with a NUL inside is given its length, because a plain literal would end there.
  const std::vector<Case> cases = {
      {"length 255 in every area",
       full,
       {std::string(20, 'N'), std::string(20, 'A'), std::string(17, 'S'), "-1", "-2147483648"}},
      {"length 255 over zeros: the name ends at its first NUL", overZeros, {"Ab", "", "", "", ""}},
      {"CR, LF and CR LF spill to the right",
       {"a\rb", "c\nd", "e\r\nf", 1, 2},
       {"A", "b", "C", "d", "E"}},
      {"NUL ends the row", {std::string("g\0h", 3), "i", "s", 3, 4}, {"G", "", "", "", ""}},
      {"empty name shows a blank", {"", "x", "y", 0, 0}, {" ", "x", "y", "0", "0"}},
      {"LF after the number's CR is one break", {"\nz", "q", "w", 7, 8}, {"z", "Q", "W", "7", "8"}},
      {"CR at the end of a text", {"m", "n", "o\r", 1, 9}, {"M", "N", "O", " ", "1"}},
  };
  std::vector<BankRecord> records;
  for (const Case& c : cases) records.push_back(c.record);
  // The four bytes of "tail" are less than a record and must not add a row.
  WriteBankFile(file_, records, "tail");
  Load(file_);
  EXPECT_TRUE(messages_.Messages().empty());
  ASSERT_EQ(Grid()->RowCount(), static_cast<int>(cases.size()) + 1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    Row expected = cases[i].cells;
    expected.insert(expected.begin(), std::to_string(i + 1));
    EXPECT_EQ(Cells(static_cast<int>(i) + 1), expected);
  }
}

// Files that are no bank files at all still load, one bank per 68 bytes,
// each row numbered and within the grid's six cells of valid text.
TEST_F(HostileFiles, TextLinesAndRandomBytesLoadAsRecords) {
  std::string lines;
  for (int i = 0; i < 40; ++i)
    lines += "Bank " + std::to_string(i) + ", Sadovaya " + std::to_string(i) + ", private\r\n";
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(7);
  // 300 records and 11 bytes over, so the load also meets an incomplete record.
  std::string noise(300 * kBankRecordBytes + 11, '\0');
  for (char& byte : noise) byte = static_cast<char>(random());
  std::string lengths(200 * kBankRecordBytes, '\xff');  // 255 everywhere

  for (const std::string& bytes : {lines, noise, lengths}) {
    WriteBytes(file_, bytes);
    Load(file_);
    EXPECT_TRUE(messages_.Messages().empty());
    // The division drops the incomplete rest. Each load must replace the one before, or the counts
    // below would add up.
    const int records = static_cast<int>(bytes.size() / kBankRecordBytes);
    ASSERT_EQ(Grid()->RowCount(), records + 1);
    ASSERT_EQ(form_.Register()->Count(), records);
    for (int row = 1; row <= records; ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(Grid()->Cells(0, row), std::to_string(row));
      // fromUtf8 puts a replacement character for invalid bytes, so a cell that is not valid UTF-8
      // comes back different.
      for (const std::string& cell : Cells(row))
        EXPECT_EQ(QString::fromUtf8(cell).toStdString(), cell) << "not valid UTF-8";
      // Column 6 lies behind the number and the five fields; text there would have spilled too
      // far.
      EXPECT_EQ(Grid()->Cells(6, row), "");
    }
  }
}

}  // namespace
