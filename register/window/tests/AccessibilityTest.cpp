// The register window as a screen reader sees it through QAccessible: names
// and labels of the boxes, the grid as a table with its header row, cell
// texts, the events a display sends, and the selection's size.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "Announcer.h"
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
std::vector<QString> announced;

class RegisterAccessibility : public ::testing::Test {
 protected:
  void SetUp() override {
    tableEvents.clear();
    grid::WatchTableEvents([](QAccessibleTableModelChangeEvent* e) {
      tableEvents.push_back({e->object(), e->modelChangeType(), e->firstRow(), e->lastRow()});
    });
    announced.clear();
    WatchAnnouncements([](QWidget*, const QString& text) { announced.push_back(text); });
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
  }
  void TearDown() override {
    grid::WatchTableEvents(nullptr);
    WatchAnnouncements(nullptr);
  }

  template <class T>
  T* Find(const QString& name) {
    T* widget = form_.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
  }
  StringGrid* Grid() { return Find<StringGrid>("StringGrid1"); }
  QAccessibleInterface* Iface(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
  }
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
      {"Edit1", "Название", "Label2"},        {"Edit2", "Адрес", "Label3"},
      {"Edit3", "Статус", "Label4"},          {"Edit4", "Проценты", "Label5"},
      {"Edit7", "Капитал", "Label6"},         {"Edit5", "Размер массива", nullptr},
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
  EXPECT_TRUE(Iface(Grid())->text(QAccessible::Description).endsWith("Выход из таблицы: Ctrl+Tab"));
  // Every box reads its whole text as one run (Orca's line is made of runs).
  for (const char* box : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7"}) {
    SCOPED_TRACE(box);
    QLineEdit* edit = Find<QLineEdit>(box);
    edit->setText("7");
    int start = -1, end = -1;
    Iface(edit)->textInterface()->attributes(0, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 1);
  }
}

// The table counts the banks, not the header row, whose cells head the
// columns; the № cell heads its row.
TEST_F(RegisterAccessibility, HeaderRowAnswersForEveryColumn) {
  Create("3");
  LoadSample();
  QAccessibleTableInterface* table = Table();
  ASSERT_EQ(table->columnCount(), 6);
  ASSERT_EQ(table->rowCount(), 12);
  for (int col = 0; col < 6; ++col) {
    SCOPED_TRACE(col);
    // A reader asks the first row's cell for its column's header.
    const auto ofFirst = table->cellAt(0, col)->tableCellInterface()->columnHeaderCells();
    ASSERT_EQ(ofFirst.size(), 1);
    QAccessibleInterface* header = ofFirst[0];
    EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(header->text(QAccessible::Name), kHeader[col]);
    EXPECT_EQ(header->tableCellInterface()->columnHeaderCells().value(0), header);
    EXPECT_EQ(Iface(Grid())->indexOfChild(header), col) << "the headers are the first children";
    EXPECT_EQ(table->columnDescription(col), kHeader[col]);
    QAccessibleInterface* cell = table->cellAt(4, col);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 4);
    EXPECT_EQ(Iface(Grid())->child(Iface(Grid())->indexOfChild(cell)), cell);
    const auto ofCell = cell->tableCellInterface()->columnHeaderCells();
    ASSERT_EQ(ofCell.size(), 1);
    EXPECT_EQ(ofCell[0]->text(QAccessible::Name), kHeader[col]);
    const auto rowHeader = cell->tableCellInterface()->rowHeaderCells();
    ASSERT_EQ(rowHeader.size(), 1);
    EXPECT_EQ(rowHeader[0]->text(QAccessible::Name), "5") << "the fifth bank";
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
  EXPECT_EQ(table->cellAt(0, 0)->text(QAccessible::Name), "1");
  EXPECT_EQ(table->rowDescription(11), "12");
  EXPECT_EQ(table->cellAt(12, 0), nullptr) << "no thirteenth bank";
}

// Where a reader reads a row from the cells shown, the № column is always
// among them, however far the view has scrolled sideways.
TEST_F(RegisterAccessibility, EveryRowKeepsItsNumberWhereverTheViewHasScrolled) {
  Create("3");
  LoadSample();
  StringGrid* grid = Grid();
  // Narrower than its columns, as when the vertical bar takes its room.
  grid->resize(grid->width() / 2, grid->height());
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_End);  // «Капитал»
  ASSERT_GT(grid->LeftCol(), 0) << "the № column has scrolled out of view";
  ASSERT_TRUE(grid->CellRect(0, 1).isEmpty());
  QAccessibleTableInterface* table = Table();
  const int rows = table->rowCount();
  for (int row = 0; row < rows; ++row) {
    SCOPED_TRACE(row);
    QAccessibleInterface* number = table->cellAt(row, 0);
    const bool rowShown = !grid->CellRect(5, row + 1).isEmpty();
    EXPECT_EQ(number->state().invisible, !rowShown);
    EXPECT_EQ(table->cellAt(row, 5)->tableCellInterface()->rowHeaderCells().value(0), number);
    EXPECT_EQ(number->text(QAccessible::Name), QString::number(row + 1));
  }
}

// On focus a reader says the table and its description: the current cell,
// then the way out, in few words.
TEST_F(RegisterAccessibility, DescriptionSaysTheCurrentCellAndTheWayOut) {
  Create("3");
  EXPECT_EQ(Iface(Grid())->text(QAccessible::Description),
            "№, строка 1: пусто. Выход из таблицы: Ctrl+Tab");
  LoadSample();
  Grid()->SetCurrentCell(1, 3);
  EXPECT_EQ(Iface(Grid())->text(QAccessible::Description),
            "Название, строка 3: Уралторгбанк. Выход из таблицы: Ctrl+Tab");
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
  // The first bank's row outlives every display below; the third goes with
  // "Наибольший процент".
  const QAccessible::Id held = QAccessible::uniqueId(Table()->cellAt(0, 1));
  const QAccessible::Id gone = QAccessible::uniqueId(Table()->cellAt(2, 1));
  const struct {
    const char* Button;
    const char* What;
  } commands[] = {{"Button3", "load"},
                  {"Button5", "sort"},
                  {"Button7", "remove bankrupts"},
                  {"Button6", "highest percent"},
                  {"Button8", "list"}};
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
    // count with new texts is a change of data in those rows, counted as the
    // table counts them, below the header.
    if (events[0].Type == QAccessibleTableModelChangeEvent::DataChanged) {
      EXPECT_EQ(events[0].FirstRow, 0);
      EXPECT_EQ(events[0].LastRow, Table()->rowCount() - 1);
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

// A command that changes the grid says its result once; one that shows a
// message box has said it there.
TEST_F(RegisterAccessibility, EveryCommandSaysItsResultOnceUnlessABoxDid) {
  auto type = [&](const char* box, const char* text) { Find<QLineEdit>(box)->setText(text); };
  const struct Step {
    const char* What;
    std::function<void()> Do;
    QString Said;  // empty: nothing
    size_t Boxes;
  } steps[] = {
      {"create",
       [&] {
         type("Edit5", "3");
         Press("Button2");
       },
       "", 1},
      {"load a missing file",
       [&] {
         type("Edit6", "нет такого.txt");
         Press("Button3");
       },
       "", 1},
      {"load", [&] { LoadSample(); }, "Загружено банков: 12", 0},
      {"sort", [&] { Press("Button5"); }, "Банки отсортированы по капиталу", 0},
      {"add",
       [&] {
         type("Edit1", "вега");
         type("Edit2", "ул. Лесная, 1");
         type("Edit3", "частный");
         type("Edit4", "7");
         type("Edit7", "0");
         Press("Button1");
       },
       "Банк добавлен, всего 13", 0},
      {"add with no name",
       [&] {
         type("Edit1", "");
         Press("Button1");
       },
       "", 1},
      {"remove bankrupts", [&] { Press("Button7"); }, "Удалено банкротов: 4", 0},
      {"remove none", [&] { Press("Button7"); }, "", 1},
      {"highest percent", [&] { Press("Button6"); }, "Наибольший процент: 11, Старый город", 0},
      {"list", [&] { Press("Button8"); }, "Показано банков: 9", 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.What);
    announced.clear();
    messages_.Reset();
    step.Do();
    EXPECT_EQ(messages_.Messages().size(), step.Boxes);
    if (step.Said.isEmpty()) {
      EXPECT_TRUE(announced.empty()) << announced.front().toStdString();
    } else {
      ASSERT_EQ(announced.size(), 1u);
      EXPECT_EQ(announced[0], step.Said);
    }
  }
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
  EXPECT_EQ(table->rowCount(), 100000);
  EXPECT_TRUE(table->isRowSelected(0));
  EXPECT_TRUE(table->isRowSelected(99999));
  EXPECT_FALSE(table->isRowSelected(100000)) << "past the last row";
  EXPECT_EQ(table->selectedRows().value(0), 0);
  QTest::keyClick(grid, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(table->selectedRowCount(), 99999);
  EXPECT_FALSE(table->isRowSelected(99999));
  EXPECT_EQ(table->selectedColumnCount(), 0) << "the last row is out";
  QTest::keyClick(grid, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(table->selectedRowCount(), 0) << "no row is whole";
  EXPECT_EQ(table->selectedCellCount(), 99999 * 5);
}

}  // namespace
