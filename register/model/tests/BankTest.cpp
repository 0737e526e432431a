/*
 * Checks how a bank takes its texts and numbers through its constructor and its setters. The
 * constructor raises the first character of each text, but only when name, address and status are
 * all non-empty; one empty text leaves all three as given. A table of cases runs through one
 * parameterised test that builds a bank and reads it back. Two plain tests show that numbers pass
 * unchanged and that the setters do not apply the capital rule.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <string>

#include "Bank_Z.h"

namespace {

struct CapitalisationCase {
  const char* what;
  std::string name, address, status;
  std::string stored_name, stored_address, stored_status;
};
// Test listings name a case, not its bytes.
void PrintTo(const CapitalisationCase& c, std::ostream* os) { *os << c.what; }

class BankCapitalisation : public testing::TestWithParam<CapitalisationCase> {};

TEST_P(BankCapitalisation, StoresTextsAsTheRuleSays) {
  const CapitalisationCase& c = GetParam();
  // Copies go to the constructor, so that comparing them with the case afterwards would show a
  // text changed through a reference.
  std::string name = c.name, address = c.address, status = c.status;
  const Bankz bank(name, address, status, 7, 1500);
  EXPECT_EQ(bank.GetName(), c.stored_name);
  EXPECT_EQ(bank.GetAddress(), c.stored_address);
  EXPECT_EQ(bank.GetStatus(), c.stored_status);
  EXPECT_EQ(bank.GetPercent(), 7);
  EXPECT_EQ(bank.GetCapital(), 1500);
  // The caller's texts are never touched.
  EXPECT_EQ(name, c.name);
  EXPECT_EQ(address, c.address);
  EXPECT_EQ(status, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, BankCapitalisation,
    testing::Values(
        CapitalisationCase{"all three filled", "вега", "ул. садовая, 5", "акционерный", "Вега",
                           "Ул. садовая, 5", "Акционерный"},
        CapitalisationCase{"empty address", "банк", "", "частный", "банк", "", "частный"},
        CapitalisationCase{"empty name", "", "центр", "частный", "", "центр", "частный"},
        CapitalisationCase{"empty status", "вега", "центр", "", "вега", "центр", ""},
        CapitalisationCase{"all empty", "", "", "", "", "", ""},
        CapitalisationCase{"digit first", "1-й банк", "москва", "ооо", "1-й банк", "Москва", "Ооо"},
        CapitalisationCase{"only the first character", "вега плюс", "вЕГА", "зАО", "Вега плюс",
                           "ВЕГА", "ЗАО"},
        CapitalisationCase{"blank and quotation mark first", " вега", "«центр»", "\"ооо\"", " вега",
                           "«центр»", "\"ооо\""},
        CapitalisationCase{"one character and capitals", "а", "Центр", "Я", "А", "Центр", "Я"},
        CapitalisationCase{"latin and ё", "bank", "ёлочная", "ltd", "Bank", "Ёлочная", "Ltd"},
        CapitalisationCase{"other cyrillic letters", "їжак", "ґанок", "ђак", "Їжак", "Ґанок",
                           "Ђак"}),
    [](const testing::TestParamInfo<CapitalisationCase>& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p) {
        // gtest takes only letters, digits and underscores in a test name, so other bytes become
        // underscores. The cast is needed because isalnum is undefined for a negative char, which
        // a byte of ё can be.
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      }
      return name;
    });

TEST(Bank, KeepsNumbersAsGiven) {
  const Bankz bank("вега", "центр", "частный", -5, INT32_MIN);
  EXPECT_EQ(bank.GetPercent(), -5);
  EXPECT_EQ(bank.GetCapital(), INT32_MIN);
  const Bankz zero("", "", "", 0, 0);
  EXPECT_EQ(zero.GetPercent(), 0);
  EXPECT_EQ(zero.GetCapital(), 0);
}

TEST(Bank, SettersStoreUnchanged) {
  Bankz bank("Вега", "Центр", "Частный", 1, 2);
  // Address and status are filled here, so the constructor would have raised the first letter; the
  // setter keeps it small.
  bank.SetName("банк");
  bank.SetAddress("садовая");
  bank.SetStatus("");
  bank.SetPercent(-7);
  bank.SetCapital(0);
  EXPECT_EQ(bank.GetName(), "банк");
  EXPECT_EQ(bank.GetAddress(), "садовая");
  EXPECT_EQ(bank.GetStatus(), "");
  EXPECT_EQ(bank.GetPercent(), -7);
  EXPECT_EQ(bank.GetCapital(), 0);
}

}  // namespace
