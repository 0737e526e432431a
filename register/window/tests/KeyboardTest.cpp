// Ledgerow with the keyboard alone: every command is reached by Tab and
// pressed by Enter, and the grid is left by Ctrl+Tab.
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "Banks_main.h"
#include "FormControls.h"
#include "KeyTyping.h"
#include "KeyboardOnly.h"
#include "MessageRecorder.h"
#include "StringGrid.h"

namespace {

class RegisterKeyboard : public ::testing::Test, protected FormControls {
 protected:
  void SetUp() override {
    form_.show();
    form_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  }
  QWidget* Form() override { return &form_; }
  std::vector<std::string> Column(int col) {
    std::vector<std::string> cells;
    for (int row = 1; row < Grid()->RowCount(); ++row) cells.push_back(Grid()->Cells(col, row));
    return cells;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& [text, kind] : messages_.Messages()) texts.push_back(text);
    messages_.Reset();
    return texts;
  }
  // Selects the box's text and types over it.
  void TypeOver(int edit, const QString& text) {
    TabTo(Edit(edit));
    QTest::keyClick(Edit(edit), Qt::Key_A, Qt::ControlModifier);
    TypeKeys(Edit(edit), text);
  }

  MessageRecorder messages_;
  TForm1 form_;
};

TEST_F(RegisterKeyboard, WholeSessionWithKeysOnly) {
  ASSERT_EQ(FocusWidget(), Edit(5));
  TypeKeys(Edit(5), "3");
  TabTo(Button(2));
  PressEnter();
  EXPECT_EQ(Texts(), std::vector<std::string>{"Был создан массив \"Банки города\""});
  EXPECT_EQ(Grid()->RowCount(), 4);

  // "Загрузить" comes before its file box: typed in, then Shift+Tab back.
  TypeOver(6, LEDGER_EXAMPLES_DIR "/Banks.txt");
  QTest::keyClick(FocusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(FocusWidget(), Button(3));
  PressEnter(true);
  EXPECT_EQ(Texts(), std::vector<std::string>{});
  ASSERT_EQ(Grid()->RowCount(), 13);
  const std::vector<std::string> loaded = Column(1);

  TabTo(Button(5));  // "Отсортировать по капиталу"
  PressEnter();
  std::vector<std::string> capitals = Column(5);
  ASSERT_EQ(capitals.size(), 12u);
  for (size_t i = 1; i < capitals.size(); ++i)
    EXPECT_GE(std::stoll(capitals[i - 1]), std::stoll(capitals[i]));
  EXPECT_NE(Column(1), loaded) << "the sample is not already sorted by capital";

  TabTo(Button(7));  // "Удалить банкротов"
  PressEnter();
  capitals = Column(5);
  EXPECT_FALSE(capitals.empty());
  for (const std::string& capital : capitals) EXPECT_NE(capital, "0");
  EXPECT_LT(capitals.size(), 12u) << "the sample has bankrupts";
  EXPECT_EQ(Texts(), std::vector<std::string>{});

  // Into the grid: Tab walks its cells, Ctrl+Tab and Ctrl+Shift+Tab leave it.
  TabTo(Button(4));
  QTest::keyClick(FocusWidget(), Qt::Key_Tab);
  ASSERT_EQ(FocusWidget(), Grid());
  const int col = Grid()->Col();
  QTest::keyClick(Grid(), Qt::Key_Tab);
  EXPECT_EQ(FocusWidget(), Grid());
  EXPECT_EQ(Grid()->Col(), col + 1);
  QTest::keyClick(Grid(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(FocusWidget(), Edit(1));
  QTest::keyClick(Edit(1), Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(FocusWidget(), Grid());
  QTest::keyClick(Grid(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(FocusWidget(), Button(4));

  // From "Добавить банк" round to "Закрыть приложение", through the grid.
  TabTo(Edit(1));
  EXPECT_EQ(TabTo(Button(4)), 0);
  QTest::keyClick(Button(4), Qt::Key_Tab);
  EXPECT_EQ(TabTo(Button(4)), 1) << "out of the grid once";
  PressEnter();
  EXPECT_FALSE(form_.isVisible());
  EXPECT_EQ(Texts(), std::vector<std::string>{});
}

// Enter in an edit box presses nothing, and a held Enter presses a button
// once, not once per repeat.
TEST_F(RegisterKeyboard, EnterPressesOnlyTheFocusedButtonAndOnce) {
  TypeKeys(Edit(5), "2");
  PressEnter();
  PressEnter(true);
  EXPECT_EQ(Texts(), std::vector<std::string>{});
  TabTo(Button(2));
  PressEnter();
  ASSERT_EQ(Texts().size(), 1u);
  TypeOver(1, "Вега");
  TypeOver(2, "Ленина, 1");
  TypeOver(3, "ОАО");
  TypeOver(4, "5");
  PressEnter();
  EXPECT_EQ(Grid()->RowCount(), 3) << "Enter in a box adds nothing";
  TabTo(Button(1));
  for (bool repeat : {false, true, true, true}) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", repeat);
    QApplication::sendEvent(Button(1), &press);
  }
  EXPECT_EQ(Grid()->RowCount(), 2);
  EXPECT_EQ(Column(1), std::vector<std::string>{"Вега"});
}

}  // namespace
