// A run of banks gathered from the register gives each bank as the register
// does, whatever the size of its texts and wherever they lie.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "BankRun.h"
#include "Storage.h"
#include "Text.h"

namespace {

void ExpectSameBank(const BankView& got, const BankView& want) {
  EXPECT_EQ(got.GetName(), want.GetName());
  EXPECT_EQ(got.GetAddress(), want.GetAddress());
  EXPECT_EQ(got.GetStatus(), want.GetStatus());
  EXPECT_EQ(got.GetPercent(), want.GetPercent());
  EXPECT_EQ(got.GetCapital(), want.GetCapital());
  EXPECT_EQ(got.Texts().Utf8, want.Texts().Utf8);
}

TEST(BankRunTest, GivesEachBankAsTheRegisterDoesInAnyRunAndOrder) {
  BanksStorage storage(0);
  for (std::int32_t i = 0; i < 300; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 4) {
      case 0:  // a bank file's, short
        storage.AddCp1251(EncodeCp1251("банк " + n), "", EncodeCp1251("частный"), i, -i);
        break;
      case 1:  // a bank file's, every room full
        storage.AddCp1251(std::string(20, 'n'), std::string(20, 'a'), std::string(17, 's'), i, i);
        break;
      case 2:  // typed in, far longer than a cache line
        storage.Add("Межрегиональный коммерческий банк " + n, std::string(100, 'x'), "ё", i, 7);
        break;
      default:
        storage.Add("", "", "", 0, i);
    }
  }
  BankRun run;
  for (const bool sorted : {false, true}) {
    if (sorted) storage.Sort(1);
    // The last bank's texts end the store: nothing may be read past them.
    for (const auto& [first, end] : {std::pair{0, 300}, std::pair{299, 300}, std::pair{17, 171},
                                     std::pair{5, 5}, std::pair{296, 300}}) {
      SCOPED_TRACE(std::to_string(first) + ".." + std::to_string(end));
      run.Gather(storage, first, end);
      ASSERT_EQ(run.First(), first);
      ASSERT_EQ(run.Count(), end - first);
      for (std::int32_t k = 0; k < run.Count(); ++k)
        ExpectSameBank(run.Item(k), storage.Item(first + k));
    }
  }
}

}  // namespace
