// Sorting by a column's title or the grid's context menu: the register's
// order changes as the buttons' sorts change it, the title shows an arrow
// until the next change of order, and the result is announced.
#include <QAccessible>
#include <QAction>

#include <string>
#include <vector>

#include "Announcer.h"
#include "RegisterWindow.h"

namespace {

std::vector<QString> announced;

class ColumnSort : public RegisterWindow {
 protected:
  void SetUp() override {
    RegisterWindow::SetUp();
    announced.clear();
    WatchAnnouncements([](QWidget*, const QString& text) { announced.push_back(text); });
    Create("1");
    AddBank("вега", "ул. Садовая, 10", "частный", "5", "100");
    AddBank("Ёлка", "ул. Садовая, 2", "акционерный", "9", "-7");
    AddBank("ель", "пр. Мира", "частный", "5", "0");
    AddBank("альфа", "ул. Садовая, 1", "государственный", "7", "300");
    AddBank("Ель", "наб. Невы", "частный", "5", "100");
  }
  void TearDown() override { WatchAnnouncements(nullptr); }

  void ClickTitle(int col) {
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->CellRect(col, 0).center());
  }
  std::vector<std::string> Column(int col) {
    std::vector<std::string> cells;
    for (int row = 1; row < Grid()->RowCount(); ++row) cells.push_back(Grid()->Cells(col, row));
    return cells;
  }
  QAction* Action(const QString& text) {
    for (QAction* action : Grid()->actions())
      if (action->text() == text) return action;
    ADD_FAILURE() << text.toStdString();
    return nullptr;
  }
  // The arrow: its column, and 1 ascending, -1 descending.
  std::pair<int, int> Arrow() {
    return {Grid()->SortIndicatorCol(),
            Grid()->SortIndicatorOrder() == Qt::AscendingOrder ? 1 : -1};
  }
  // What a screen reader learns of a title: its description.
  QString TitleDescription(int col) {
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(Grid())->tableInterface();
    const auto headers = table->cellAt(0, col)->tableCellInterface()->columnHeaderCells();
    return headers.size() == 1 ? headers[0]->text(QAccessible::Description) : QString("?");
  }
};

TEST_F(ColumnSort, TitleClicksSortAscendingThenDescendingAndTheArrowFollows) {
  ClickTitle(1);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"Альфа", "Вега", "Ёлка", "Ель", "Ель"}));
  // Row numbers follow the new order; the two equal names keep theirs.
  EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(Column(3)[3], "Частный");
  EXPECT_EQ(Column(2)[3], "Пр. Мира");
  EXPECT_EQ(Arrow(), std::make_pair(1, 1));
  EXPECT_EQ(TitleDescription(1), "по возрастанию");
  EXPECT_EQ(announced.back(), "Отсортировано: Название, по возрастанию");

  ClickTitle(1);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"Ель", "Ель", "Ёлка", "Вега", "Альфа"}));
  EXPECT_EQ(Column(2)[0], "Пр. Мира");
  EXPECT_EQ(Arrow(), std::make_pair(1, -1));
  EXPECT_EQ(TitleDescription(1), "по убыванию");
  EXPECT_EQ(announced.back(), "Отсортировано: Название, по убыванию");

  // Another title: ascending again, the arrow moves there.
  ClickTitle(5);
  EXPECT_EQ(Column(5), (std::vector<std::string>{"-7", "0", "100", "100", "300"}));
  EXPECT_EQ(Column(1)[2], "Ель");
  EXPECT_EQ(Arrow(), std::make_pair(5, 1));
  EXPECT_EQ(TitleDescription(1), "");
  EXPECT_EQ(TitleDescription(5), "по возрастанию");
  ClickTitle(2);
  EXPECT_EQ(Column(2), (std::vector<std::string>{"Наб. Невы", "Пр. Мира", "Ул. Садовая, 1",
                                                 "Ул. Садовая, 10", "Ул. Садовая, 2"}));
  ClickTitle(4);
  ClickTitle(4);
  EXPECT_EQ(Column(4), (std::vector<std::string>{"9", "7", "5", "5", "5"}));
  EXPECT_EQ(Arrow(), std::make_pair(4, -1));

  // "№" sorts nothing and leaves the arrow.
  const auto before = AllCells();
  const auto saidBefore = announced.size();
  ClickTitle(0);
  EXPECT_EQ(AllCells(), before);
  EXPECT_EQ(Arrow(), std::make_pair(4, -1));
  EXPECT_EQ(announced.size(), saidBefore);
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(ColumnSort, TheOrderStaysInTheRegisterAndOtherChangesClearTheArrow) {
  ClickTitle(3);
  const std::vector<std::string> statuses = {"Акционерный", "Государственный", "Частный", "Частный",
                                             "Частный"};
  EXPECT_EQ(Column(3), statuses);
  Click(8);  // "Вывести все банки" keeps the order and the arrow
  EXPECT_EQ(Column(3), statuses);
  EXPECT_EQ(Arrow().first, 3);
  EXPECT_EQ(RegisterTexts()[0], "Ёлка\rУл. Садовая, 2\rАкционерный\r9\r-7");

  AddBank("банк", "центр", "бюджетный", "1", "1");  // last, below the sorted ones
  EXPECT_EQ(Column(1), (std::vector<std::string>{"Ёлка", "Альфа", "Вега", "Ель", "Ель", "Банк"}));
  EXPECT_EQ(Arrow().first, -1);

  ClickTitle(1);
  EXPECT_EQ(Arrow().first, 1);
  Click(5);  // "Отсортировать по капиталу"
  EXPECT_EQ(Column(5), (std::vector<std::string>{"300", "100", "100", "1", "0", "-7"}));
  EXPECT_EQ(Arrow().first, -1);
  ClickTitle(1);
  Click(6);  // "Наибольший процент"
  EXPECT_EQ(Arrow().first, -1);
  ClickTitle(1);
  Click(7);  // "Удалить банкротов"
  EXPECT_EQ(Arrow().first, -1);
}

TEST_F(ColumnSort, MenuCommandsSortByTheCurrentCellsColumn) {
  QAction* up = Action("Сортировать по возрастанию");
  QAction* down = Action("Сортировать по убыванию");
  Grid()->SetCurrentCell(4, 2);
  ASSERT_TRUE(down->isEnabled());
  down->trigger();
  EXPECT_EQ(Column(4), (std::vector<std::string>{"9", "7", "5", "5", "5"}));
  // Equal percents keep the order in which the banks were added.
  EXPECT_EQ(Column(1), (std::vector<std::string>{"Ёлка", "Альфа", "Вега", "Ель", "Ель"}));
  EXPECT_EQ(Arrow(), std::make_pair(4, -1));
  EXPECT_EQ(announced.back(), "Отсортировано: Проценты, по убыванию");
  Grid()->SetCurrentCell(1, 1);
  up->trigger();
  EXPECT_EQ(Column(1), (std::vector<std::string>{"Альфа", "Вега", "Ёлка", "Ель", "Ель"}));
  EXPECT_EQ(Arrow(), std::make_pair(1, 1));
  // On "№" there is nothing to sort by.
  Grid()->SetCurrentCell(0, 1);
  EXPECT_FALSE(up->isEnabled());
  EXPECT_FALSE(down->isEnabled());
  Grid()->SetCurrentCell(2, 1);
  EXPECT_TRUE(up->isEnabled());
}

TEST(ColumnSortBeforeCreate, MenuCommandsWaitForTheRegister) {
  MessageRecorder messages;
  TForm1 form;
  form.show();
  auto* grid = form.findChild<StringGrid*>("StringGrid1");
  for (QAction* action : grid->actions())
    if (action->text().startsWith("Сортировать")) {
      EXPECT_FALSE(action->isEnabled());
    }
}

}  // namespace
