// The register window as a screen reader sees it through QAccessible: names
// and labels of the boxes, the grid as a table with its header row, cell
// texts, the events a display sends, and the selection's size.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Banks_main.h"
#include "GridAccessible.h"
#include "KeyTyping.h"
#include "MessageRecorder.h"
#include "StringGrid.h"

namespace {

const std::vector<QString> kHeader = {"№", "Название", "Адрес", "Статус", "Проценты", "Капитал"};

struct TableEvent {
  QObject* Grid;
  QAccessibleTableModelChangeEvent::ModelChangeType Type;
  int FirstRow, LastRow;
};
std::vector<TableEvent> tableEvents;

class RegisterAccessibility : public ::testing::Test {
 protected:
  void SetUp() override {
    tableEvents.clear();
    grid::WatchTableEvents([](QAccessibleTableModelChangeEvent* e) {
      tableEvents.push_back({e->object(), e->modelChangeType(), e->firstRow(), e->lastRow()});
    });
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
  }
  void TearDown() override { grid::WatchTableEvents(nullptr); }

  template <class T>
  T* Find(const QString& name) {
    T* widget = form_.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
  }
  StringGrid* Grid() { return Find<StringGrid>("StringGrid1"); }
  QAccessibleInterface* Iface(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
  QAccessibleTableInterface* Table() { return Iface(Grid())->tableInterface(); }

  void Create(const QString& size) {
    QLineEdit* box = Find<QLineEdit>("Edit5");
    box->setText(size);
    QTest::mouseClick(Find<QPushButton>("Button2"), Qt::LeftButton);
    messages_.Reset();
  }
  void Press(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
  void LoadSample() {
    Find<QLineEdit>("Edit6")->setText(LEDGER_EXAMPLES_DIR "/Banks.txt");
    Press("Button3");
  }
  // The events of one display arrive when the event loop next runs.
  std::vector<TableEvent> EventsAfter() {
    QApplication::processEvents();
    std::vector<TableEvent> events = tableEvents;
    tableEvents.clear();
    return events;
  }

  // The names of the interfaces that label an object.
  QStringList LabelsOf(QObject* object) {
    QStringList names;
    for (const auto& [label, relation] : Iface(object)->relations(QAccessible::Label))
      names << label->text(QAccessible::Name);
    return names;
  }

  MessageRecorder messages_;
  TForm1 form_;
};

TEST_F(RegisterAccessibility, EveryBoxAndTheGridAreNamedByWhatTheyHold) {
  struct Case {
    const char* Control;
    QString Name;
    const char* Label;  // the label linked to it, if any
  };
  const Case cases[] = {
      {"Edit1", "Название", "Label2"},       {"Edit2", "Адрес", "Label3"},
      {"Edit3", "Статус", "Label4"},         {"Edit4", "Проценты", "Label5"},
      {"Edit7", "Капитал", "Label6"},        {"Edit5", "Размер массива", nullptr},
      {"Edit6", "Имя файла банков", nullptr}, {"StringGrid1", "Массив банков города", "Label1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Control);
    QWidget* control = Find<QWidget>(c.Control);
    EXPECT_EQ(Iface(control)->text(QAccessible::Name), c.Name);
    if (c.Label) {
      EXPECT_EQ(Find<QLabel>(c.Label)->buddy(), control);
      EXPECT_TRUE(LabelsOf(control).contains(c.Name)) << LabelsOf(control).join(", ").toStdString();
    }
  }
  EXPECT_TRUE(Iface(Grid())->text(QAccessible::Description).contains("Ctrl+Tab"));
}

TEST_F(RegisterAccessibility, HeaderRowAnswersForEveryColumn) {
  Create("3");
  LoadSample();
  QAccessibleTableInterface* table = Table();
  ASSERT_EQ(table->columnCount(), 6);
  ASSERT_EQ(table->rowCount(), 13);
  for (int col = 0; col < 6; ++col) {
    SCOPED_TRACE(col);
    QAccessibleInterface* header = table->cellAt(0, col);
    EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(header->text(QAccessible::Name), kHeader[col]);
    // A reader asks the first row's cell for its column's header.
    const auto ofHeader = header->tableCellInterface()->columnHeaderCells();
    ASSERT_EQ(ofHeader.size(), 1);
    EXPECT_EQ(ofHeader[0], header);
    QAccessibleInterface* cell = table->cellAt(5, col);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    const auto ofCell = cell->tableCellInterface()->columnHeaderCells();
    ASSERT_EQ(ofCell.size(), 1);
    EXPECT_EQ(ofCell[0]->text(QAccessible::Name), kHeader[col]);
    EXPECT_TRUE(cell->tableCellInterface()->rowHeaderCells().isEmpty()) << "no fixed column";
    // The Text interface reads what the grid shows.
    QAccessibleTextInterface* text = cell->textInterface();
    ASSERT_NE(text, nullptr);
    const QString shown = QString::fromStdString(Grid()->Cells(col, 5));
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(text->characterCount(), shown.size());
    EXPECT_EQ(text->text(0, text->characterCount()), shown);
    EXPECT_EQ(text->text(1, -1), shown.mid(1));
    EXPECT_EQ(cell->text(QAccessible::Name), shown);
  }
  EXPECT_EQ(table->cellAt(1, 0)->text(QAccessible::Name), "1");
}

// After a display with no bank the header row is an ordinary row: it is no
// header any more, and nothing is any cell's header.
TEST_F(RegisterAccessibility, OrdinaryHeaderRowIsNoHeader) {
  Create("3");
  Press("Button8");  // "Вывести все банки" with no live bank
  QAccessibleInterface* first = Table()->cellAt(0, 1);
  EXPECT_EQ(first->role(), QAccessible::Cell);
  EXPECT_EQ(first->text(QAccessible::Name), "Название");
  EXPECT_TRUE(first->tableCellInterface()->columnHeaderCells().isEmpty());
}

TEST_F(RegisterAccessibility, EveryDisplaySendsOneModelChange) {
  Create("3");
  EXPECT_EQ(EventsAfter().size(), 1u) << "the create";
  // Row 1 outlives every display below; row 3 goes with "Наибольший процент".
  const QAccessible::Id held = QAccessible::uniqueId(Table()->cellAt(1, 1));
  const QAccessible::Id gone = QAccessible::uniqueId(Table()->cellAt(3, 1));
  const struct {
    const char* Button;
    const char* What;
  } commands[] = {{"Button3", "load"}, {"Button5", "sort"}, {"Button7", "remove bankrupts"},
                  {"Button6", "highest percent"}, {"Button8", "list"}};
  Find<QLineEdit>("Edit6")->setText(LEDGER_EXAMPLES_DIR "/Banks.txt");
  for (const auto& command : commands) {
    SCOPED_TRACE(command.What);
    Press(command.Button);
    messages_.Reset();
    const std::vector<TableEvent> events = EventsAfter();
    // A load of twelve rows is one event, not one per row.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Grid, Grid());
    // The row count changes (or may), so readers start afresh; the same row
    // count with new texts is a change of data in those rows.
    if (events[0].Type == QAccessibleTableModelChangeEvent::DataChanged) {
      EXPECT_EQ(events[0].FirstRow, 1);
      EXPECT_EQ(events[0].LastRow, Grid()->RowCount() - 1);
    } else {
      EXPECT_EQ(events[0].Type, QAccessibleTableModelChangeEvent::ModelReset);
    }
  }
  // A cell that a reader held from before is still there and reads anew;
  // one whose row went is gone.
  QAccessibleInterface* cell = QAccessible::accessibleInterface(held);
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->isValid());
  EXPECT_EQ(cell->text(QAccessible::Name), QString::fromStdString(Grid()->Cells(1, 1)));
  EXPECT_FALSE(cell->text(QAccessible::Name).isEmpty());
  EXPECT_EQ(QAccessible::accessibleInterface(gone), nullptr);
}

TEST_F(RegisterAccessibility, SelectedRowsAreCountedExactly) {
  Create("100000");
  StringGrid* grid = Grid();
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
  QAccessibleTableInterface* table = Table();
  EXPECT_EQ(table->selectedRowCount(), 100000);
  EXPECT_EQ(table->selectedCellCount(), 600000);
  EXPECT_EQ(table->selectedColumnCount(), 6);
  EXPECT_TRUE(table->isRowSelected(100000));
  EXPECT_FALSE(table->isRowSelected(0));
  QTest::keyClick(grid, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(table->selectedRowCount(), 99999);
  EXPECT_EQ(table->selectedColumnCount(), 0) << "the last row is out";
  QTest::keyClick(grid, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(table->selectedRowCount(), 0) << "no row is whole";
  EXPECT_EQ(table->selectedCellCount(), 99999 * 5);
}

}  // namespace
