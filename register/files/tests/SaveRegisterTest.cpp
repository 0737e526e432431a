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

}  // namespace
