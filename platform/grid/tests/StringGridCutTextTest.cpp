// Texts that do not fit their cells: drawn cut with «…», shown whole as the
// cell's tooltip and to a screen reader.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QScrollBar>
#include <memory>
#include <string>

#include "GridTooltip.h"
#include "StringGrid.h"

namespace {

// A cell's text starts this far in from its left edge.
constexpr int kIndent = 2;

// The register window's grid, shown, with enough rows for the vertical
// scroll bar.
std::unique_ptr<StringGrid> RegisterGrid(int rows = 1000) {
  auto grid = std::make_unique<StringGrid>();
  grid->resize(521, 209);
  grid->setProperty("ColCount", 6);
  grid->setProperty("RowCount", rows);
  grid->setProperty("DefaultRowHeight", 20);
  grid->setProperty("FixedCols", 0);
  grid->setProperty("ColWidths", "23 111 116 125 72 64");
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont font = grid->font();
  font.setPixelSize(13);
  grid->setFont(font);
  grid->SetRowText(0, "№\nНазвание\nАдрес\nСтатус\nПроценты\nКапитал");
  grid->show();
  QApplication::processEvents();
  return grid;
}

QImage CellImage(StringGrid& grid, int col, int row) {
  return grid.viewport()->grab(grid.CellRect(col, row) & grid.viewport()->rect()).toImage();
}

QString Elided(const StringGrid& grid, const QString& text, int room) {
  return grid.fontMetrics().elidedText(text, Qt::ElideRight, room);
}

// Each cell is drawn exactly as its text elided to the cell's room by
// QFontMetrics::elidedText, which leaves a text that fits as it is.
TEST(StringGridCutText, TextWiderThanItsCellEndsWithAnEllipsis) {
  struct Case {
    int col, row;
    QString text;
    bool cut;
  };
  const Case cases[] = {
      {1, 1, "Банк", false},
      {1, 2, "Межрегиональный коммерческий банк развития", true},
      {0, 3, "999993", true},  // the № column of a million rows
      {0, 4, "7", false},
      {5, 5, "2147483647", true},
      {4, 0, "Проценты годовых", true},  // a title
  };
  auto grid = RegisterGrid(9);  // no scroll bar
  auto plain = RegisterGrid(9);
  ASSERT_FALSE(grid->verticalScrollBar()->isVisible());
  for (const Case& c : cases) {
    grid->SetCells(c.col, c.row, c.text.toStdString());
    const QString drawn = Elided(*grid, c.text, grid->ColWidth(c.col) - kIndent);
    plain->SetCells(c.col, c.row, drawn.toStdString());
    EXPECT_EQ(drawn != c.text, c.cut) << c.text.toStdString();
    EXPECT_EQ(drawn.endsWith(QChar(0x2026)), c.cut) << drawn.toStdString();
    EXPECT_EQ(grid->IsCut(c.col, c.row), c.cut) << c.text.toStdString();
    EXPECT_EQ(CellImage(*grid, c.col, c.row), CellImage(*plain, c.col, c.row))
        << c.text.toStdString();
    EXPECT_EQ(GridTooltipAt(*grid, c.col, c.row), c.cut ? c.text : QString())
        << c.text.toStdString();
  }
}

// At every width around a text's own, kerned pairs included, the mark comes
// exactly when the text outgrows the room.
TEST(StringGridCutText, EllipsisComesExactlyWhenTheTextOutgrowsItsRoom) {
  auto grid = RegisterGrid(9);
  auto plain = RegisterGrid(9);
  const QFontMetrics fm = grid->fontMetrics();
  for (const QString text :
       {"AVAWATAYLTTo ffi", "Тутуту Гуд ГАЗ", "576567502", "Межрегиональный", "a\tb"}) {
    const int advance = fm.horizontalAdvance(text);
    for (int width = advance - 3; width <= advance + 6; ++width) {
      SCOPED_TRACE(text.toStdString() + " in " + std::to_string(width));
      grid->SetColWidth(1, width);
      plain->SetColWidth(1, width);
      grid->SetCells(1, 1, text.toStdString());
      const QString drawn = advance > width - kIndent ? Elided(*grid, text, width - kIndent) : text;
      plain->SetCells(1, 1, drawn.toStdString());
      EXPECT_EQ(grid->IsCut(1, 1), drawn != text);
      EXPECT_EQ(CellImage(*grid, 1, 1), CellImage(*plain, 1, 1));
    }
  }
}

// With the vertical scroll bar shown, the last column reaches under it. Where
// the grid cannot scroll sideways, a number that fits its column but not what
// the bar leaves of it is cut; where it can, it is not.
TEST(StringGridCutText, ScrollBarCutsTheLastColumnOnlyWhereNoScrollRevealsIt) {
  auto grid = RegisterGrid();
  ASSERT_TRUE(grid->verticalScrollBar()->isVisible());
  const QRect cell = grid->CellRect(5, 1);
  const int seen = grid->viewport()->width() - cell.x() - kIndent;
  ASSERT_LT(seen, cell.width() - kIndent) << "the bar covers part of the column";
  // The longest run of digits that still fits the whole column.
  const QFontMetrics fm = grid->fontMetrics();
  QString number = "5";
  while (fm.horizontalAdvance(number + "7") <= cell.width() - kIndent) number += "7";
  ASSERT_GT(fm.horizontalAdvance(number), seen);
  grid->SetCells(5, 1, number.toStdString());
  EXPECT_TRUE(grid->IsCut(5, 1));
  EXPECT_EQ(GridTooltipAt(*grid, 5, 1), number);
  auto plain = RegisterGrid();
  plain->SetCells(5, 1, Elided(*plain, number, seen).toStdString());
  EXPECT_EQ(CellImage(*grid, 5, 1), CellImage(*plain, 5, 1));

  // A bar to scroll the columns with: nothing is lost, so no mark.
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QApplication::processEvents();
  EXPECT_FALSE(grid->IsCut(5, 1));
  EXPECT_EQ(GridTooltipAt(*grid, 5, 1), QString());
  plain->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QApplication::processEvents();
  plain->SetCells(5, 1, number.toStdString());
  EXPECT_EQ(CellImage(*grid, 5, 1), CellImage(*plain, 5, 1));
}

// The sort arrow takes room from its title.
TEST(StringGridCutText, SortArrowTakesRoomFromTheTitle) {
  auto grid = RegisterGrid(2);
  const QFontMetrics fm = grid->fontMetrics();
  const int room = 64 - kIndent;
  ASSERT_LE(fm.horizontalAdvance("Капитал"), room);
  EXPECT_FALSE(grid->IsCut(5, 0));
  grid->SetSortIndicator(5, Qt::DescendingOrder);
  EXPECT_EQ(grid->IsCut(5, 0), fm.horizontalAdvance("Капитал") > room - 11);
  grid->SetCells(5, 0, "Капитал банка");
  EXPECT_TRUE(grid->IsCut(5, 0));
  EXPECT_EQ(GridTooltipAt(*grid, 5, 0), "Капитал банка");
}

TEST(StringGridCutText, TooltipShowsMarkupAsText) {
  auto grid = RegisterGrid(20);
  const QString name = "<b>Банк</b> «Восток» & партнёры, очень длинное имя";
  grid->SetCells(1, 1, name.toStdString());
  const QString tip = GridTooltipAt(*grid, 1, 1);
  EXPECT_TRUE(tip.contains("&lt;b&gt;Банк&lt;/b&gt; «Восток» &amp; партнёры")) << tip.toStdString();
  // Outside the cells: none.
  QHelpEvent below(QEvent::ToolTip, QPoint(5, grid->height() - 3), QPoint());
  grid->SetRowCount(2);
  QApplication::sendEvent(grid.get(), &below);
  EXPECT_FALSE(below.isAccepted());
}

TEST(StringGridCutText, ScreenReaderGetsTheWholeText) {
  auto grid = RegisterGrid(20);
  const QString name = "Межрегиональный коммерческий банк развития";
  grid->SetCells(1, 2, name.toStdString());
  grid->SetCells(0, 3, "999993");
  ASSERT_TRUE(grid->IsCut(1, 2));
  QAccessibleTableInterface* table =
      QAccessible::queryAccessibleInterface(grid.get())->tableInterface();
  ASSERT_NE(table, nullptr);
  QAccessibleInterface* cell = table->cellAt(1, 1);  // the table's rows start below the header
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text(QAccessible::Name), name);
  EXPECT_EQ(cell->textInterface()->text(0, -1), name);
  EXPECT_EQ(table->cellAt(2, 0)->text(QAccessible::Name), "999993");
}

}  // namespace
