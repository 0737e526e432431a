// Columns sized by the user: a drag on a title's border, a double click to
// fit, and the titles' clicks around them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <string>

#include "StringGrid.h"

namespace {

// The register window's grid with its titles and a few rows, on screen.
struct TitledGrid : testing::Test {
  StringGrid grid;
  QSignalSpy widths{&grid, &StringGrid::ColWidthsChanged};
  QSignalSpy clicks{&grid, &StringGrid::HeaderClicked};
  TitledGrid() {
    grid.resize(521, 209);
    grid.setProperty("ColCount", 6);
    grid.setProperty("RowCount", 4);
    grid.setProperty("DefaultRowHeight", 20);
    grid.setProperty("FixedCols", 0);
    grid.setProperty("ColWidths", "23 111 116 125 72 64");
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.SetRowText(0, "№\nНазвание\nАдрес\nСтатус\nПроценты\nКапитал");
    grid.SetRowText(1, "1\nАльфа\nул. Мира, 1\nОАО\n5\n576567502");
    grid.show();
    QApplication::setActiveWindow(&grid);
  }
  QWidget* Viewport() { return grid.viewport(); }
  // The line right of column col's title, and a point on it moved by dx.
  QPoint Border(int col, int dx = 0) {
    const QRect title = grid.CellRect(col, 0);
    return QPoint(title.x() + title.width() + dx, title.center().y());
  }
  // What a user's double click sends: a click, then a second press as a
  // double click.
  void DoubleClick(const QPoint& at) {
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, at);
  }
  void Drag(const QPoint& from, const QPoint& to) {
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(Viewport(), to);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, to);
  }
};

TEST_F(TitledGrid, DraggingABorderSizesItsColumnAndSortsNothing) {
  grid.setProperty("UserSizedCols", true);  // as a form sets it
  ASSERT_TRUE(grid.UserSizedCols());
  // Within the grip on either side of the line; the № column is sizable too.
  for (const auto& [col, dx] : {std::pair{1, 0}, {1, -2}, {3, 3}, {0, 1}}) {
    const int before = grid.ColWidth(col);
    widths.clear();
    Drag(Border(col, dx), Border(col, dx + 30));
    EXPECT_EQ(grid.ColWidth(col), before + 30) << col << " " << dx;
    EXPECT_EQ(widths.count(), 1) << col << " " << dx;
  }
  EXPECT_EQ(clicks.count(), 0);
  EXPECT_EQ(grid.ColWidth(2), 116) << "only the column dragged";

  Drag(Border(2), Border(2, -500));
  EXPECT_EQ(grid.ColWidth(2), StringGrid::kMinUserColWidth);
  EXPECT_EQ(clicks.count(), 0);
}

TEST_F(TitledGrid, BorderShowsTheResizeCursorOnlyWhenSizable) {
  QTest::mouseMove(Viewport(), Border(2));
  EXPECT_NE(Viewport()->cursor().shape(), Qt::SplitHCursor);
  grid.SetUserSizedCols(true);
  QTest::mouseMove(Viewport(), Border(2, 1));
  EXPECT_EQ(Viewport()->cursor().shape(), Qt::SplitHCursor);
  QTest::mouseMove(Viewport(), grid.CellRect(2, 0).center());
  EXPECT_NE(Viewport()->cursor().shape(), Qt::SplitHCursor);
  QTest::mouseMove(Viewport(), Border(2) + QPoint(0, 20));  // the line below the titles
  EXPECT_NE(Viewport()->cursor().shape(), Qt::SplitHCursor);
}

TEST_F(TitledGrid, EscapeDuringADragGivesTheOldWidthBack) {
  grid.SetUserSizedCols(true);
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, Border(4));
  QTest::mouseMove(Viewport(), Border(4, 40));
  EXPECT_EQ(grid.ColWidth(4), 112);
  QTest::keyClick(&grid, Qt::Key_Escape);
  EXPECT_EQ(grid.ColWidth(4), 72);
  QTest::mouseMove(Viewport(), Border(4, 60));
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Border(4, 60));
  EXPECT_EQ(grid.ColWidth(4), 72) << "the drag ended with Escape";
  EXPECT_EQ(widths.count(), 0);
  EXPECT_EQ(clicks.count(), 0);
}

TEST_F(TitledGrid, DoubleClickOnABorderFitsTheWidestTextInView) {
  grid.SetUserSizedCols(true);
  grid.SetRowText(2, "2\nОчень длинное название банка\nул. Ленина, 10");
  grid.SetRowCount(10000);
  grid.SetRowText(9999, "9999\nНазвание далеко внизу, никогда не видное сверху");
  const QFontMetrics fm(grid.font());
  const int widest = fm.horizontalAdvance("Очень длинное название банка");
  DoubleClick(Border(1));
  EXPECT_EQ(grid.ColWidth(1), grid.FittingColWidth(1));
  EXPECT_GT(grid.ColWidth(1), widest);
  EXPECT_LT(grid.ColWidth(1), widest + 12) << "rows out of view are not measured";
  EXPECT_EQ(widths.count(), 1);

  // A column of short texts shrinks to them, its title kept whole.
  DoubleClick(Border(4));
  EXPECT_GE(grid.ColWidth(4), fm.horizontalAdvance("Проценты"));
  EXPECT_LT(grid.ColWidth(4), 72);
  EXPECT_EQ(widths.count(), 2);
  EXPECT_EQ(clicks.count(), 0);
}

TEST_F(TitledGrid, ClickOnATitleAwayFromItsBordersSorts) {
  grid.SetUserSizedCols(true);
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, grid.CellRect(3, 0).center());
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Border(3, 5));
  ASSERT_EQ(clicks.count(), 2);
  EXPECT_EQ(clicks[0][0].toInt(), 3);
  EXPECT_EQ(clicks[1][0].toInt(), 4);
  EXPECT_EQ(grid.ColWidth(3), 125);
  EXPECT_EQ(widths.count(), 0);
}

// The design's grid: a press on a border is a click on its title, and
// nothing sizes a column.
TEST_F(TitledGrid, OffByDefaultBordersAreTitleClicks) {
  EXPECT_FALSE(grid.UserSizedCols());
  Drag(Border(1, -1), Border(1, 40));
  DoubleClick(Border(2, -1));
  ASSERT_EQ(clicks.count(), 2) << "a double click's second press is no click";
  EXPECT_EQ(clicks[0][0].toInt(), 1);
  EXPECT_EQ(clicks[1][0].toInt(), 2);
  EXPECT_EQ(grid.ColWidthsText(), "23 111 116 125 72 64");
  EXPECT_EQ(widths.count(), 0);

  grid.SetUserSizedCols(true);
  grid.SetUserSizedCols(false);
  Drag(Border(1, -1), Border(1, 40));
  EXPECT_EQ(grid.ColWidth(1), 111);
  EXPECT_EQ(clicks.count(), 3);
}

TEST(UserSizedCols, FixedColumnOfATitledGridSizes) {
  StringGrid single;  // Ledgeone's grid: a fixed row and a fixed column
  single.resize(377, 177);
  single.setProperty("ColCount", 2);
  single.setProperty("RowCount", 5);
  single.setProperty("ColWidths", "110 265");
  single.SetUserSizedCols(true);
  single.show();
  QSignalSpy changed(&single, &StringGrid::ColWidthsChanged);
  const QPoint border(110, 10);
  QTest::mousePress(single.viewport(), Qt::LeftButton, {}, border);
  QTest::mouseMove(single.viewport(), border + QPoint(-20, 0));
  QTest::mouseRelease(single.viewport(), Qt::LeftButton, {}, border + QPoint(-20, 0));
  EXPECT_EQ(single.ColWidth(0), 90);
  EXPECT_EQ(changed.count(), 1);
}

}  // namespace
