// Ledgeone with the keyboard alone: create, edit and delete the object by
// Tab, typing and Enter.
#include <gtest/gtest.h>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "Bank_main.h"
#include "EditBox.h"
#include "KeyTyping.h"
#include "KeyboardOnly.h"
#include "MessageBox.h"
#include "StringGrid.h"

namespace {

// Takes one object through its whole life by keyboard: focus moves with TabTo, keys go to the
// focused control, then cells, texts and notices are compared. A handler set in place of the
// message box collects the notices, and Notices() empties that collection as it returns it, so
// each check sees just what came since the one before. SetUp waits for the window to become active
// because focus and Tab depend on it, and TearDown puts the former handler back, as the test's own
// captures the fixture.
class LedgeoneKeyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetMessageBoxHandler(
        [this](const std::string& text, MessageKind) { notices_.push_back(text); });
    form_.show();
    form_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  }
  void TearDown() override { SetMessageBoxHandler(std::move(previous_)); }

  EditBox* Edit(int n) { return form_.findChild<EditBox*>(QStringLiteral("Edit%1").arg(n)); }
  QPushButton* Button(int n) {
    return form_.findChild<QPushButton*>(QStringLiteral("Button%1").arg(n));
  }
  StringGrid* Grid() { return form_.findChild<StringGrid*>(QStringLiteral("StringGrid1")); }
  std::vector<std::string> Values() {
    std::vector<std::string> values;
    // Row 0 and column 0 hold the headings, so the values are column 1, rows 1 to 4.
    for (int row = 1; row <= 4; ++row) values.push_back(Grid()->Cells(1, row));
    return values;
  }
  std::vector<std::string> Notices() {
    std::vector<std::string> shown;
    shown.swap(notices_);
    return shown;
  }

  std::vector<std::string> notices_;
  MessageBoxHandler previous_;
  TForm1 form_;
};

TEST_F(LedgeoneKeyboard, CreateEditDeleteAndCloseWithKeysOnly) {
  TabTo(Button(1));
  PressEnter();
  EXPECT_EQ(Notices(), std::vector<std::string>{"Объект \"Банк\" был создан"});
  EXPECT_FALSE(Button(1)->isEnabled());

  TabTo(Edit(1));
  EraseAll(Edit(1));
  TypeKeys(Edit(1), "Вега");
  TabTo(Edit(4));
  EraseAll(Edit(4));
  TypeKeys(Edit(4), "7");
  PressEnter();  // in a box: nothing
  EXPECT_EQ(Values(),
            (std::vector<std::string>{"Вега", "Адрес не указан", "Статус не указан", "7"}));
  EXPECT_EQ(Notices(), std::vector<std::string>{});

  // The grid lets Tab through; Ctrl+Tab works there too.
  TabTo(Grid());
  QTest::keyClick(Grid(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(FocusWidget(), Button(2));

  PressEnter(true);
  EXPECT_EQ(Notices(), std::vector<std::string>{"Объект \"Банк\" был удален"});
  EXPECT_EQ(Values(), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(Edit(1)->text(), "Создайте объект");
  // Deleting disables the button that had the focus; it must land on the create button, not get
  // lost.
  EXPECT_EQ(FocusWidget(), Button(1));

  TabTo(Button(6));  // "Закрыть"
  PressEnter();
  EXPECT_FALSE(form_.isVisible());
  EXPECT_EQ(Notices(), std::vector<std::string>{});
}

}  // namespace
