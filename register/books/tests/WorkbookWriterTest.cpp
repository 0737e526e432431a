// Workbooks written piece by piece: the same bytes on any number of cores,
// the parts each format needs, and a stop or a failure leaving the old file
// as it was and nothing beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AnyRegisterFile.h"
#include "FileBytes.h"
#include "IoError.h"
#include "Progress.h"
#include "ScratchFolder.h"
#include "StopAt.h"
#include "Storage.h"
#include "WorkbookWriter.h"
#include "ZipReadBack.h"

namespace fs = std::filesystem;

namespace {

// Builds workbooks from generated banks, in memory through Book and on disk through
// SaveAnyRegister, and examines the resulting bytes, zip entries and folder contents. ManyBanks
// supplies the same banks for the same count, so two builds can be compared byte for byte. The
// in-memory build is also the reference for the saved file. The save tests work in the fixture's
// scratch folder and list its names afterwards, so a leftover file shows up as an extra name.
class WorkbookWriterTest : public ScratchFolderTest {};

// Banks kept both ways, in an order that reads the store out of order.
BanksStorage ManyBanks(std::int32_t count) {
  BanksStorage storage(0);
  for (std::int32_t i = 0; i < count; ++i) {
    if (i % 3 == 0) {
      // The largest count used here is 100000, so i * 7919 reaches at most 791892081 and stays
      // within 32 bits.
      storage.Add("банк " + std::to_string(i), " центр  " + std::to_string(i % 7), "частный",
                  i % 30, i * 7919);
    } else {
      storage.AddCp1251("\xe1\xe0\xed\xea " + std::to_string(i), "<&> " + std::to_string(i % 11),
                        "", -i, i);
    }
  }
  storage.Sort(1);
  return storage;
}

std::string Book(const BanksStorage& storage, RegisterFormat format,
                 const workbook::Options& options = {}) {
  std::string bytes;
  // The null argument means no progress object, so this build cannot be stopped; the pieces are
  // joined in the order they arrive.
  workbook::Build(
      storage, format, nullptr, [&](std::string_view piece) { bytes += piece; }, options);
  return bytes;
}

TEST_F(WorkbookWriterTest, TheSameBytesWhateverTheNumberOfCores) {
  const BanksStorage storage = ManyBanks(70000);
  for (const RegisterFormat format : {RegisterFormat::Xlsx, RegisterFormat::Ods}) {
    // With 30000 banks to a sheet the 70000 banks need three sheets, the last holding 10000, so
    // the division into sheets is compared as well.
    for (const std::int32_t sheetBanks : {workbook::kSheetBanks, 30000}) {
      SCOPED_TRACE(sheetBanks);
      const std::string alone = Book(storage, format, {sheetBanks, 0});
      // Comparing to true keeps a failure's output to one word; passing the two strings would
      // print whole workbooks.
      EXPECT_EQ(Book(storage, format, {sheetBanks, 1}) == alone, true);
      EXPECT_EQ(Book(storage, format, {sheetBanks, 7}) == alone, true);
      std::string error;
      EXPECT_FALSE(ReadZip(alone, &error).empty()) << error;
    }
  }
}

TEST_F(WorkbookWriterTest, EachFormatHasItsParts) {
  const BanksStorage storage = ManyBanks(5);
  const std::vector<ZipEntry> xlsx = ReadZip(Book(storage, RegisterFormat::Xlsx));
  std::vector<std::string> names;
  for (const ZipEntry& entry : xlsx) names.push_back(entry.Name);
  // The vector comparison fixes the order of the entries too, not just their presence.
  EXPECT_EQ(names, (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels",
                                             "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                                             "xl/styles.xml", "xl/worksheets/sheet1.xml"}));
  // Never a formula string, which LibreOffice reads without its blanks.
  EXPECT_EQ(EntryData(xlsx, "xl/worksheets/sheet1.xml").find("t=\"str\""), std::string::npos);

  const std::vector<ZipEntry> ods = ReadZip(Book(storage, RegisterFormat::Ods));
  ASSERT_FALSE(ods.empty());
  // First and stored, as the format wants it to tell the file's kind.
  EXPECT_EQ(ods.front().Name, "mimetype");
  EXPECT_TRUE(ods.front().Stored);
  EXPECT_EQ(ods.front().Data, "application/vnd.oasis.opendocument.spreadsheet");
  EXPECT_NE(EntryData(ods, "content.xml").find("table:name=\"Банки\""), std::string::npos);
  EXPECT_NE(EntryData(ods, "META-INF/manifest.xml").find("content.xml"), std::string::npos);
}

TEST_F(WorkbookWriterTest, AnEmptyRegisterGivesTheHeaderAlone) {
  const BanksStorage storage(3);  // placeholders only: nothing to write
  const std::vector<ZipEntry> xlsx = ReadZip(Book(storage, RegisterFormat::Xlsx));
  const std::string sheet = EntryData(xlsx, "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<row r=\"1\">"), std::string::npos);
  EXPECT_EQ(sheet.find("<row r=\"2\">"), std::string::npos);
  // The filter's range ends at the header when there are no banks: the last row is 1 plus the
  // number of banks.
  EXPECT_NE(sheet.find("<autoFilter ref=\"A1:E1\"/>"), std::string::npos);
  EXPECT_FALSE(ReadZip(Book(storage, RegisterFormat::Ods)).empty());
}

TEST_F(WorkbookWriterTest, StopAtAnyReportKeepsTheOldFileAndLeavesNothingBehind) {
  const BanksStorage storage = ManyBanks(100000);
  for (const char* name : {"Banks.xlsx", "Banks.ods"}) {
    SCOPED_TRACE(name);
    const fs::path file = dir_ / name;
    const RegisterFormat format = FormatOfName(file);
    WriteFileReplacing(file, "old");
    // This limit is far above the reports a save makes, so the object merely counts them. The
    // count then gives the stop points below, which relies on a repeated save making as many
    // reports as this one.
    StopAt never(1 << 30);
    SaveAnyRegister(storage, file, format, &never);
    EXPECT_EQ(ReadFileBytes(file) == Book(storage, format), true);
    // Ten or more reports keep the four stop points distinct, with the third well inside the save.
    ASSERT_GE(never.Reports(), 10);
    // Stopping at the very last report must still keep the old file, so the save may replace it
    // only after its final report.
    for (const int stop : {1, 2, never.Reports() / 2, never.Reports()}) {
      SCOPED_TRACE(stop);
      // The full save above left a workbook under this name, so the old contents are put back
      // before each stop.
      WriteFileReplacing(file, "old");
      StopAt progress(stop);
      EXPECT_THROW(SaveAnyRegister(storage, file, format, &progress), Cancelled);
      EXPECT_EQ(ReadFileBytes(file), "old");
      EXPECT_EQ(Names(), std::vector<std::string>{name});
    }
    // Names() is expected to give a single name, so this file must go before the next format's
    // turn.
    fs::remove(file);
  }
}

TEST_F(WorkbookWriterTest, AFailedSaveLeavesWhatWasThere) {
  const BanksStorage storage = ManyBanks(10);
  // A folder in the file's place cannot be replaced: the save fails at its end.
  const fs::path file = dir_ / "Banks.xlsx";
  fs::create_directory(file);
  // The file inside keeps the folder from being empty, so it cannot simply be swapped for the
  // workbook, and it shows afterwards that the contents were untouched.
  WriteFileReplacing(file / "inside", "old");
  EXPECT_THROW(SaveAnyRegister(storage, file, RegisterFormat::Xlsx), IoError);
  EXPECT_EQ(ReadFileBytes(file / "inside"), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"Banks.xlsx"});
  // Here the target's parent folder does not exist; the save must fail without creating it, which
  // the unchanged list of names confirms.
  EXPECT_THROW(SaveAnyRegister(storage, dir_ / "missing" / "Banks.ods", RegisterFormat::Ods),
               IoError);
  EXPECT_EQ(Names(), std::vector<std::string>{"Banks.xlsx"});
}

}  // namespace
