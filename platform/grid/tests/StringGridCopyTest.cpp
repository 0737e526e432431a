// Copying cells to the clipboard, selecting all, and the grid's context menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "MessageRecorder.h"
#include "StringGrid.h"

namespace {

// A window holding a grid of 4 columns and 5 rows, the first of each fixed:
//        A        B          C
//   1    a1       "x" y      (empty)
//   2    a	2      b2         c2
//   3    a3       b\n3       c3
//   4    a4       b4         c4
struct CopyWindow {
  QWidget window;
  StringGrid* grid = new StringGrid(&window);
  CopyWindow() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(grid);
    grid->SetColCount(4);
    grid->SetRowCount(5);
    grid->SetRowText(0, "\rA\rB\rC");
    grid->SetRowText(1, "1\ra1\r\"x\" y");
    grid->SetRowText(2, "2\ra\t2\rb2\rc2");
    grid->SetRowText(3, "3\ra3\r\r");
    grid->SetCells(2, 3, "b\n3");
    grid->SetCells(3, 3, "c3");
    grid->SetRowText(4, "4\ra4\rb4\rc4");
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    grid->setFocus();
    QGuiApplication::clipboard()->setText("before");
  }
  ~CopyWindow() {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }
  void Select(int col, int row, int toCol, int toRow) {
    grid->SetCurrentCell(col, row);
    while (grid->Col() < toCol) QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    while (grid->Row() < toRow) QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
  }
  static std::string Clipboard() { return QGuiApplication::clipboard()->text().toStdString(); }
  static QMenu* Menu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
  static std::vector<QString> MenuItems(QMenu* menu) {
    std::vector<QString> items;
    for (QAction* action : menu->actions())
      items.push_back(action->isSeparator() ? "-" : action->text());
    return items;
  }
  // Through the window, as the platform delivers it, so that Qt makes the
  // context-menu event of it.
  void RightClick(int col, int row) {
    const QPoint at = grid->viewport()->mapTo(&window, grid->CellRect(col, row).center());
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, at);
  }
};

TEST(StringGridCopy, CtrlCAndCtrlInsertCopyTheSelectionQuotedAsSpreadsheetsQuote) {
  struct Case {
    QRect range;  // columns x, rows y
    std::string text;
  };
  const Case cases[] = {
      {QRect(QPoint(1, 1), QPoint(1, 1)), "a1"},
      {QRect(QPoint(2, 1), QPoint(2, 1)), "\"\"\"x\"\" y\""},
      {QRect(QPoint(1, 1), QPoint(3, 2)), "a1\t\"\"\"x\"\" y\"\t\n\"a\t2\"\tb2\tc2"},
      {QRect(QPoint(2, 2), QPoint(3, 4)), "b2\tc2\n\"b\n3\"\tc3\nb4\tc4"},
      {QRect(QPoint(3, 1), QPoint(3, 4)), "\nc2\nc3\nc4"},
  };
  for (const auto key : {Qt::Key_C, Qt::Key_Insert}) {
    for (const Case& c : cases) {
      CopyWindow w;
      w.Select(c.range.left(), c.range.top(), c.range.right(), c.range.bottom());
      ASSERT_EQ(w.grid->Selection(), c.range);
      QTest::keyClick(w.grid, key, Qt::ControlModifier);
      EXPECT_EQ(CopyWindow::Clipboard(), c.text) << key;
      EXPECT_EQ(w.grid->Selection(), c.range) << "copying changed the selection";
    }
  }
}

TEST(StringGridCopy, PlainCAndInsertCopyNothing) {
  CopyWindow w;
  QTest::keyClick(w.grid, Qt::Key_C);
  QTest::keyClick(w.grid, Qt::Key_Insert);
  QTest::keyClick(w.grid, Qt::Key_C, Qt::ShiftModifier);
  EXPECT_EQ(CopyWindow::Clipboard(), "before");
}

TEST(StringGridCopy, CtrlASelectsEveryCellButTheFixedOnes) {
  CopyWindow w;
  w.grid->SetCurrentCell(3, 4);
  QTest::keyClick(w.grid, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(w.grid->Selection(), QRect(QPoint(1, 1), QPoint(3, 4)));
  EXPECT_EQ(w.grid->Col(), 1);
  EXPECT_EQ(w.grid->Row(), 1);
  QTest::keyClick(w.grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(CopyWindow::Clipboard(),
            "a1\t\"\"\"x\"\" y\"\t\n\"a\t2\"\tb2\tc2\na3\t\"b\n3\"\tc3\na4\tb4\tc4");
  // The arrows move on from the first cell and drop the selection.
  QTest::keyClick(w.grid, Qt::Key_Down);
  EXPECT_EQ(w.grid->Selection(), QRect(1, 2, 1, 1));
}

TEST(StringGridCopy, CtrlATakesInAHeaderRowThatIsNoLongerFixed) {
  CopyWindow w;
  w.grid->SetFixedCols(0);
  w.grid->SetRowCount(1);  // the header row turns ordinary
  w.grid->SetRowCount(2);
  QTest::keyClick(w.grid, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(w.grid->Selection(), QRect(QPoint(0, 0), QPoint(3, 1)));
  QTest::keyClick(w.grid, Qt::Key_C, Qt::ControlModifier);
  // Row 1 lost its texts when the row count was cut to 1.
  EXPECT_EQ(CopyWindow::Clipboard(), " \tA\tB\tC\n\t\t\t");
}

// Two billion rows would take minutes and gigabytes: such a copy is refused
// at once, an Information box says why (the window's own text when it gave
// one), the clipboard keeps what it had, and "Копировать" stays enabled so
// that the user can learn the reason. One cell more than the limit is
// refused too.
TEST(StringGridCopy, HugeSelectionIsRefusedSayingWhyAndItsMenuItemStaysEnabled) {
  CopyWindow w;
  MessageRecorder messages;
  w.grid->SetRowCount(INT_MAX);
  QTest::keyClick(w.grid, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(w.grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(CopyWindow::Clipboard(), "before");
  ASSERT_EQ(messages.Messages().size(), 1u);
  // 3 columns of INT_MAX - 1 rows, in digit groups.
  EXPECT_EQ(
      messages.Messages()[0],
      (MessageRecorder::Message{"Выделено ячеек: 6\u202f442\u202f450\u202f938.\n"
                                "Наибольшее число ячеек для копирования: 60\u202f000\u202f000.",
                                MessageKind::Information}));
  w.RightClick(1, 1);
  QMenu* menu = CopyWindow::Menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->actions()[0]->isEnabled());
  EXPECT_TRUE(menu->actions()[1]->isEnabled());
  menu->close();

  w.grid->SetCopyLimitText([](std::int64_t cells, std::int64_t limit) {
    return std::to_string(cells) + " > " + std::to_string(limit);
  });
  w.grid->SetRowCount(20'000'002);  // 3 columns of 20,000,001 rows
  QTest::keyClick(w.grid, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(w.grid, Qt::Key_C, Qt::ControlModifier);
  ASSERT_EQ(messages.Messages().size(), 2u);
  EXPECT_EQ(messages.Messages()[1].first, "60000003 > 60000000");
  EXPECT_EQ(StringGrid::MaxCopyCells(), 60'000'000);
  EXPECT_EQ(CopyWindow::Clipboard(), "before");
}

TEST(StringGridMenu, RightClickOffersCopyAndSelectAllAndKeepsTheSelection) {
  CopyWindow w;
  w.Select(1, 2, 2, 2);
  w.RightClick(3, 4);
  QMenu* menu = CopyWindow::Menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(CopyWindow::MenuItems(menu), (std::vector<QString>{"Копировать", "Выделить всё"}));
  EXPECT_EQ(w.grid->Selection(), QRect(QPoint(1, 2), QPoint(2, 2)));
  // Shown at the mouse, with the keys beside the commands.
  EXPECT_LE((menu->pos() - w.grid->viewport()->mapToGlobal(w.grid->CellRect(3, 4).center()))
                .manhattanLength(),
            2);
  EXPECT_EQ(menu->actions()[0]->shortcut(), QKeySequence("Ctrl+C"));
  EXPECT_EQ(menu->actions()[1]->shortcut(), QKeySequence("Ctrl+A"));

  QAction* copy = menu->actions()[0];
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
  EXPECT_EQ(CopyWindow::Clipboard(), "\"a\t2\"\tb2");
  EXPECT_EQ(CopyWindow::Menu(), nullptr);

  w.RightClick(1, 1);
  menu = CopyWindow::Menu();
  ASSERT_NE(menu, nullptr);
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[1]).center());
  EXPECT_EQ(w.grid->Selection(), QRect(QPoint(1, 1), QPoint(3, 4)));
}

TEST(StringGridMenu, ActionsAddedToTheGridFollowASeparator) {
  CopyWindow w;
  int saved = 0;
  QAction save(QStringLiteral("Сохранить как…"));
  QObject::connect(&save, &QAction::triggered, [&] { ++saved; });
  w.grid->addAction(&save);
  w.RightClick(1, 1);
  QMenu* menu = CopyWindow::Menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(CopyWindow::MenuItems(menu),
            (std::vector<QString>{"Копировать", "Выделить всё", "-", "Сохранить как…"}));
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(&save).center());
  EXPECT_EQ(saved, 1);
  // The action stays the window's: closing the menu does not take it away.
  EXPECT_EQ(w.grid->actions(), QList<QAction*>{&save});
}

TEST(StringGridMenu, MenuKeyAndShiftF10OpenItBelowTheCurrentCell) {
  for (const auto& [key, modifiers] :
       {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers{}},
        std::pair{Qt::Key_F10, Qt::KeyboardModifiers{Qt::ShiftModifier}}}) {
    CopyWindow w;
    w.grid->SetCurrentCell(2, 3);
    QTest::keyClick(w.grid, key, modifiers);
    QMenu* menu = CopyWindow::Menu();
    ASSERT_NE(menu, nullptr) << key;
    EXPECT_EQ(menu->pos(), w.grid->viewport()->mapToGlobal(w.grid->CellRect(2, 3).bottomLeft()));
    // The menu takes the keys now: Down and Enter choose "Копировать".
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(CopyWindow::Clipboard(), "\"b\n3\"");
    EXPECT_EQ(CopyWindow::Menu(), nullptr);
  }
}

TEST(StringGridMenu, DisabledGridOffersNothing) {
  CopyWindow w;
  w.grid->setEnabled(false);
  w.RightClick(1, 1);
  EXPECT_EQ(CopyWindow::Menu(), nullptr);
  QTest::keyClick(w.grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(CopyWindow::Clipboard(), "before");
}

}  // namespace
