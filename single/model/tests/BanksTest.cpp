// The bank object of Ledgeone: values kept as given, and the two notices.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Banks.h"
#include "MessageBox.h"

namespace {

// The tests compare these with == against what Banks passes to ShowMessageBox, so they must match
// its literals character for character.
const std::string kCreated = "Объект \"Банк\" был создан";
const std::string kDeleted = "Объект \"Банк\" был удален";

struct Notice {
  std::string Text;
  MessageKind Kind;
};

// Records every message box and answers OK at once; OnNotice, when set, runs
// while the box would be on screen.
class BanksTest : public ::testing::Test {
 protected:
  // The notice is recorded before OnNotice runs, so a callback already finds its own notice in
  // notices_. The replaced handler is kept for TearDown.
  void SetUp() override {
    previous_ = SetMessageBoxHandler([this](const std::string& text, MessageKind kind) {
      notices_.push_back({text, kind});
      if (OnNotice) OnNotice(text);
    });
  }
  // The installed handler captures this and must not outlive the fixture. Banks local to a test
  // body are destroyed before TearDown, so their deletion notices still reach the recorder.
  void TearDown() override { SetMessageBoxHandler(std::move(previous_)); }

  // Adds one creation notice to notices_. The values are the ones Button1Click gives a new object.
  std::unique_ptr<Banks> MakePlaceholderBank() {
    return std::make_unique<Banks>("Название не указано", "Адрес не указан", "Статус не указан", 0);
  }

  std::vector<Notice> notices_;
  std::function<void(const std::string&)> OnNotice;

 private:
  MessageBoxHandler previous_;
};

TEST_F(BanksTest, ConstructorKeepsValuesAndShowsCreationNoticeBeforeReturning) {
  bool returned = false;
  // Starts true so that the check below also fails if the callback never runs. During the notice
  // returned is still false, which the callback copies here.
  bool returnedDuringNotice = true;
  // Captures locals by reference and runs again when bank is destroyed at the end of the test;
  // bank is declared after them, so it goes first and they are still alive.
  OnNotice = [&](const std::string&) { returnedDuringNotice = returned; };

  auto bank = MakePlaceholderBank();
  returned = true;

  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0].Text, kCreated);
  EXPECT_EQ(notices_[0].Kind, MessageKind::Information);
  EXPECT_FALSE(returnedDuringNotice);
  EXPECT_EQ(bank->GetName(), "Название не указано");
  EXPECT_EQ(bank->GetAddress(), "Адрес не указан");
  EXPECT_EQ(bank->GetStatus(), "Статус не указан");
  EXPECT_EQ(bank->GetPercent(), 0);
}

TEST_F(BanksTest, TextsAndPercentsAreStoredUnchanged) {
  const std::vector<std::string> texts = {
      "сбербанк",        "  с пробелами  ",    "", "Название не указано",
      "Создайте объект", std::string(300, 'x')};
  auto bank = MakePlaceholderBank();
  for (const std::string& text : texts) {
    bank->SetName(text);
    // The suffixes make the three values differ, so a setter or getter that reached the wrong
    // member would show. For the empty text the object holds "", "a" and "s".
    bank->SetAddress(text + "a");
    bank->SetStatus(text + "s");
    EXPECT_EQ(bank->GetName(), text);
    EXPECT_EQ(bank->GetAddress(), text + "a");
    EXPECT_EQ(bank->GetStatus(), text + "s");
  }
  for (std::int32_t percent : {-5, INT32_MIN, INT32_MAX, 0, 7}) {
    bank->SetPercent(percent);
    EXPECT_EQ(bank->GetPercent(), percent);
  }
  // Written as a subtraction because 2147483648 does not fit a 32-bit int, so it could not be
  // negated as one. The result is INT32_MIN. This object checks the constructor's path, the loops
  // above the setters'.
  Banks given("  малый банк", "", "банкрот ", -2147483647 - 1);
  EXPECT_EQ(given.GetName(), "  малый банк");
  EXPECT_EQ(given.GetAddress(), "");
  EXPECT_EQ(given.GetStatus(), "банкрот ");
  EXPECT_EQ(given.GetPercent(), INT32_MIN);
}

TEST_F(BanksTest, EachSetterChangesOnlyItsValueAndNoAccessorShowsANotice) {
  auto bank = MakePlaceholderBank();
  // Drops the creation notice, so the final check on notices_ covers the setters and getters
  // alone.
  notices_.clear();

  bank->SetName("Вега");
  EXPECT_EQ(bank->GetName(), "Вега");
  EXPECT_EQ(bank->GetAddress(), "Адрес не указан");
  EXPECT_EQ(bank->GetStatus(), "Статус не указан");
  EXPECT_EQ(bank->GetPercent(), 0);

  bank->SetAddress("Ленина, 1");
  EXPECT_EQ(bank->GetName(), "Вега");
  EXPECT_EQ(bank->GetAddress(), "Ленина, 1");
  EXPECT_EQ(bank->GetStatus(), "Статус не указан");

  bank->SetStatus("банкрот");
  EXPECT_EQ(bank->GetAddress(), "Ленина, 1");
  EXPECT_EQ(bank->GetStatus(), "банкрот");
  EXPECT_EQ(bank->GetPercent(), 0);

  bank->SetPercent(-5);
  EXPECT_EQ(bank->GetName(), "Вега");
  EXPECT_EQ(bank->GetStatus(), "банкрот");
  EXPECT_EQ(bank->GetPercent(), -5);

  EXPECT_TRUE(notices_.empty());
}

TEST_F(BanksTest, DestructorShowsDeletionNoticeOnceWhileValuesAreIntact) {
  auto bank = MakePlaceholderBank();
  bank->SetName("Вега плюс");
  bank->SetPercent(12);
  notices_.clear();

  // unique_ptr::reset stores null before it deletes the old object, so bank could not be used
  // inside the callback. The raw pointer is good only until the destructor body ends, as the
  // members are destroyed after it.
  Banks* dying = bank.get();
  std::string nameDuringNotice;
  std::int32_t percentDuringNotice = 0;
  OnNotice = [&](const std::string&) {
    nameDuringNotice = dying->GetName();
    percentDuringNotice = dying->GetPercent();
  };
  bank.reset();

  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0].Text, kDeleted);
  EXPECT_EQ(notices_[0].Kind, MessageKind::Information);
  EXPECT_EQ(nameDuringNotice, "Вега плюс");
  EXPECT_EQ(percentDuringNotice, 12);
}

TEST_F(BanksTest, CreateDestroyCreateStartsTheSecondObjectFromItsOwnValues) {
  auto bank = MakePlaceholderBank();
  bank->SetName("Старый");
  bank->SetPercent(9);
  // Deletes the first object before the second is built. Without this reset the assignment would
  // construct the new object first, and the notices would come as created, created, deleted.
  bank.reset();
  bank = std::make_unique<Banks>("Новый", "Адрес", "Статус", 3);

  // The second object is still alive here; its own deletion notice comes only when bank leaves
  // scope, after these checks.
  ASSERT_EQ(notices_.size(), 3u);
  EXPECT_EQ(notices_[0].Text, kCreated);
  EXPECT_EQ(notices_[1].Text, kDeleted);
  EXPECT_EQ(notices_[2].Text, kCreated);
  EXPECT_EQ(bank->GetName(), "Новый");
  EXPECT_EQ(bank->GetPercent(), 3);
}

}  // namespace
