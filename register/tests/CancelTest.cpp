// Long commands told to stop leave the register exactly as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "BankFileWriter.h"
#include "CatchFile.h"
#include "MessageRecorder.h"
#include "Progress.h"
#include "Storage.h"

namespace {

// Says stop at its n-th report (counted from 1) and counts the reports.
class StopAt : public Progress {
 public:
  explicit StopAt(int n) : n_(n) {}
  // The report is counted before the comparison. With n = 2 the first call gives 1 < 2 and goes
  // on, the second gives 2 < 2 and says stop.
  bool Report(std::int64_t, std::int64_t) override { return ++reports_ < n_; }
  int Reports() const { return reports_; }

 private:
  int n_;
  int reports_ = 0;
};

std::vector<std::string> Rows(const BanksStorage& storage) {
  std::vector<std::string> rows;
  for (std::int32_t i = 0; i < storage.Count(); ++i) rows.push_back(storage.ItemText(i));
  return rows;
}

BanksStorage Sample() {
  BanksStorage storage(0);
  // The capitals neither rise nor fall in order while the percents fall steadily from 10 to 5, so
  // a sort by capital has to move rows and a half-done one would show.
  const std::int32_t capitals[] = {5, 0, 9, 0, 7, 3};
  for (int i = 0; i < 6; ++i) storage.Add("банк" + std::to_string(i), "адрес", "частный", 10 - i, capitals[i]);
  return storage;
}

TEST(Cancel, SortAndRemovalStoppedAtAnyReportChangeNothing) {
  MessageRecorder messages;
  // Each pass starts from a fresh sample. The pass with stop = 2 also needs the sort to report at
  // least twice, or nothing would be thrown.
  for (int stop = 1; stop <= 2; ++stop) {
    BanksStorage storage = Sample();
    const auto before = Rows(storage);
    StopAt progress(stop);
    EXPECT_THROW(storage.Sort(1, &progress), Cancelled) << "stop at report " << stop;
    EXPECT_EQ(Rows(storage), before);
  }
  BanksStorage storage = Sample();
  const auto before = Rows(storage);
  StopAt progress(1);
  EXPECT_THROW(storage.RemoveBankrupts(1, &progress), Cancelled);
  EXPECT_EQ(Rows(storage), before);
  // Rows covers the banks up to Count(), so Length() is checked on its own.
  EXPECT_EQ(storage.Length(), 6);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST(Cancel, ProgressThatGoesOnGivesTheUsualResult) {
  MessageRecorder messages;
  BanksStorage plain = Sample(), reported = Sample();
  // A limit well above the reports expected here; the 1000th would still stop the command.
  StopAt never(1000);
  plain.Sort(1);
  reported.Sort(1, &never);
  EXPECT_EQ(Rows(reported), Rows(plain));
  plain.RemoveBankrupts(1);
  reported.RemoveBankrupts(1, &never);
  EXPECT_EQ(Rows(reported), Rows(plain));
  // Without this the test would also pass if the commands ignored their progress.
  EXPECT_GT(never.Reports(), 0);
}

TEST(Cancel, LoadStoppedHalfWayKeepsTheRegister) {
  MessageRecorder messages;
  // The process id keeps test runs at the same time from sharing a file.
  const auto file = std::filesystem::temp_directory_path() / ("cancel-load-" + std::to_string(::getpid()) + ".txt");
  std::vector<BankRecord> records(40000, BankRecord("банк", "адрес", "частный", 1, 2));
  WriteBankFile(file, records);
  BanksStorage storage = Sample();
  const auto before = Rows(storage);
  StopAt progress(2);  // the second report comes after some records were read
  EXPECT_THROW(LoadFromFile(storage, file, &progress), Cancelled);
  EXPECT_EQ(Rows(storage), before);
  StopAt never(1000);
  LoadFromFile(storage, file, &never);
  // Exactly 40000, not 40006: a finished load replaces the six sample banks instead of adding to
  // them.
  EXPECT_EQ(storage.Count(), 40000);
  std::filesystem::remove(file);
}

}  // namespace
