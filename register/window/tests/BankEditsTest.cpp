// One bank changed, chosen banks removed, every change undone and redone,
// the close question after each kind of change, and finding a cell: all
// through the window's keys, menu actions and dialogs.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Announcer.h"
#include "AnsweredQuestions.h"
#include "BankCommands.h"
#include "PasteCommand.h"
#include "QuestionBox.h"
#include "RegisterWindow.h"

namespace {

// The list is a function-local static and outlives each test, so SetUp() has to empty it before a
// test reads Heard().back().
std::vector<QString>& Heard() {
  static std::vector<QString> heard;
  return heard;
}

// Each test starts with three banks in the grid: Вега on row 1, Альфа on row 2, Звезда on row 3.
// The row numbers, names and counts expected below rest on that order and on the values given in
// SetUp().
class BankEdits : public RegisterWindow {
 protected:
  void SetUp() override {
    RegisterWindow::SetUp();
    WatchAnnouncements([](QWidget*, const QString& text) { Heard().push_back(text); });
    Create("1");
    AddBank("вега", "центр", "частный", "5", "100");
    AddBank("альфа", "мира", "ооо", "9", "0");
    AddBank("звезда", "невы", "зао", "7", "300");
    // Drops what creating the register and adding the banks left behind, since tests compare the
    // whole message list and read the last announcement.
    messages_.Reset();
    Heard().clear();
    Focus();
  }
  // Dialogs take the activation with them.
  void Focus() {
    // Activation comes from the window system and may arrive late, and shortcuts need an active
    // window. Hence the wait before the grid takes the focus.
    form_.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form_));
    Grid()->setFocus();
  }
  // The callback is not owned by the fixture, so it is withdrawn here; otherwise later
  // announcements would go on filling Heard().
  void TearDown() override { WatchAnnouncements(nullptr); }

  // Matches by prefix because the undo and redo texts carry the name of the step, as in "Отменить:
  // удаление 1 банка". The first match wins, so a prefix shared by two commands depends on their
  // order. Without a match the test is marked failed and null comes back.
  QAction* Action(const QString& prefix) {
    for (QAction* action : Grid()->actions())
      if (action->text().startsWith(prefix)) return action;
    ADD_FAILURE() << "no action " << prefix.toStdString();
    return nullptr;
  }
  // Runs `inside` on the modal dialog that `open` shows.
  void WithDialog(const std::function<void()>& open, const std::function<void(QDialog*)>& inside) {
    bool ran = false;
    // `open` blocks while the modal dialog is up, so the work is queued first and runs inside the
    // dialog's own event loop. `inside` has to close the dialog, or `open` does not return.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // A failed ASSERT leaves just this lambda. `ran` then stays false and the check after `open`
      // fails as well.
      ASSERT_NE(dialog, nullptr);
      ran = true;
      inside(dialog);
    });
    open();
    EXPECT_TRUE(ran);
  }
  // The edit box is looked up by object name and must exist, as the result is used unchecked.
  // setText replaces the whole content.
  static void SetBox(QDialog* dialog, const char* name, const QString& text) {
    dialog->findChild<QLineEdit*>(name)->setText(text);
  }
  static void Press(QDialog* dialog, const char* name) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(name), Qt::LeftButton);
  }
  // Gives the last question asked by this attempt to close, or nullopt if the window raised none.
  // Older questions are cleared first so that they can't be taken for new ones.
  std::optional<std::string> CloseQuestion() {
    answers_.CloseQuestions.clear();
    form_.close();
    if (answers_.CloseQuestions.empty()) return std::nullopt;
    return answers_.CloseQuestions.back();
  }
  // Joins the name column from row 1 on, as row 0 holds the titles. The names are single words, so
  // one string shows both the count and the order of the banks; a grid without banks gives an
  // empty string.
  QString Names() {
    QString names;
    for (int row = 1; row < Grid()->RowCount(); ++row)
      names += QString::fromStdString(Grid()->Cells(1, row)) + " ";
    return names.trimmed();
  }

  // `Yes` sets the reply to the questions asked, whose texts collect in `Questions`; those about
  // closing are read from `CloseQuestions`.
  AnsweredQuestions answers_;
};

TEST_F(BankEdits, ChangeDialogShowsTheBankAndChecksAsAddDoes) {
  struct Case {
    const char* name;
    const char* percent;
    const char* capital;
    const char* refusal;  // null: accepted
    // Compared for accepted input alone; refused rows leave it empty.
    const char* shownCapital;
  };
  const char* const kEmpty =
      "Произошла ошибка. Возможно, вы забыли заполнить одно из полей. Попробуйте еще раз.";
  // The refused cases must stay ahead of the accepted ones: they expect row 2 to hold the
  // untouched Альфа with 9 and 0, which the first accepted case overwrites. Among the accepted,
  // "$1F" is read as hexadecimal, 1*16 + 15 = 31, and both plain and no-break spaces between digit
  // groups are dropped.
  const Case cases[] = {
      {"", "5", "1", kEmpty, ""},
      {"Создайте массив", "5", "1", kEmpty, ""},
      {"ока", "-7%", "1", "Проценты: «-7%» — нужно целое число", ""},
      {"ока", "5", "3000000000",
       "Капитал: «3000000000» — нужно целое число от -2147483648 до 2147483647", ""},
      {"ока", "5", "7,5", "Капитал: «7,5» — нужно целое число", ""},
      {"ока", "5", "150 000 руб.", "Капитал: «150 000 руб.» — нужно целое число", ""},
      {"ока", "", "$1F", nullptr, "31"},
      {"ока", "", "1 500 000", nullptr, "1500000"},
      {"ока", "", "1\u00A0500", nullptr, "1500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.Reset();
    Focus();
    // Column first, then row: the row picks the bank Альфа, and the command works from the status
    // column as well as from the name.
    Grid()->SetCurrentCell(3, 2);
    bool stayed = false;
    WithDialog([&] { QTest::keyClick(Grid(), Qt::Key_F2); },
               [&](QDialog* dialog) {
                 EXPECT_EQ(dialog->windowTitle(), "Изменить банк");
                 // No case edits the address, so this holds in each pass, even after the bank has
                 // been renamed.
                 EXPECT_EQ(dialog->findChild<QLineEdit*>("Address")->text(), "Мира");
                 for (const char* label : {"Название", "Адрес", "Статус", "Проценты", "Капитал"}) {
                   bool found = false;
                   for (QLabel* l : dialog->findChildren<QLabel*>()) found |= l->text() == label;
                   EXPECT_TRUE(found) << label;
                 }
                 SetBox(dialog, "Name", c.name);
                 SetBox(dialog, "Percent", c.percent);
                 SetBox(dialog, "Capital", c.capital);
                 Press(dialog, "Ok");
                 stayed = dialog->isVisible();
                 // A refusal keeps the dialog open with the typed text for correction. It then has
                 // to be cancelled here, or the key press that opened it would not return.
                 if (stayed) {
                   EXPECT_EQ(dialog->findChild<QLineEdit*>("Name")->text(), c.name);
                   Press(dialog, "Cancel");
                 }
               });
    EXPECT_EQ(stayed, c.refusal != nullptr);
    if (!c.refusal) {
      EXPECT_TRUE(messages_.Messages().empty());
      // Texts come back with a capital first letter, and the empty percent box counts as 0.
      EXPECT_EQ(Cells(2), (Row{"2", "Ока", "Мира", "Ооо", "0", c.shownCapital}));
    } else {
      EXPECT_EQ(messages_.Messages(), (Messages{{c.refusal, MessageKind::Information}}));
      EXPECT_EQ(Cells(2), (Row{"2", "Альфа", "Мира", "Ооо", "9", "0"}));
    }
  }
}

TEST_F(BankEdits, RemovalAsksFirst) {
  // The refusal comes first because it must leave all three banks in place for the pass that
  // removes two of them.
  for (const bool yes : {false, true}) {
    answers_.Yes = yes;
    answers_.Questions.clear();
    Focus();
    Grid()->SetCurrentCell(2, 1);
    // Extends the selection from row 1 to row 2, so the command covers Вега and Альфа and Звезда
    // remains.
    QTest::keyClick(Grid(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(Grid(), Qt::Key_Delete);
    EXPECT_EQ(answers_.Questions, std::vector<std::string>{"Удалить выбранные банки (2)?"});
    EXPECT_EQ(Names(), yes ? "Звезда" : "Вега Альфа Звезда");
  }
  EXPECT_EQ(Action("Отменить")->text(), "Отменить: удаление 2 банков");
  EXPECT_EQ(Heard().back(), "Удалено банков: 2");
}

TEST_F(BankEdits, EveryKindOfStepUndoneAndRedone) {
  struct Case {
    const char* name;
    std::function<void()> step;
    QString undo;
  };
  // Each case ends undone, so each step starts from the same three banks. A step must also change
  // the names or their order, since the loop compares nothing but Names().
  const std::vector<Case> cases = {
      {"add", [&] { AddBank("ока", "x", "y", "1", "2"); }, "Отменить: добавление банка"},
      {"sort", [&] { Click(5); }, "Отменить: сортировка по капиталу"},
      {"highest percent", [&] { Click(6); }, "Отменить: сортировка по проценту"},
      {"bankrupts", [&] { Click(7); }, "Отменить: удаление банкротов"},
      {"remove",
       [&] {
         Grid()->SetCurrentCell(1, 1);
         QTest::keyClick(Grid(), Qt::Key_Delete);
       },
       "Отменить: удаление 1 банка"},
      {"change",
       [&] {
         Grid()->SetCurrentCell(1, 3);
         // Return opens the same dialog as F2 does in the test above.
         WithDialog([&] { QTest::keyClick(Grid(), Qt::Key_Return); },
                    [&](QDialog* dialog) {
                      SetBox(dialog, "Name", "нева");
                      EXPECT_TRUE(dialog->findChild<QPushButton*>("Ok")->isDefault());
                      Press(dialog, "Ok");
                    });
       },
       "Отменить: изменение банка"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Names() reads the grid, so all banks are listed before each of the two readings to make them
    // comparable. Listing them is no step of its own: the undo text checked below still names the
    // case's step.
    Click(8);
    Focus();
    const QString before = Names();
    c.step();
    Click(8);
    const QString after = Names();
    EXPECT_NE(after, before);
    Focus();
    QAction* undo = Action("Отменить");
    EXPECT_EQ(undo->text(), c.undo);
    QTest::keyClick(&form_, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Names(), before);
    // "Отменить:" has 9 characters, so mid(9) keeps the space and the step's name: " добавление
    // банка" follows "Повторить:".
    EXPECT_EQ(Action("Повторить")->text(), "Повторить:" + c.undo.mid(9));
    QTest::keyClick(&form_, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Names(), after);
    // Undone once more so that Ctrl+Shift+Z, the second key for redo, has a step to bring back.
    QTest::keyClick(&form_, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&form_, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Names(), after);
    // Leaves the register as the case found it, which the next case relies on.
    QTest::keyClick(&form_, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Names(), before);
  }
  // All undone, back to the three banks typed in; nothing left to undo but
  // the adds.
  while (Action("Отменить")->isEnabled()) Action("Отменить")->trigger();
  // With no step left the text falls back to the bare command, without a colon or a step name.
  EXPECT_EQ(Action("Отменить")->text(), "Отменить");
  EXPECT_EQ(Grid()->RowCount(), 1);
  // Banks whose adding was undone are no loss, so the window closes without asking.
  EXPECT_EQ(CloseQuestion(), std::nullopt);
}

TEST_F(BankEdits, CloseQuestionNamesWhatWouldBeLost) {
  EXPECT_EQ(CloseQuestion(),
            "Сохранить изменения банков? Без сохранения будут потеряны: 3 добавленных банка.");
  Focus();
  Grid()->SetCurrentCell(1, 1);
  QTest::keyClick(Grid(), Qt::Key_Delete);
  // Sorting changes the register but has no part in the question; the text below gains the removed
  // bank and nothing about the order.
  Click(5);
  // The counts are not set off against each other: the removed bank was one of the three added,
  // and still 3 added and 1 removed are named.
  EXPECT_EQ(CloseQuestion(),
            "Сохранить изменения банков? Без сохранения будут потеряны: 3 добавленных банка, "
            "1 удалённый банк.");
  Grid()->SetCurrentCell(1, 1);
  // Ok with nothing edited still counts as a changed bank. The question lists added, changed,
  // removed in that fixed order, whatever order they happened in.
  WithDialog([&] { Action("Изменить банк")->trigger(); },
             [&](QDialog* dialog) { Press(dialog, "Ok"); });
  EXPECT_EQ(CloseQuestion(),
            "Сохранить изменения банков? Без сохранения будут потеряны: 3 добавленных банка, "
            "1 изменённый банк, 1 удалённый банк.");
}

TEST_F(BankEdits, FindGoesCellByCellAndSaysWhatItFound) {
  // The find dialog is not modal, so WithDialog(), which looks for the active modal widget, can't
  // be used; the visible dialog is picked by its title instead.
  QTest::keyClick(&form_, Qt::Key_F, Qt::ControlModifier);
  QDialog* dialog = nullptr;
  for (QDialog* d : form_.findChildren<QDialog*>())
    if (d->windowTitle() == "Найти" && d->isVisible()) dialog = d;
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->isModal());
  EXPECT_TRUE(dialog->findChild<QRadioButton*>("Down")->isChecked());
  EXPECT_EQ(dialog->findChild<QComboBox*>("Where")->itemText(0), "Во всех столбцах");
  auto* what = dialog->findChild<QLineEdit*>("What");
  // Finds "Звезда" although the case differs.
  what->setText("ЗВЕЗДА");
  EXPECT_TRUE(dialog->findChild<QPushButton*>("FindNext")->isDefault());
  Press(dialog, "FindNext");
  EXPECT_EQ(Grid()->Row(), 3);
  EXPECT_EQ(Grid()->Col(), 1);
  EXPECT_EQ(Grid()->Selection(), QRect(1, 3, 1, 1));
  EXPECT_EQ(Heard().back(), "Найдено: строка 3, Название");
  // Numbers as shown; F3 and Shift+F3 with the dialog closed.
  what->setText("0");
  // The search goes on behind the current cell, the name on row 3, so the next zero is in that
  // row's 300 and not in the 100 of row 1.
  Press(dialog, "FindNext");
  EXPECT_EQ(Heard().back(), "Найдено: строка 3, Капитал");
  Press(dialog, "Cancel");
  EXPECT_FALSE(dialog->isVisible());
  Focus();
  // Nothing follows the last cell, so the search wraps to the top and stops at the 100 of row 1.
  // Backwards from there no cell holds a zero, so the next key wraps to the end and finds 300
  // again.
  QTest::keyClick(&form_, Qt::Key_F3);
  EXPECT_EQ(Heard().back(), "Найдено: строка 1, Капитал (поиск продолжен с начала)");
  QTest::keyClick(&form_, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(Heard().back(), "Найдено: строка 3, Капитал (поиск продолжен с конца)");
  // No hit anywhere.
  Focus();
  QTest::keyClick(&form_, Qt::Key_F, Qt::ControlModifier);
  // The pointer from the first opening is used again: Cancel hides the dialog, and Ctrl+F shows
  // the same one.
  what->setText("нева");
  Press(dialog, "FindNext");
  EXPECT_EQ(messages_.Messages(),
            (Messages{{"Не удаётся найти \"нева\"", MessageKind::Information}}));
  // A search without a hit leaves the current cell where it was.
  EXPECT_EQ(Grid()->Row(), 3);
}

TEST_F(BankEdits, ContextMenuListsTheCommandsWithTheirKeys) {
  struct Expected {
    const char* text;
    QKeySequence key;
  };
  const Expected expected[] = {
      {"Отменить", QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {"Повторить", QKeySequence(Qt::CTRL | Qt::Key_Y)},
      {"Изменить банк…", QKeySequence(Qt::Key_F2)},
      {"Удалить банки…", QKeySequence(Qt::Key_Delete)},
      {"Найти…", QKeySequence(Qt::CTRL | Qt::Key_F)},
      {"Найти далее", QKeySequence(Qt::Key_F3)},
      {"Найти ранее", QKeySequence(Qt::SHIFT | Qt::Key_F3)},
  };
  for (const Expected& e : expected) {
    // The ellipsis in "Найти…" matters, as the bare word would also fit "Найти далее" and "Найти
    // ранее".
    QAction* action = Action(e.text);
    ASSERT_NE(action, nullptr) << e.text;
    EXPECT_EQ(action->shortcut(), e.key) << e.text;
    EXPECT_TRUE(action->isShortcutVisibleInContextMenu()) << e.text;
  }
  // The banks added in SetUp() can be undone, while nothing has been undone yet that could be
  // repeated.
  EXPECT_TRUE(Action("Отменить")->isEnabled());
  EXPECT_FALSE(Action("Повторить")->isEnabled());
  EXPECT_EQ(Action("Повторить")->text(), "Повторить");
}

}  // namespace

namespace {

// Whatever changes the register clears a column's sort arrow, a bank
// changed in place too; an undo of the sort as well.
TEST_F(BankEdits, AChangeOrAnUndoClearsTheSortArrow) {
  const auto clickTitle = [this](int col) {
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->CellRect(col, 0).center());
  };
  clickTitle(1);
  // The arrow must be there first, or finding it gone later would prove nothing.
  ASSERT_EQ(Grid()->SortIndicatorCol(), 1);
  EXPECT_EQ(Names(), "Альфа Вега Звезда");
  Grid()->SetCurrentCell(2, 2);
  WithDialog([&] { Action("Изменить банк")->trigger(); },
             [&](QDialog* dialog) {
               // The new name belongs behind Звезда, but the bank stays on row 2. The names are
               // then no longer in order, which is why the arrow has to go.
               SetBox(dialog, "Name", "ярус");
               Press(dialog, "Ok");
             });
  EXPECT_EQ(Names(), "Альфа Ярус Звезда");
  EXPECT_EQ(Grid()->SortIndicatorCol(), -1);
  EXPECT_EQ(Grid()->Row(), 2);

  clickTitle(1);
  ASSERT_EQ(Grid()->SortIndicatorCol(), 1);
  // Takes back the second sort alone; the new name remains and the order is again the one before
  // the title was clicked.
  Action("Отменить")->trigger();
  EXPECT_EQ(Names(), "Альфа Ярус Звезда");
  EXPECT_EQ(Grid()->SortIndicatorCol(), -1);
}

}  // namespace

namespace {

// A double click acts on the cell under its first press: on the last row,
// shown only in part, the press scrolls the rows, and the second press
// lands below them.
TEST_F(BankEdits, DoubleClickOnARowShownInPartEditsThatRowsBank) {
  for (const char* name : {"гамма", "дельта", "ель", "жук", "зубр", "икар"})
    AddBank(name, "адрес", "зао", "1", "2");
  QWidget* viewport = Grid()->viewport();
  const QRect last = Grid()->CellRect(1, 9);
  ASSERT_FALSE(last.isEmpty());
  // Whether the row is cut off depends on the window and row heights, so it is checked before the
  // test relies on it.
  ASSERT_GT(last.bottom(), viewport->height() - 1) << "the last row is meant to be cut off";
  // One pixel above the viewport's bottom line, inside the part of the row that still shows.
  const QPoint point(last.center().x(), viewport->height() - 2);
  QString shown;
  // A double click is a click, then a second press sent as a double click.
  WithDialog(
      [&] {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, point);
      },
      [&](QDialog* dialog) {
        shown = dialog->findChild<QLineEdit*>("Name")->text();
        Press(dialog, "Cancel");
      });
  EXPECT_EQ(shown, "Икар");
  EXPECT_EQ(Grid()->Row(), 9);
}

}  // namespace

namespace {

// In the open dialog, F3 and Shift+F3 go on with the last search; a hit the
// dialog would cover makes it move out of the way.
TEST_F(BankEdits, FindDialogTakesF3AndKeepsClearOfTheHit) {
  // A second bank of the same name, on row 4, gives F3 a further hit to go to.
  AddBank("звезда", "мира", "ооо", "1", "2");
  QTest::keyClick(&form_, Qt::Key_F, Qt::ControlModifier);
  QDialog* dialog = nullptr;
  for (QDialog* d : form_.findChildren<QDialog*>())
    if (d->windowTitle() == "Найти" && d->isVisible()) dialog = d;
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  // The dialog's frame is measured in screen coordinates and CellRect() in those of the viewport,
  // so the cell is mapped before the two are compared.
  const auto globalCell = [this](int col, int row) {
    const QRect cell = Grid()->CellRect(col, row);
    return QRect(Grid()->viewport()->mapToGlobal(cell.topLeft()), cell.size());
  };
  // Over the first hit.
  dialog->move(globalCell(1, 3).topLeft() - QPoint(20, 10));
  ASSERT_TRUE(dialog->frameGeometry().intersects(globalCell(1, 3)));
  dialog->findChild<QLineEdit*>("What")->setText("звезда");
  Press(dialog, "FindNext");
  EXPECT_EQ(Grid()->Row(), 3);
  EXPECT_FALSE(dialog->frameGeometry().intersects(globalCell(1, 3)));

  QWidget* what = dialog->findChild<QLineEdit*>("What");
  // Sent to the dialog's own edit box, not to the main window, so the dialog itself has to handle
  // the key.
  QTest::keyClick(what, Qt::Key_F3);
  EXPECT_EQ(Grid()->Row(), 4);
  EXPECT_EQ(Heard().back(), "Найдено: строка 4, Название");
  QTest::keyClick(what, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(Grid()->Row(), 3);
  EXPECT_TRUE(dialog->isVisible());
}

}  // namespace

namespace {

// Rows copied in this grid or a spreadsheet are added behind the banks after
// a question, as one step; a refused row adds nothing and says why.
TEST_F(BankEdits, PasteAddsCopiedRowsAfterTheQuestion) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  Grid()->SetCurrentCell(1, 1);
  QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(Grid(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(answers_.Questions, std::vector<std::string>{"Добавить банки из буфера обмена: 3?"});
  EXPECT_EQ(Names(), "Вега Альфа Звезда Вега Альфа Звезда");
  // Pasted rows are numbered on from the existing ones, not with the numbers they had where they
  // were copied.
  EXPECT_EQ(Grid()->Cells(0, 6), "6");
  EXPECT_EQ(Heard().back(), "Добавлено банков: 3");
  // One undo takes away all three pasted banks.
  Action("Отменить")->trigger();
  EXPECT_EQ(Names(), "Вега Альфа Звезда");

  // Calc's form: a header, Windows line ends, a trailing empty line.
  clipboard->setText(
      "Название\tАдрес\tСтатус\tПроценты\tКапитал\r\nомега\tнабережная\tзао\t3\t1 500\r\n\r\n");
  answers_.Yes = false;
  QTest::keyClick(Grid(), Qt::Key_Insert, Qt::ShiftModifier);
  // Neither the header nor the empty last line is counted as a bank.
  EXPECT_EQ(answers_.Questions.back(), "Добавить банки из буфера обмена: 1?");
  EXPECT_EQ(Names(), "Вега Альфа Звезда");
  answers_.Yes = true;
  QTest::keyClick(Grid(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Names(), "Вега Альфа Звезда Омега");
  EXPECT_EQ(Grid()->Cells(5, 4), "1500");

  // Emptied so that the next check can show that a bad row is refused before the question is
  // asked.
  answers_.Questions.clear();
  clipboard->setText("сигма\tул. 1\tзао\t7,5\t100\n");
  QTest::keyClick(Grid(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(answers_.Questions.empty());
  EXPECT_EQ(messages_.Messages(),
            (Messages{{"Банки из буфера обмена не добавлены: 1 ошибка.\nСтрока 1, Проценты: "
                       "«7,5» не целое число: дробная часть не нулевая",
                       MessageKind::Warning}}));
  EXPECT_EQ(Names(), "Вега Альфа Звезда Омега");
}

}  // namespace

// Counts in the questions have their digits in groups, as in Russian
// writing (a narrow no-break space).
TEST(BankQuestions, CountsInDigitGroups) {
  EXPECT_EQ(RemoveQuestion(1000000).toStdString(),
            "Удалить выбранные банки (1\u202F000\u202F000)?");
  // Three digits form a single group, so no space is inserted.
  EXPECT_EQ(RemoveQuestion(999).toStdString(), "Удалить выбранные банки (999)?");
  EXPECT_EQ(PasteQuestion(12345).toStdString(), "Добавить банки из буфера обмена: 12\u202F345?");
}
