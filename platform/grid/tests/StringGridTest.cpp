/*
 * Drives StringGrid through its setters, its Qt properties and simulated keys, mouse and wheel,
 * and checks row counts, splitting of text into cells, navigation, selection, scroll bars, line
 * contrast and accessibility. Two fixtures serve the tests: RegisterGrid is a lone grid, hidden
 * until a test shows it, and GridWindow is a shown and activated window with a focusable control
 * on each side of the grid, for tests where focus matters. Rows and columns count from 0 with the
 * fixed ones included, so under one header row the first ordinary row is 1. Counts of INT_MAX
 * check that the grid stays usable at the end of the int range.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "StringGrid.h"

namespace {

// The register window's grid: six columns, a header row, 20-pixel rows.
struct RegisterGrid {
  StringGrid grid;
  RegisterGrid() {
    // The width holds all six columns: the widths add up to 511, and one line pixel after each
    // makes 517 of the 521.
    grid.resize(521, 209);
    // setProperty with a name the class does not declare only adds a dynamic property, so a
    // misspelled name here would leave the grid's default in force without an error.
    grid.setProperty("ColCount", 6);
    grid.setProperty("RowCount", 2);
    grid.setProperty("DefaultRowHeight", 20);
    grid.setProperty("FixedCols", 0);
    grid.setProperty("ColWidths", "23 111 116 125 72 64");
    // With no horizontal bar, the height stays with the rows even when a vertical bar narrows the
    // view; the scroll bar test counts on this.
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  // The result has one entry for each column, so a comparison with it also checks that the cells
  // after the last text are empty.
  std::vector<std::string> Row(int row) const {
    std::vector<std::string> cells;
    for (int c = 0; c < grid.ColCount(); ++c) cells.push_back(grid.Cells(c, row));
    return cells;
  }
};

// A count below 1 is taken as 1, and one row leaves no room for a fixed row, so FixedRows falls to
// 0. {2, 3, 2} never passes through 1 and so keeps its header fixed.
TEST(StringGridRowCount, FollowsTheRowCountRule) {
  struct Case {
    std::vector<int> counts;  // set one after the other
    int rowCount;
    int fixedRows;
  };
  const Case cases[] = {
      {{5}, 5, 1},       {{1}, 1, 0},
      {{0}, 1, 0},       {{-7}, 1, 0},
      {{INT_MIN}, 1, 0}, {{1, 10}, 10, 0},  // the header row stays ordinary for good
      {{2, 3, 2}, 2, 1}, {{INT_MAX}, INT_MAX, 1},
  };
  for (const Case& c : cases) {
    RegisterGrid g;
    for (int count : c.counts) g.grid.SetRowCount(count);
    EXPECT_EQ(g.grid.RowCount(), c.rowCount) << testing::PrintToString(c.counts);
    EXPECT_EQ(g.grid.FixedRows(), c.fixedRows) << testing::PrintToString(c.counts);
    // The current row must lie among the ordinary rows after each change: after {1, 10} that
    // allows 0 to 9, after {5} only 1 to 4.
    EXPECT_GE(g.grid.Row(), g.grid.FixedRows());
    EXPECT_LT(g.grid.Row(), g.grid.RowCount());
  }
}

TEST(StringGridRowCount, OrdinaryHeaderRowCanBeSelectedAndScrolls) {
  RegisterGrid g;
  g.grid.SetRowText(0, "№\rНазвание");
  g.grid.SetRowCount(1);
  // Growing again does not fix row 0 anew, so it can be made current and can scroll out of view.
  g.grid.SetRowCount(100);
  g.grid.SetCurrentCell(1, 0);
  EXPECT_EQ(g.grid.Row(), 0);
  EXPECT_EQ(g.grid.Cells(1, 0), "Название");
  g.grid.verticalScrollBar()->setValue(50);
  // With no fixed row the bar's value is the top row itself; with one fixed row it is one less.
  EXPECT_EQ(g.grid.TopRow(), 50);
  EXPECT_TRUE(g.grid.CellRect(0, 0).isEmpty());
}

TEST(StringGridRowCount, CurrentCellStartsAtTheFirstCellThatIsNotFixed) {
  RegisterGrid g;  // no fixed column, one fixed row
  EXPECT_EQ(g.grid.Col(), 0);
  EXPECT_EQ(g.grid.Row(), 1);
  g.grid.SetRowCount(1);  // the header row turns ordinary and becomes current
  EXPECT_EQ(g.grid.Col(), 0);
  EXPECT_EQ(g.grid.Row(), 0);
  StringGrid single;  // one fixed row and one fixed column
  single.setProperty("ColCount", 2);
  single.setProperty("RowCount", 5);
  EXPECT_EQ(single.Col(), 1);
  EXPECT_EQ(single.Row(), 1);
}

TEST(StringGridRowCount, ShrinkingDropsTheRowsCutOff) {
  RegisterGrid g;
  g.grid.SetRowCount(4);
  g.grid.SetRowText(3, "3\rBank");
  // Cutting to 2 rather than 1 keeps the header fixed, so that only the loss of row 3 is tested.
  // Its text must be gone, not merely hidden, or growing back would bring it into view.
  g.grid.SetRowCount(2);
  g.grid.SetRowCount(4);
  EXPECT_EQ(g.grid.Cells(1, 3), "");
}

TEST(StringGridRowCount, HugeCountStaysUsable) {
  RegisterGrid g;
  g.grid.SetRowCount(INT_MAX);
  EXPECT_EQ(g.grid.RowCount(), INT_MAX);
  // The last valid index is INT_MAX - 1; a row number one past it still fits an int, but two past
  // it would overflow.
  EXPECT_EQ(g.grid.Cells(5, INT_MAX - 1), "");
  g.grid.SetRowText(INT_MAX - 1, "last\rrow");
  EXPECT_EQ(g.grid.Cells(1, INT_MAX - 1), "row");

  g.grid.show();
  // Ctrl+End goes to the last column as well as the last row, while End alone stays in its row.
  QTest::keyClick(&g.grid, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(g.grid.Row(), INT_MAX - 1);
  EXPECT_EQ(g.grid.Col(), 5);
  EXPECT_FALSE(g.grid.CellRect(5, INT_MAX - 1).isEmpty()) << "last row scrolled into view";
  QScrollBar* bar = g.grid.verticalScrollBar();
  // Lets pending show and layout events run, so that the bar's visibility is settled before it is
  // asked for.
  QApplication::processEvents();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->value(), bar->maximum());
  // Down on the last row must stay there rather than step to INT_MAX, which is no row.
  QTest::keyClick(&g.grid, Qt::Key_Down);
  EXPECT_EQ(g.grid.Row(), INT_MAX - 1);
  QTest::keyClick(&g.grid, Qt::Key_PageUp);
  EXPECT_LT(g.grid.Row(), INT_MAX - 1);
  QTest::keyClick(&g.grid, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(g.grid.Row(), 1);
  EXPECT_EQ(g.grid.TopRow(), 1);
  g.grid.grab();  // paints the top and must not hang
  bar->setValue(bar->maximum());
  g.grid.grab();
  // The bar counts from the first ordinary row: TopRow 1 is value 0, so the two differ by the one
  // fixed row.
  EXPECT_EQ(g.grid.TopRow() - 1, bar->maximum());
}

TEST(StringGridRowText, SplitsLinesIntoCells) {
  struct Case {
    std::string text;
    std::vector<std::string> cells;
  };
  using namespace std::string_literals;
  // CR, LF and CR LF each count as one break. An empty line that a break ends gives a single
  // space, which sets it apart from a cell with no line at all. So "a\r\n\r\n" gives "a" and " ",
  // and nothing for the end. Lines past the sixth are dropped, as "100" is in the last case. The
  // NUL case needs the s suffix, since a plain literal would already end at the NUL when made into
  // a string.
  const Case cases[] = {
      {"1\rБанк\rул. Ленина\rГос\r5\r100", {"1", "Банк", "ул. Ленина", "Гос", "5", "100"}},
      {"a\nb\r\nc\rd", {"a", "b", "c", "d", "", ""}},
      {"a\r\rb", {"a", " ", "b", "", "", ""}},  // empty line gives a blank
      {"a\n\r", {"a", " ", "", "", "", ""}},    // LF then CR: two breaks
      {"a\r\n", {"a", "", "", "", "", ""}},     // no line after a final break
      {"a\r\n\r\n", {"a", " ", "", "", "", ""}},
      {"\r", {" ", "", "", "", "", ""}},
      {"", {"", "", "", "", "", ""}},
      {"1\rab\0cd\re"s, {"1", "ab", "", "", "", ""}},  // a NUL ends the text
      {"1\r2\r3\r4\r5\r6\r7\r8", {"1", "2", "3", "4", "5", "6"}},
      {"1\rBank\rLine one\rLine two\rStatus\r5\r100",
       {"1", "Bank", "Line one", "Line two", "Status", "5"}},
  };
  for (const Case& c : cases) {
    RegisterGrid g;
    // Filling all six cells makes any cell that a shorter text fails to clear show up as "old".
    g.grid.SetRowText(1, "old\rold\rold\rold\rold\rold");  // the row is emptied first
    g.grid.SetRowText(1, c.text);
    EXPECT_EQ(g.Row(1), c.cells) << testing::PrintToString(c.text);
  }
}

TEST(StringGridCells, ReadBackWhatWasWrittenAndIgnoreCellsOutside) {
  RegisterGrid g;
  g.grid.SetCells(3, 1, "Статус");
  g.grid.SetCells(0, 1, "7");
  g.grid.SetCells(3, 1, "Гос");
  // The grid has 6 columns and 2 rows, so these three writes are one column past the end, one row
  // past the end and one column before the start. They must neither grow the grid nor land in a
  // neighbouring cell.
  g.grid.SetCells(6, 1, "outside");
  g.grid.SetCells(0, 2, "outside");
  g.grid.SetCells(-1, 0, "outside");
  EXPECT_EQ(g.Row(1), (std::vector<std::string>{"7", "", "", "Гос", "", ""}));
  EXPECT_EQ(g.grid.Cells(6, 1), "");
  EXPECT_EQ(g.grid.Cells(0, 2), "");
  // Writing an empty text clears this cell alone; the one in column 3 keeps its own.
  g.grid.SetCells(0, 1, "");
  EXPECT_EQ(g.grid.Cells(0, 1), "");
  EXPECT_EQ(g.grid.Cells(3, 1), "Гос");
}

TEST(StringGridProperties, AnyOrderFromAFormGivesTheSameGrid) {
  StringGrid a, b;
  a.setProperty("ColCount", 2);
  a.setProperty("RowCount", 5);
  a.setProperty("DefaultColWidth", 110);
  a.setProperty("DefaultRowHeight", 30);
  a.setProperty("ColWidths", "110 265");
  a.setProperty("RowHeights", "30 34 34 35 34");
  // Here the size lists come before the counts and the defaults. The grid must keep them until the
  // rows and columns they speak of exist, and a default set later must not replace them.
  b.setProperty("RowHeights", "30 34 34 35 34");
  b.setProperty("ColWidths", "110 265");
  b.setProperty("DefaultRowHeight", 30);
  b.setProperty("DefaultColWidth", 110);
  b.setProperty("RowCount", 5);
  b.setProperty("ColCount", 2);
  for (StringGrid* g : {&a, &b}) {
    EXPECT_EQ(g->ColCount(), 2);
    EXPECT_EQ(g->RowCount(), 5);
    EXPECT_EQ(g->FixedCols(), 1);
    EXPECT_EQ(g->FixedRows(), 1);
    EXPECT_EQ(g->ColWidth(1), 265);
    EXPECT_EQ(g->RowHeight(3), 35);
    EXPECT_EQ(g->RowHeight(4), 34);
    // The list reads back whole, including the first height of 30, which equals the default.
    EXPECT_EQ(g->property("RowHeights").toString(), "30 34 34 35 34");
  }
}

// A window with the grid between two other controls.
struct GridWindow {
  // Declared first because members are initialized in order and the widgets below take its address
  // as their parent. As their parent it also deletes them, so the raw pointers need no cleanup.
  QWidget window;
  // Qt's tab order follows the order of creation, so before, grid, after is also the order in
  // which Tab visits them.
  QLineEdit* before = new QLineEdit(&window);
  StringGrid* grid = new StringGrid(&window);
  QPushButton* after = new QPushButton("OK", &window);
  GridWindow() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(grid);
    layout->addWidget(after);
    // Three by three with one fixed each way leaves four ordinary cells, (1, 1) to (2, 2), and the
    // current cell starts at (1, 1).
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    window.resize(400, 300);
    window.show();
    // QApplication::focusWidget() reports the focus of the active window, so without this the
    // focus checks could find no widget.
    QApplication::setActiveWindow(&window);
  }
};

TEST(StringGridKeys, TabCyclesThroughTheCellsAndNeverLeavesTheGrid) {
  GridWindow w;
  w.grid->setProperty("TabsMoveCells", true);
  w.grid->setFocus();
  // From (1, 1) Tab goes along the row, then to the next one, and wraps from (2, 2) to (1, 1). The
  // fifth step shows that the cycle goes on after the wrap.
  const std::vector<std::pair<int, int>> forward = {{2, 1}, {1, 2}, {2, 2}, {1, 1}, {2, 1}};
  for (auto [col, row] : forward) {
    QTest::keyClick(w.grid, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.grid);
    EXPECT_EQ(std::make_pair(w.grid->Col(), w.grid->Row()), std::make_pair(col, row));
  }
  // Starts where the forward walk ended, at (2, 1), so the second step back already wraps from (1,
  // 1) to (2, 2).
  const std::vector<std::pair<int, int>> backward = {{1, 1}, {2, 2}, {1, 2}, {2, 1}};
  for (auto [col, row] : backward) {
    QTest::keyClick(w.grid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.grid);
    EXPECT_EQ(std::make_pair(w.grid->Col(), w.grid->Row()), std::make_pair(col, row));
  }
  // Qt usually reports Shift+Tab as Key_Backtab, but Key_Tab with Shift must go back too: from (2,
  // 1) to (1, 1).
  QTest::keyClick(w.grid, Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), w.grid);
  EXPECT_EQ(std::make_pair(w.grid->Col(), w.grid->Row()), std::make_pair(1, 1));
}

TEST(StringGridKeys, WithoutTabsMoveCellsTabMovesTheFocusOn) {
  GridWindow w;
  w.grid->setFocus();
  QTest::keyClick(w.grid, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), w.after);
  EXPECT_EQ(std::make_pair(w.grid->Col(), w.grid->Row()), std::make_pair(1, 1));
  // The Tab above moved the focus to the button, so it has to return to the grid before the way
  // back is tried.
  w.grid->setFocus();
  QTest::keyClick(w.grid, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), w.before);
}

// Ctrl+Tab and Ctrl+Shift+Tab leave the grid whether Tab walks its cells
// or not, and leave the current cell where it was.
TEST(StringGridKeys, CtrlTabLeavesTheGrid) {
  for (bool tabsMoveCells : {true, false}) {
    SCOPED_TRACE(tabsMoveCells);
    GridWindow w;
    w.grid->SetTabsMoveCells(tabsMoveCells);
    w.grid->setFocus();
    QTest::keyClick(w.grid, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.after);
    w.grid->setFocus();
    QTest::keyClick(w.grid, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.before);
    w.grid->setFocus();
    // Checks both forms in which Ctrl+Shift+Tab can arrive, as Key_Backtab above and as Key_Tab
    // with Shift here.
    QTest::keyClick(w.grid, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.before);
    EXPECT_EQ(std::make_pair(w.grid->Col(), w.grid->Row()), std::make_pair(1, 1));
  }
}

TEST(StringGridKeys, ArrowsMoveAndShiftArrowsSelectARange) {
  GridWindow w;
  w.grid->SetColCount(6);
  w.grid->SetRowCount(10);
  w.grid->setFocus();
  QTest::keyClick(w.grid, Qt::Key_Right);
  QTest::keyClick(w.grid, Qt::Key_Down);
  EXPECT_EQ(w.grid->Selection(), QRect(2, 2, 1, 1));
  QTest::keyClick(w.grid, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(w.grid, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(w.grid, Qt::Key_Down, Qt::ShiftModifier);
  // The range runs from the anchor (2, 2) to the current cell (3, 4). A QRect made from two points
  // includes both corners.
  EXPECT_EQ(w.grid->Selection(), QRect(QPoint(2, 2), QPoint(3, 4)));
  QTest::keyClick(w.grid, Qt::Key_Left);
  // A plain arrow starts from the current cell, not the anchor: left of (3, 4) is (2, 4), and the
  // range shrinks to that one cell.
  EXPECT_EQ(w.grid->Selection(), QRect(2, 4, 1, 1));
  QTest::keyClick(w.grid, Qt::Key_Up, Qt::ControlModifier);
  QTest::keyClick(w.grid, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(w.grid->Selection(), QRect(1, 1, 1, 1)) << "never into the fixed cells";
  QTest::keyClick(w.grid, Qt::Key_Left);
  QTest::keyClick(w.grid, Qt::Key_Up);
  EXPECT_EQ(w.grid->Selection(), QRect(1, 1, 1, 1));
  QTest::keyClick(w.grid, Qt::Key_End);
  EXPECT_EQ(std::make_pair(w.grid->Col(), w.grid->Row()), std::make_pair(5, 1));
}

TEST(StringGridMouse, DragAndShiftClickSelectARange) {
  GridWindow w;
  w.grid->SetColCount(6);
  w.grid->SetRowCount(10);
  auto center = [&](int col, int row) { return w.grid->CellRect(col, row).center(); };
  QWidget* vp = w.grid->viewport();
  QTest::mousePress(vp, Qt::LeftButton, {}, center(2, 2));
  QTest::mouseMove(vp, center(3, 4));
  QTest::mouseRelease(vp, Qt::LeftButton, {}, center(3, 4));
  EXPECT_EQ(w.grid->Selection(), QRect(QPoint(2, 2), QPoint(3, 4)));
  EXPECT_EQ(QApplication::focusWidget(), w.grid);

  QTest::mouseClick(vp, Qt::LeftButton, {}, center(4, 3));
  EXPECT_EQ(w.grid->Selection(), QRect(4, 3, 1, 1));
  QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, center(1, 1));
  // The click before set the anchor at (4, 3). Shift+click above and to the left of it must still
  // give a range with its corners in order.
  EXPECT_EQ(w.grid->Selection(), QRect(QPoint(1, 1), QPoint(4, 3)));

  QTest::mouseClick(vp, Qt::LeftButton, {}, center(0, 0));  // a header cell
  EXPECT_EQ(w.grid->Selection(), QRect(QPoint(1, 1), QPoint(4, 3)));
}

TEST(StringGridMouse, DisabledGridTakesNoInput) {
  GridWindow w;
  w.grid->setEnabled(false);
  w.before->setFocus();
  QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.grid->CellRect(2, 2).center());
  EXPECT_EQ(std::make_pair(w.grid->Col(), w.grid->Row()), std::make_pair(1, 1));
  QTest::keyClick(w.before, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), w.after) << "Tab skips the disabled grid";
}

TEST(StringGridMouse, WheelScrollsByRows) {
  RegisterGrid g;
  g.grid.SetRowCount(1000);
  g.grid.show();
  // An angle delta of -120 is one notch of a common wheel towards the user. The check asks only
  // that the top row moved past 1, since the rows per notch depend on settings.
  QWheelEvent wheel(QPointF(50, 50), g.grid.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(g.grid.viewport(), &wheel);
  EXPECT_GT(g.grid.TopRow(), 1);
}

TEST(StringGridLook, VerticalScrollBarOnlyWhenRowsDoNotFit) {
  RegisterGrid g;
  g.grid.show();
  // Each row takes 21 pixels with its line: 9 rows need 189 of the 209, while 11 rows need 231 and
  // call up the bar.
  g.grid.SetRowCount(9);  // header and eight rows of 20 px fit into 209 px
  QApplication::processEvents();
  EXPECT_FALSE(g.grid.verticalScrollBar()->isVisible());
  g.grid.SetRowCount(11);
  QApplication::processEvents();
  EXPECT_TRUE(g.grid.verticalScrollBar()->isVisible());
  EXPECT_FALSE(g.grid.horizontalScrollBar()->isVisible());
}

// A dark desktop palette (the colours of a common dark theme): the lines
// between cells must stand out from the cells, in the header row and below.
TEST(StringGridLook, LinesStayVisibleUnderADarkPalette) {
  RegisterGrid g;
  QPalette dark;
  const std::pair<QPalette::ColorRole, QColor> colours[] = {
      {QPalette::Window, QColor(42, 46, 50)},
      {QPalette::WindowText, QColor(252, 252, 252)},
      {QPalette::Base, QColor(27, 30, 32)},
      {QPalette::Text, QColor(252, 252, 252)},
      {QPalette::Button, QColor(49, 54, 59)},
      {QPalette::ButtonText, QColor(252, 252, 252)},
      {QPalette::Light, QColor(64, 70, 76)},
      {QPalette::Midlight, QColor(56, 61, 67)},
      {QPalette::Mid, QColor(40, 44, 48)},
      {QPalette::Dark, QColor(35, 38, 41)},
      {QPalette::Shadow, QColor(17, 19, 20)},
      {QPalette::Highlight, QColor(61, 174, 233)},
      {QPalette::HighlightedText, QColor(252, 252, 252)},
  };
  for (const auto& [role, colour] : colours) dark.setColor(role, colour);
  g.grid.setPalette(dark);
  g.grid.SetRowText(0, "№\rНазвание");  // the last column stays empty
  g.grid.SetRowCount(4);
  g.grid.show();
  const QImage image = g.grid.viewport()->grab().toImage();
  // Row 0 is a fixed row and row 2 an ordinary one, as the two draw their lines in different
  // colours. Row 1 would not do, since it holds the current cell.
  for (int row : {0, 2}) {
    SCOPED_TRACE(row);
    const QRect left = g.grid.CellRect(4, row), cell = g.grid.CellRect(5, row);
    // The cell has no text, so the pixel at its centre is plain background.
    const int background = qGray(image.pixel(cell.center()));
    // QRect::right() is the last pixel inside the cell, so the line lies one further on; the same
    // holds for bottom() below.
    const int vertical = qGray(image.pixel(left.right() + 1, left.center().y()));
    const int horizontal = qGray(image.pixel(cell.center().x(), cell.bottom() + 1));
    // With this palette the paint code gives grey levels of about 53 for the header cell and 132
    // for its lines, and 29 and 85 below the header, so both differences clear 45.
    EXPECT_GE(std::abs(vertical - background), 45);
    EXPECT_GE(std::abs(horizontal - background), 45);
  }
}

TEST(StringGridAccessibility, ShowsItselfAsATable) {
  RegisterGrid g;
  g.grid.SetRowText(0, "№\rНазвание\rАдрес");
  g.grid.SetRowCount(INT_MAX);
  g.grid.SetRowText(1, "1\rБанк");
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&g.grid);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::Table);
  // Six columns times INT_MAX rows do not fit an int, so the number of children is held at
  // INT_MAX.
  EXPECT_EQ(iface->childCount(), INT_MAX);
  QAccessibleTableInterface* table = iface->tableInterface();
  ASSERT_NE(table, nullptr);
  // The header row is no row of the table: its cells head the columns.
  EXPECT_EQ(table->rowCount(), INT_MAX - 1);
  EXPECT_EQ(table->columnCount(), 6);
  // Table rows start below the header, so table row 0 is grid row 1.
  QAccessibleInterface* cell = table->cellAt(0, 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->role(), QAccessible::Cell);
  EXPECT_EQ(cell->text(QAccessible::Name), "Банк");
  EXPECT_EQ(table->cellAt(0, 1), cell) << "one interface per cell";
  const auto headers = cell->tableCellInterface()->columnHeaderCells();
  ASSERT_EQ(headers.size(), 1);
  EXPECT_EQ(headers[0]->role(), QAccessible::ColumnHeader);
  EXPECT_EQ(headers[0]->text(QAccessible::Name), "Название");
  // Children are numbered row by row with the header included: header column 1 is child 1, and the
  // cell in grid row 1, column 1 is 1 * 6 + 1 = 7.
  EXPECT_EQ(iface->indexOfChild(headers[0]), 1);
  EXPECT_EQ(table->cellAt(INT_MAX - 2, 5)->text(QAccessible::Name), "");
  // The table has INT_MAX - 1 rows, so INT_MAX - 2 is the last valid index and this one, just past
  // it, gives null.
  EXPECT_EQ(table->cellAt(INT_MAX - 1, 0), nullptr);
  EXPECT_EQ(iface->indexOfChild(cell), 7);
}

}  // namespace
