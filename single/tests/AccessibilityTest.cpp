// The Ledgeone window as a screen reader sees it: the boxes by their labels,
// the grid by its title, with its header row and header column.
#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "Bank_main.h"
#include "StringGrid.h"

namespace {

TEST(LedgeoneAccessibility, BoxesAndGridAreNamedAndHeaded) {
  TForm1 form;
  // The first show event runs FormShow, which writes the header texts into the grid; the header
  // checks below depend on it.
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Each case pairs a control with the label expected to name it and the accessible name that
  // should result. The grid is checked like the edit boxes, with Label5 as its title.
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
      // The label is matched by object, not by text, so another label with the same wording does
      // not count. The collected names serve the failure message.
      if (label->object() == form.findChild<QLabel*>(c.Label)) labels << "linked";
    }
    EXPECT_TRUE(labels.contains("linked")) << labels.join(", ").toStdString();
  }

  auto* grid = form.findChild<StringGrid*>("StringGrid1");
  // In this interface cellAt takes the row first, while the grid's own SetCells takes the column
  // first.
  QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(grid)->tableInterface();
  // The header row heads the value column, the header column each row.
  QAccessibleTableCellInterface* cell = table->cellAt(2, 1)->tableCellInterface();
  // Asserted rather than expected, because the next line indexes the list.
  ASSERT_EQ(cell->columnHeaderCells().size(), 1);
  EXPECT_EQ(cell->columnHeaderCells()[0]->text(QAccessible::Name), "Банк");
  ASSERT_EQ(cell->rowHeaderCells().size(), 1);
  EXPECT_EQ(cell->rowHeaderCells()[0]->text(QAccessible::Name), "Адрес");
  QAccessibleInterface* rowHeader = table->cellAt(3, 0);
  EXPECT_EQ(rowHeader->role(), QAccessible::RowHeader);
  // A row header is expected to name itself as its header. value(0) gives null for an empty list,
  // so a missing header fails the comparison instead of reading out of range.
  EXPECT_EQ(rowHeader->tableCellInterface()->rowHeaderCells().value(0), rowHeader);
  EXPECT_EQ(table->rowDescription(4), "Проценты");
  EXPECT_EQ(table->columnDescription(1), "Банк");
}

}  // namespace
