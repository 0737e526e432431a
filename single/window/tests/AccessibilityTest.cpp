// The Ledgeone window as a screen reader sees it: the boxes by their labels,
// the grid by its title, with its header row and header column.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QLabel>
#include <QTest>

#include "Bank_main.h"
#include "StringGrid.h"

namespace {

TEST(LedgeoneAccessibility, BoxesAndGridAreNamedAndHeaded) {
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const struct {
    const char* Control;
    const char* Label;
    QString Name;
  } cases[] = {{"Edit1", "Label1", "Название"},
               {"Edit2", "Label2", "Адрес"},
               {"Edit3", "Label3", "Статус"},
               {"Edit4", "Label4", "Проценты"},
               {"StringGrid1", "Label5", "Объект класса \"Банк\""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Control);
    auto* control = form.findChild<QWidget*>(c.Control);
    ASSERT_NE(control, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    EXPECT_EQ(iface->text(QAccessible::Name), c.Name);
    QStringList labels;
    for (const auto& [label, relation] : iface->relations(QAccessible::Label)) {
      labels << label->text(QAccessible::Name);
      if (label->object() == form.findChild<QLabel*>(c.Label)) labels << "linked";
    }
    EXPECT_TRUE(labels.contains("linked")) << labels.join(", ").toStdString();
  }

  auto* grid = form.findChild<StringGrid*>("StringGrid1");
  QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(grid)->tableInterface();
  // The table counts the four values; the header row heads the value
  // column, the header column each row.
  EXPECT_EQ(table->rowCount(), 4);
  EXPECT_EQ(table->columnCount(), 2);
  QAccessibleTableCellInterface* cell = table->cellAt(1, 1)->tableCellInterface();
  ASSERT_EQ(cell->columnHeaderCells().size(), 1);
  EXPECT_EQ(cell->columnHeaderCells()[0]->text(QAccessible::Name), "Банк");
  ASSERT_EQ(cell->rowHeaderCells().size(), 1);
  EXPECT_EQ(cell->rowHeaderCells()[0]->text(QAccessible::Name), "Адрес");
  QAccessibleInterface* rowHeader = table->cellAt(2, 0);
  EXPECT_EQ(rowHeader->role(), QAccessible::RowHeader);
  EXPECT_EQ(rowHeader->tableCellInterface()->rowHeaderCells().value(0), rowHeader);
  EXPECT_EQ(rowHeader->text(QAccessible::Name), "Статус");
  EXPECT_EQ(table->rowDescription(3), "Проценты");
  EXPECT_EQ(table->columnDescription(1), "Банк");
  // On focus: the current cell by its headers, and the way out.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(grid)->text(QAccessible::Description),
            "Банк, Название: пусто. Выход из таблицы: Tab");
}

// Every box reads its whole value as one run, a value of one character too.
TEST(LedgeoneAccessibility, BoxesReadTheirWholeValue) {
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"}) {
    SCOPED_TRACE(name);
    auto* box = form.findChild<QWidget*>(name);
    ASSERT_NE(box, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
    QAccessibleTextInterface* text = iface->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, -1), "Создайте объект");
    int start = -1, end = -1;
    text->attributes(14, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 15);
  }
}

}  // namespace
