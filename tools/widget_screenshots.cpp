// Draws a register grid with Cyrillic rows and the single-bank grid to PNG
// files, for a look by eye: widget_screenshots [folder] (default /tmp).
#include <QApplication>
#include <QFont>
#include <cstdlib>

#include "StringGrid.h"

int main(int argc, char** argv) {
  // The final 0 keeps a platform already set in the environment. This has to come before
  // QApplication, which picks its platform when constructed.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  QFont font("Liberation Sans");
  // Sizes in pixels, unlike points, do not vary with the screen's DPI.
  font.setPixelSize(11);
  QApplication::setFont(font);
  const QString folder = argc > 1 ? argv[1] : "/tmp";

  StringGrid grid;
  QFont gridFont = font;
  gridFont.setPixelSize(13);
  grid.setFont(gridFont);
  grid.resize(521, 209);
  grid.SetColCount(6);
  grid.SetFixedCols(0);
  grid.SetDefaultRowHeight(20);
  grid.SetColWidthsText("23 111 116 125 72 64");
  grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Twelve rows of 20 pixels need 240, more than the widget's 209, so the last ones fall outside
  // the picture.
  grid.SetRowCount(12);
  grid.SetRowText(0, "№\rНазвание\rАдрес\rСтатус\rПроценты\rКапитал");
  grid.SetRowText(1, "1\rСбербанк\rул. Ленина, 1\rГосударственный\r5\r1000000");
  grid.SetRowText(2, "2\rВТБ\rпр. Мира, 15\rЧастный\r7\r0");
  // The doubled \r leaves the address empty and keeps the status in its own column.
  grid.SetRowText(3, "3\rАльфа\r\rКоммерческий\r9\r250000");
  grid.SetRowText(4, "4\rОчень длинное название банка\rадрес\rстатус\r-3\r2147483647");
  grid.show();
  grid.SetCurrentCell(1, 2);
  grid.setFocus();
  QApplication::processEvents();
  grid.grab().save(folder + "/grid.png");

  StringGrid one;
  QFont oneFont = font;
  oneFont.setPixelSize(13);
  one.setFont(oneFont);
  one.resize(377, 177);
  one.SetColCount(2);
  one.SetRowCount(5);
  one.SetDefaultColWidth(110);
  one.SetDefaultRowHeight(30);
  one.SetColWidthsText("110 265");
  one.SetRowHeightsText("30 34 34 35 34");
  // The column comes before the row: (1, 0) heads the value column, while (0, 1) to (0, 4) label
  // the rows.
  one.SetCells(1, 0, "Банк");
  one.SetCells(0, 1, "Название");
  one.SetCells(0, 2, "Адрес");
  one.SetCells(0, 3, "Статус");
  one.SetCells(0, 4, "Проценты");
  one.SetCells(1, 1, "Сбербанк");
  one.show();
  // Pending show and layout events are handled before the picture is taken.
  QApplication::processEvents();
  one.grab().save(folder + "/grid-one.png");
  return 0;
}
