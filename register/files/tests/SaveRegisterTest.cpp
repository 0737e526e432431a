// Saving the register piece by piece: what is written, and a stop at any
// report leaving the old file as it was and nothing beside it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "Progress.h"
#include "SaveRegister.h"
#include "ScratchFolder.h"
#include "StopAt.h"
#include "Storage.h"
#include "Text.h"

namespace fs = std::filesystem;

namespace {

class SaveRegisterTest : public ScratchFolderTest {};

// Enough banks for many pieces of either format.
BanksStorage ManyBanks() {
  BanksStorage storage(0);
  for (std::int32_t i = 0; i < 200000; ++i)
    storage.Add("банк " + std::to_string(i), "центр", "частный", i % 30, i);
  return storage;
}

TEST_F(SaveRegisterTest, StopAtAnyReportKeepsTheOldFileAndLeavesNothingBehind) {
  const BanksStorage storage = ManyBanks();
  const fs::path file = dir_ / "Banks.txt";
  for (const RegisterFormat format : {RegisterFormat::BankFile, RegisterFormat::Csv}) {
    const std::string whole =
        format == RegisterFormat::Csv ? RegisterAsCsv(storage) : RegisterAsBankFile(storage);
    ASSERT_GT(whole.size(), std::size_t{8} << 20);
    WriteFileReplacing(file, "old");
    StopAt never(1 << 30);
    SaveRegister(storage, file, format, &never);
    EXPECT_EQ(ReadFileBytes(file) == whole, true);
    ASSERT_GE(never.Reports(), 10);
    for (const int stop : {1, 2, never.Reports() / 2, never.Reports()}) {
      SCOPED_TRACE(stop);
      WriteFileReplacing(file, "old");
      StopAt progress(stop);
      EXPECT_THROW(SaveRegister(storage, file, format, &progress), Cancelled);
      EXPECT_EQ(ReadFileBytes(file), "old");
      EXPECT_EQ(Names(), std::vector<std::string>{"Banks.txt"});
    }
  }
}

// Banks kept in Windows-1251 (as a bank file or a CSV loads them) are copied
// rather than decoded and encoded again: the same bytes as from the same
// banks kept in UTF-8, in any order of the register.
TEST_F(SaveRegisterTest, BanksKeptInTheCodePageSaveAsTheSameBanksInUtf8) {
  struct Bank {
    std::string Name, Address, Status;
  };
  const std::vector<Bank> banks = {
      {"звезда", "центр", "частный"},
      {"межрегиональный коммерческий банк", "адрес длиной больше двадцати",
       "статус слишком длинный"},
      {"вега, плюс", "ул. \"Мира\"", " пробелы "},
      {"€№ёЁ", "a;b", "c\td"},
      {"", "без", "статуса"},
      {"строка\r\nперенос", "\xC2\x98", "ровно семнадцать!"},
      {"ровно двадцать знаков", "x", "y"},
  };
  BanksStorage cp1251(0), utf8(0);
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < banks.size(); ++i) {
      const Bank& b = banks[i];
      const auto capital = static_cast<std::int32_t>(i * 7 % 5) - round;
      cp1251.AddCp1251(EncodeCp1251(b.Name), EncodeCp1251(b.Address), EncodeCp1251(b.Status), round,
                       capital);
      utf8.Add(b.Name, b.Address, b.Status, round, capital);
    }
  }
  for (const bool sorted : {false, true}) {
    SCOPED_TRACE(sorted ? "sorted" : "as added");
    if (sorted) {
      cp1251.Sort(1);
      utf8.Sort(1);
    }
    EXPECT_EQ(RegisterAsBankFile(cp1251), RegisterAsBankFile(utf8));
    EXPECT_EQ(RegisterAsCsv(cp1251), RegisterAsCsv(utf8));
    const UnfitTexts a = FindUnfitTexts(cp1251), b = FindUnfitTexts(utf8);
    EXPECT_EQ(a.Count, 3 * 4);
    EXPECT_EQ(a.Count, b.Count);
    EXPECT_EQ(a.Row, b.Row);
    EXPECT_EQ(a.Field, b.Field);
    EXPECT_EQ(a.Fit.Problem, b.Fit.Problem);
    EXPECT_EQ(a.Fit.Bytes, b.Fit.Bytes);
    EXPECT_EQ(a.Text, b.Text);
  }
  const std::string csv = RegisterAsCsv(cp1251);
  EXPECT_NE(csv.find("\r\n\"Вега, плюс\",\"Ул. \"\"Мира\"\"\",\" пробелы \","), std::string::npos);
  const std::string file = RegisterAsBankFile(cp1251);
  ASSERT_EQ(file.size(), 21 * bank_record::kSize);
}

}  // namespace
