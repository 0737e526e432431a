// Long commands told to stop leave the register exactly as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "BankFileWriter.h"
#include "CatchFile.h"
#include "MessageRecorder.h"
#include "Progress.h"
#include "StopAt.h"
#include "Storage.h"

namespace {

std::vector<std::string> Rows(const BanksStorage& storage) {
  std::vector<std::string> rows;
  for (std::int32_t i = 0; i < storage.Count(); ++i) rows.push_back(storage.ItemText(i));
  return rows;
}

BanksStorage Sample() {
  BanksStorage storage(0);
  const std::int32_t capitals[] = {5, 0, 9, 0, 7, 3};
  for (int i = 0; i < 6; ++i)
    storage.Add("банк" + std::to_string(i), "адрес", "частный", 10 - i, capitals[i]);
  return storage;
}

TEST(Cancel, SortAndRemovalStoppedAtAnyReportChangeNothing) {
  MessageRecorder messages;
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
  EXPECT_EQ(storage.Length(), 6);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST(Cancel, ProgressThatGoesOnGivesTheUsualResult) {
  MessageRecorder messages;
  BanksStorage plain = Sample(), reported = Sample();
  StopAt never(1000);
  plain.Sort(1);
  reported.Sort(1, &never);
  EXPECT_EQ(Rows(reported), Rows(plain));
  plain.RemoveBankrupts(1);
  reported.RemoveBankrupts(1, &never);
  EXPECT_EQ(Rows(reported), Rows(plain));
  EXPECT_GT(never.Reports(), 0);
}

TEST(Cancel, LoadStoppedHalfWayKeepsTheRegister) {
  MessageRecorder messages;
  const auto file = std::filesystem::temp_directory_path() /
                    ("cancel-load-" + std::to_string(::getpid()) + ".txt");
  std::vector<BankRecord> records(40000, BankRecord("банк", "адрес", "частный", 1, 2));
  WriteBankFile(file, records);
  BanksStorage storage = Sample();
  const auto before = Rows(storage);
  StopAt progress(2);  // the second report comes after some records were read
  EXPECT_THROW(static_cast<void>(LoadFromFile(storage, file, &progress)), Cancelled);
  EXPECT_EQ(Rows(storage), before);
  StopAt never(1000);
  EXPECT_TRUE(LoadFromFile(storage, file, &never));
  EXPECT_EQ(storage.Count(), 40000);
  std::filesystem::remove(file);
}

// Every entry's text in one string, cheaper than Rows for big registers.
std::string AllText(const BanksStorage& storage) {
  std::string all;
  for (std::int32_t i = 0; i < storage.Length(); ++i) {
    storage.AppendItemText(all, i);
    all += '\n';
  }
  return all;
}

// A register big enough for a sort and a scan to report many times.
BanksStorage Large(std::int32_t n) {
  BanksStorage storage(0);
  std::uint32_t x = 12345;
  for (std::int32_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    // The one bankrupt comes last, so a removal scans everything first.
    const auto capital = i == n - 1 ? 0 : static_cast<std::int32_t>(x | 1);
    storage.AddCp1251("\xE1\xE0\xED\xEA", "x", "y", i % 31, capital);
  }
  return storage;
}

// Long work reports throughout, and a stop at any report changes nothing.
TEST(Cancel, LargeSortAndRemovalStopAtEveryReport) {
  MessageRecorder messages;
  constexpr std::int32_t kBanks = 100000;
  BanksStorage storage = Large(kBanks);
  const std::string before = AllText(storage);
  struct Command {
    const char* name;
    void (*run)(BanksStorage&, Progress*);
    int minimumReports;
  };
  const Command commands[] = {
      {"sort by capital", [](BanksStorage& s, Progress* p) { s.Sort(1, p); }, 10},
      {"sort by percent", [](BanksStorage& s, Progress* p) { s.Sort(0, p); }, 4},
      {"removal", [](BanksStorage& s, Progress* p) { s.RemoveBankrupts(1, p); }, 3},
      // Three banks of every four, so that a stop comes half-way through the
      // moves and what was taken goes back.
      {"chosen banks taken out",
       [](BanksStorage& s, Progress* p) {
         std::vector<std::int32_t> places;
         for (std::int32_t i = 0; i < s.Count(); ++i)
           if (i % 4 != 0) places.push_back(i);
         static_cast<void>(s.Take(std::move(places), p));
       },
       3},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    BanksStorage copy = Large(kBanks);
    StopAt never(1 << 30);
    c.run(copy, &never);
    EXPECT_GE(never.Reports(), c.minimumReports);
    for (int stop = 1; stop <= never.Reports(); ++stop) {
      StopAt progress(stop);
      EXPECT_THROW(c.run(storage, &progress), Cancelled) << "stop at report " << stop;
      ASSERT_EQ(storage.Count(), kBanks);
      ASSERT_TRUE(AllText(storage) == before) << "stop at report " << stop;
    }
  }
  EXPECT_TRUE(messages.Messages().empty());
}

// Records every report, so that the work between two of them can be seen.
class Steps : public Progress {
 public:
  bool Report(std::int64_t done, std::int64_t total) override {
    Note(done, total);
    return true;
  }
  void Advance(std::int64_t done, std::int64_t total) override { Note(done, total); }
  // The most work between two reports, the jump to the end left out: a
  // long stretch without a report is a window that does not paint.
  std::int64_t LongestStretch() const {
    std::int64_t longest = 0;
    for (std::size_t i = 1; i < done_.size(); ++i) {
      if (done_[i] == total_) continue;
      longest = std::max(longest, done_[i] - done_[i - 1]);
    }
    return longest;
  }
  std::size_t Reports() const { return done_.size(); }
  bool Ordered() const {
    return std::is_sorted(done_.begin(), done_.end()) && (done_.empty() || done_.back() <= total_);
  }

 private:
  void Note(std::int64_t done, std::int64_t total) {
    done_.push_back(done);
    total_ = total;
  }
  std::vector<std::int64_t> done_;
  std::int64_t total_ = 0;
};

// Long work reports in small steps of work from start to end, whatever the
// banks: keys that put nearly every bank into one group of the sort, and a
// removal whose first bankrupt is the first bank, so that the search ends
// at once and the exchanges make all the work (the sorts then also copy the
// removed banks).
TEST(Progress, LongWorkReportsInSmallSteps) {
  MessageRecorder messages;
  constexpr std::int32_t kBanks = 1 << 20;
  constexpr std::int64_t kMostBetweenReports = 1 << 17;
  BanksStorage storage(0);
  for (std::int32_t i = 0; i < kBanks; ++i) {
    // Capitals 0..255 but for one bank in ten: one group of the first sweep
    // holds nine in ten banks.
    const std::int32_t capital =
        i % 10 ? i % 256 : static_cast<std::int32_t>(static_cast<std::uint32_t>(i) * 2654435761u);
    storage.AddCp1251("\xE1", "x", "y", i % 31, capital);
  }
  struct Command {
    const char* name;
    void (*run)(BanksStorage&, Progress*);
  };
  const Command commands[] = {
      {"removal", [](BanksStorage& s, Progress* p) { s.RemoveBankrupts(1, p); }},
      {"sort by capital", [](BanksStorage& s, Progress* p) { s.Sort(1, p); }},
      {"sort by percent", [](BanksStorage& s, Progress* p) { s.Sort(0, p); }},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    Steps steps;
    c.run(storage, &steps);
    EXPECT_TRUE(steps.Ordered());
    EXPECT_LE(steps.LongestStretch(), kMostBetweenReports);
    EXPECT_GE(steps.Reports(), static_cast<std::size_t>(kBanks / kMostBetweenReports));
  }
  EXPECT_LT(storage.Count(), kBanks);
  EXPECT_TRUE(messages.Messages().empty());
}

}  // namespace
