// The filter in the register window: its dialog, "Отобрать по значению",
// "Снять фильтр", every command on the banks shown, the designed commands
// ending it, and "Сохранить показанные…".
#include <gtest/gtest.h>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Announcer.h"
#include "AnsweredQuestions.h"
#include "QuestionBox.h"
#include "RegisterWindow.h"
#include "SaveFileDialog.h"

namespace {

// Drives the register window's filter through its dialog, grid actions and shortcuts, then reads
// back what the grid shows, what was announced and what was written to disk. The fixture fills a
// register with the same five banks for each test and routes announcements into one static list,
// which outlives a test and so is cleared during set-up. Tests apply conditions through the
// dialog, bring the main window back to the front, run a command, and compare the № and name
// cells. Because № is the bank's place in the whole register, gaps in the numbers show which banks
// are hidden.
std::vector<QString>& Heard() {
  static std::vector<QString> heard;
  return heard;
}

// The five banks are chosen so that conditions split them: three share one status in two letter
// cases, two share an address, and the capitals 100, 0, 300, 200, 50 are all different and out of
// order. Changing a value here shifts the expected rows in nearly every test.
class Filter : public RegisterWindow {
 protected:
  void SetUp() override {
    RegisterWindow::SetUp();
    WatchAnnouncements([](QWidget*, const QString& text) { Heard().push_back(text); });
    // The handler reads save_ at the moment of the call, so a test sets it before the command that
    // asks for a file. It captures this, so TearDown has to put the previous handler back before
    // the fixture is gone.
    previousSave_ = SetSaveFileDialogHandler(
        [this](QWidget*, const QString&, const QString&, const QStringList&) { return save_; });
    Create("1");
    AddBank("кредит-банк", "мира", "частный", "5", "100");
    AddBank("альфа", "невы", "зао", "9", "0");
    AddBank("экспокредит", "садовая", "ЧАСТНЫЙ", "7", "300");
    AddBank("вега", "ленина", "ооо", "3", "200");
    AddBank("звезда", "мира", "частный", "1", "50");
    messages_.Reset();
    // Filling the register may announce things too; after this, Heard() holds what the test itself
    // caused.
    Heard().clear();
    Focus();
  }
  void TearDown() override {
    WatchAnnouncements(nullptr);
    SetSaveFileDialogHandler(std::move(previousSave_));
  }
  void Focus() {
    form_.activateWindow();
    WaitActive(&form_);
    Grid()->setFocus();
  }
  // A dialog shares its window's activation, so isActiveWindow() says
  // nothing: the keys go where the application's active window is.
  static void WaitActive(QWidget* window) {
    // Activation arrives through the event loop, so it is polled: at most 200 waits of 10 ms,
    // about two seconds, before the expectation below reports a failure.
    for (int wait = 0; QApplication::activeWindow() != window && wait < 200; ++wait)
      QTest::qWait(10);
    EXPECT_EQ(QApplication::activeWindow(), window);
  }
  QAction* Action(const QString& text) {
    // Matches by prefix and returns the first hit, so "Отменить" finds the undo action whatever
    // command its text goes on to name. With no match the test is marked failed and the caller
    // gets null.
    for (QAction* action : Grid()->actions())
      if (action->text().startsWith(text)) return action;
    ADD_FAILURE() << "no action " << text.toStdString();
    return nullptr;
  }
  // Ctrl+Shift+L, as a user presses it.
  QDialog* OpenDialog() {
    // The dialog is modeless and may still be open and active from an earlier call; the shortcut
    // is meant for the main window, so that is activated first.
    Focus();
    QTest::keyClick(&form_, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    auto* dialog = form_.findChild<QDialog*>("FilterDialog");
    EXPECT_NE(dialog, nullptr);
    // Finding the dialog proves little, as a closed one can still be a child of the form. Waiting
    // for it to become active shows that the shortcut really opened it.
    if (dialog) WaitActive(dialog);
    return dialog;
  }
  static QLineEdit* Box(QDialog* dialog, const char* name) {
    return dialog->findChild<QLineEdit*>(name);
  }
  static QString Line(QDialog* dialog, const char* name) {
    return dialog->findChild<QLabel*>(name)->text();
  }
  static void Press(QDialog* dialog, const char* name) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(name), Qt::LeftButton);
  }
  // The dialog's boxes set, then Enter in the status box.
  void Apply(const std::array<QString, 5>& boxes) {
    QDialog* dialog = OpenDialog();
    const char* const names[] = {"Name", "Address", "Status", "Percent", "Capital"};
    // All five boxes are written, and those left out of the braces are empty strings, so no
    // condition carries over from an earlier Apply. The dialog stays open afterwards, which is why
    // callers use Focus() before sending keys to the window.
    for (int i = 0; i < 5; ++i) Box(dialog, names[i])->setText(boxes[i]);
    QTest::keyClick(Box(dialog, "Status"), Qt::Key_Return);
  }
  // The № and name cells of every data row.
  std::vector<std::string> Shown() {
    // When no bank matches, the grid keeps one empty row, so the result is a single " " and not an
    // empty list.
    std::vector<std::string> rows;
    for (int row = 1; row < Grid()->RowCount(); ++row)
      rows.push_back(Grid()->Cells(0, row) + " " + Grid()->Cells(1, row));
    return rows;
  }
  std::vector<std::string> Header() { return Cells(0); }
  using S = std::vector<std::string>;

  AnsweredQuestions answers_;
  std::optional<SaveFileChoice> save_;
  SaveFileDialogHandler previousSave_;
};

// Names are typed in lower case in SetUp and shown with a capital first letter.
const std::vector<std::string> kAll{"1 Кредит-банк", "2 Альфа", "3 Экспокредит", "4 Вега",
                                    "5 Звезда"};
// Titles with no filter on; a column that has a condition gets " ▾" after its title.
const std::vector<std::string> kPlain{"№", "Название", "Адрес", "Статус", "Проценты", "Капитал"};

TEST_F(Filter, DialogAppliesTheBoxesSaysWhyAndResets) {
  QDialog* dialog = OpenDialog();
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->isModal());
  EXPECT_EQ(dialog->windowTitle(), "Фильтр");
  // Each box labelled with its column's title, for the eye and for Orca.
  auto* form = dialog->findChild<QFormLayout*>();
  ASSERT_NE(form, nullptr);
  const char* const titles[] = {"Название", "Адрес", "Статус", "Проценты", "Капитал"};
  for (int row = 0; row < 5; ++row) {
    auto* label = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), titles[row]);
    QWidget* box = form->itemAt(row, QFormLayout::FieldRole)->widget();
    EXPECT_EQ(label->buddy(), box);
    // What a screen reader says of the box: its column's title.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), titles[row]);
  }
  EXPECT_TRUE(dialog->findChild<QPushButton*>("Apply")->isDefault());
  EXPECT_EQ(QApplication::focusWidget(), Box(dialog, "Name"))
      << QApplication::focusWidget()->objectName().toStdString() << " in "
      << QApplication::focusWidget()->window()->objectName().toStdString();

  // "=" asks for the whole text but ignores case: bank 3 was entered as "ЧАСТНЫЙ" and still
  // matches.
  Box(dialog, "Status")->setText("=частный");
  QTest::keyClick(Box(dialog, "Status"), Qt::Key_Return);
  EXPECT_EQ(Shown(), (S{"1 Кредит-банк", "3 Экспокредит", "5 Звезда"}));
  EXPECT_EQ(Header(), (S{"№", "Название", "Адрес", "Статус ▾", "Проценты", "Капитал"}));
  EXPECT_EQ(Heard().back(), "Показано банков: 3 из 5");
  EXPECT_EQ(Line(dialog, "Result"), "Показано банков: 3 из 5");

  // A box that cannot be read applies nothing and says why.
  Box(dialog, "Capital")->setText(">абв");
  Press(dialog, "Apply");
  EXPECT_EQ(Line(dialog, "Refusal"), "Капитал: «>абв» — нужно число после «>»");
  EXPECT_TRUE(dialog->findChild<QLabel*>("Refusal")->isVisible());
  EXPECT_EQ(dialog->findChild<QLabel*>("Refusal")->accessibleName(),
            "Капитал: «>абв» — нужно число после «>»");
  EXPECT_EQ(Heard().back(), "Капитал: «>абв» — нужно число после «>»");
  // Focus lands in the box that was refused, although the mouse had just pressed the button.
  EXPECT_EQ(QApplication::focusWidget(), Box(dialog, "Capital"));
  EXPECT_EQ(Shown(), (S{"1 Кредит-банк", "3 Экспокредит", "5 Звезда"}));

  // Both ends of the range count: 100 and 300 stay, while Звезда with 50 drops out. The status
  // condition still holds, so Вега with 200 is not shown.
  Box(dialog, "Capital")->setText("100..300");
  Press(dialog, "Apply");
  EXPECT_FALSE(dialog->findChild<QLabel*>("Refusal")->isVisible());
  EXPECT_EQ(Shown(), (S{"1 Кредит-банк", "3 Экспокредит"}));
  EXPECT_EQ(Header(), (S{"№", "Название", "Адрес", "Статус ▾", "Проценты", "Капитал ▾"}));

  // "Закрыть" keeps the filter; the dialog opens again with its boxes.
  Press(dialog, "Close");
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(Shown(), (S{"1 Кредит-банк", "3 Экспокредит"}));
  dialog = OpenDialog();
  EXPECT_EQ(Box(dialog, "Capital")->text(), "100..300");
  // Reset empties the boxes and lifts the filter in one step but leaves the dialog open, so Escape
  // is still needed to close it.
  Press(dialog, "Reset");
  EXPECT_EQ(Box(dialog, "Status")->text(), "");
  EXPECT_EQ(Shown(), kAll);
  EXPECT_EQ(Header(), kPlain);
  EXPECT_EQ(Heard().back(), "Показано банков: 5 из 5");
  QTest::keyClick(Box(dialog, "Name"), Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(Filter, TextsInAnyCaseAndNumbersInEachForm) {
  struct Case {
    std::array<QString, 5> boxes;
    S shown;
  };
  // Plain text matches anywhere in the cell, so "КРЕДИТ" finds Экспокредит too. Conditions in
  // several boxes must all hold: "<>5" with "<200" drops bank 1 for its percent, bank 3 for its
  // capital of 300 and bank 4 for exactly 200, leaving 2 and 5. The refused "2 0 0" has to stay
  // last, because the checks after the loop read its message and the rows left by the case before
  // it.
  const Case cases[] = {
      {{"КРЕДИТ"}, {"1 Кредит-банк", "3 Экспокредит"}},
      {{"", "<>мира"}, {"2 Альфа", "3 Экспокредит", "4 Вега"}},
      {{"", "", "", ">=5"}, {"1 Кредит-банк", "2 Альфа", "3 Экспокредит"}},
      {{"", "", "", "<>5", "<200"}, {"2 Альфа", "5 Звезда"}},
      {{"", "", "", "", "2 0 0"}, {}},
  };
  for (const Case& c : cases) {
    Apply(c.boxes);
    // An empty list marks the refused case, not a filter without matches.
    if (c.shown.empty()) continue;
    EXPECT_EQ(Shown(), c.shown) << c.boxes[0].toStdString();
  }
  // "2 0 0" is no number: refused, the filter before it kept.
  EXPECT_EQ(Line(form_.findChild<QDialog*>("FilterDialog"), "Refusal"),
            "Капитал: «2 0 0» — нужно число");
  EXPECT_EQ(Shown(), (S{"2 Альфа", "5 Звезда"}));
}

// No bank matches: the header and one empty row, as at start.
TEST_F(Filter, NoMatchShowsOneEmptyRow) {
  Apply({"нет такого"});
  EXPECT_EQ(Grid()->RowCount(), 2);
  EXPECT_EQ(Grid()->FixedRows(), 1);
  EXPECT_EQ(Cells(1), (Row{"", "", "", "", "", ""}));
  EXPECT_EQ(Heard().back(), "Показано банков: 0 из 5");
  EXPECT_FALSE(Action("Отобрать по значению")->isEnabled());
}

TEST_F(Filter, ByValueAddsAConditionAndEndingShowsEveryBank) {
  QAction* byValue = Action("Отобрать по значению");
  QAction* end = Action("Снять фильтр");
  QAction* saveShown = Action("Сохранить показанные…");
  EXPECT_FALSE(end->isEnabled());
  EXPECT_FALSE(saveShown->isEnabled());
  // The № column holds no value of a bank.
  Grid()->SetCurrentCell(0, 1);
  EXPECT_FALSE(byValue->isEnabled());
  // Cells are given as column, then row: column 2 is the address.
  Grid()->SetCurrentCell(2, 1);  // "Мира"
  ASSERT_TRUE(byValue->isEnabled());
  byValue->trigger();
  EXPECT_EQ(Shown(), (S{"1 Кредит-банк", "5 Звезда"}));
  EXPECT_TRUE(end->isEnabled());
  EXPECT_TRUE(saveShown->isEnabled());
  // Row 2 is the second shown row, which is bank 5 here. Its percent is added to the address
  // condition instead of replacing it, so only Звезда is left.
  Grid()->SetCurrentCell(4, 2);  // Звезда's percent, 1
  byValue->trigger();
  EXPECT_EQ(Shown(), (S{"5 Звезда"}));
  EXPECT_EQ(Header(), (S{"№", "Название", "Адрес ▾", "Статус", "Проценты ▾", "Капитал"}));
  // A condition taken from a cell is written into the dialog's box as "=" and the value, so both
  // ways of filtering share one set of conditions.
  EXPECT_EQ(OpenDialog()->findChild<QLineEdit*>("Address")->text(), "=Мира");
  Focus();
  end->trigger();
  EXPECT_EQ(Shown(), kAll);
  EXPECT_EQ(Header(), kPlain);
  EXPECT_FALSE(end->isEnabled());
}

TEST_F(Filter, FindSearchesTheShownBanksOnly) {
  Apply({"", "", "=частный"});
  Focus();
  QTest::keyClick(&form_, Qt::Key_F, Qt::ControlModifier);
  auto* find = form_.findChild<QDialog*>("FindDialog");
  ASSERT_NE(find, nullptr);
  find->findChild<QLineEdit*>("What")->setText("альфа");
  QTest::mouseClick(find->findChild<QPushButton*>("FindNext"), Qt::LeftButton);
  EXPECT_EQ(messages_.Messages(),
            (Messages{{"Не удаётся найти \"альфа\"", MessageKind::Information}}));
  find->findChild<QLineEdit*>("What")->setText("звезда");
  QTest::mouseClick(find->findChild<QPushButton*>("FindNext"), Qt::LeftButton);
  // The row announced is the one in the grid: Звезда is third among the shown banks though its №
  // is 5.
  EXPECT_EQ(Heard().back(), "Найдено: строка 3, Название");
  EXPECT_EQ(Grid()->Row(), 3);
  // The search goes on from row 3, finds nothing further and wraps to row 1; the next press moves
  // on to Экспокредит in row 2.
  find->findChild<QLineEdit*>("What")->setText("кредит");
  QTest::mouseClick(find->findChild<QPushButton*>("FindNext"), Qt::LeftButton);
  EXPECT_EQ(Heard().back(), "Найдено: строка 1, Название (поиск продолжен с начала)");
  QTest::mouseClick(find->findChild<QPushButton*>("FindNext"), Qt::LeftButton);
  EXPECT_EQ(Heard().back(), "Найдено: строка 2, Название");
}

TEST_F(Filter, SelectAllAndCopyTakeTheShownRows) {
  Apply({"", "", "=частный"});
  Focus();
  Grid()->SetCurrentCell(1, 1);
  QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
  // Row 3 is the last shown row, so the selection covers the three matching banks.
  EXPECT_EQ(Grid()->Selection().bottom(), 3);
  QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(copied.contains("Экспокредит")) << copied.toStdString();
  EXPECT_TRUE(copied.contains("Звезда"));
  EXPECT_FALSE(copied.contains("Альфа"));
  EXPECT_FALSE(copied.contains("Вега"));
}

TEST_F(Filter, ChangeRemoveSortUndoAndRedoKeepTheFilter) {
  Apply({"", "", "=частный"});
  Focus();
  // A changed bank stays shown, matching no more.
  Grid()->SetCurrentCell(1, 2);
  // F2 opens a modal dialog that keeps control until it is closed, so the code that fills it in is
  // queued beforehand and runs inside the dialog's own event loop.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>("Status")->setText("зао");
    QTest::mouseClick(dialog->findChild<QPushButton*>("Ok"), Qt::LeftButton);
  });
  QTest::keyClick(Grid(), Qt::Key_F2);
  EXPECT_EQ(Shown(), (S{"1 Кредит-банк", "3 Экспокредит", "5 Звезда"}));
  EXPECT_EQ(Cells(2)[3], "Зао");
  // Undone and redone, the filter is applied again.
  Action("Отменить: изменение банка")->trigger();
  EXPECT_EQ(Cells(2)[3], "ЧАСТНЫЙ");
  Action("Повторить: изменение банка")->trigger();
  // The same change that left bank 3 in view when first made now hides it, since redoing filters
  // afresh and "Зао" does not match.
  EXPECT_EQ(Shown(), (S{"1 Кредит-банк", "5 Звезда"}));
  Action("Отменить: изменение банка")->trigger();
  EXPECT_EQ(Shown(), (S{"1 Кредит-банк", "3 Экспокредит", "5 Звезда"}));

  // Delete removes the chosen shown banks; the rest of the view stays.
  Focus();
  Grid()->SetCurrentCell(1, 1);
  // Extends the selection from row 1 to row 2, which are banks 1 and 3. Bank 2 lies between them
  // in the register but is hidden, and must survive the deletion.
  QTest::keyClick(Grid(), Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(Grid(), Qt::Key_Delete);
  EXPECT_EQ(answers_.Questions, (std::vector<std::string>{"Удалить выбранные банки (2)?"}));
  // Альфа and Вега move up to 1 and 2, so Звезда becomes 3.
  EXPECT_EQ(Shown(), (S{"3 Звезда"}));
  EXPECT_EQ(form_.Register()->Count(), 3);
  Action("Отменить: удаление 2 банков")->trigger();
  EXPECT_EQ(Shown(), (S{"1 Кредит-банк", "3 Экспокредит", "5 Звезда"}));

  // A column sort sorts the register and filters it again in its order.
  Grid()->SetCurrentCell(5, 1);
  Action("Сортировать по убыванию")->trigger();
  // By falling capital the register runs 300, 200, 100, 50, 0. Вега at 2 and Альфа at 5 do not
  // match the status, which leaves numbers 1, 3 and 4.
  EXPECT_EQ(Shown(), (S{"1 Экспокредит", "3 Кредит-банк", "4 Звезда"}));
  EXPECT_EQ(Header(), (S{"№", "Название", "Адрес", "Статус ▾", "Проценты", "Капитал"}));
  Action("Отменить: сортировка по капиталу, по убыванию")->trigger();
  EXPECT_EQ(Shown(), (S{"1 Кредит-банк", "3 Экспокредит", "5 Звезда"}));

  // None of it is anything to save beyond the changes themselves; the
  // filter alone asks nothing at close.
  EXPECT_EQ(Action("Снять фильтр")->isEnabled(), true);
}

TEST_F(Filter, DesignedCommandsEndTheFilter) {
  struct Case {
    int button;
    S shown;
  };
  const Case cases[] = {
      {8, kAll},
      {1, {"1 Кредит-банк", "2 Альфа", "3 Экспокредит", "4 Вега", "5 Звезда", "6 Новый"}},
      {5, {"1 Экспокредит", "2 Вега", "3 Кредит-банк", "4 Звезда", "5 Альфа"}},
      // The last bank takes the bankrupt's place, as the register does it.
      {7, {"1 Кредит-банк", "2 Звезда", "3 Экспокредит", "4 Вега"}},
      {6, {"1 Альфа"}},
      {3, kAll},  // a file that is not there: a warning, then every bank
  };
  // Rounds share one register, so each ends by undoing until five banks are back with Кредит-банк
  // first. The count alone would not do: the sort keeps five banks but puts Экспокредит at the
  // top.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Apply({"", "", "=частный"});
    ASSERT_EQ(Shown().size(), 3u);
    Type(1, "новый");
    Type(2, "ул.");
    Type(3, "ооо");
    Type(4, "1");
    Type(7, "1");
    // Only button 3 reads this box; the other values serve button 1, which adds the bank "Новый".
    Edit(6)->setText("нет такого файла.txt");
    Click(c.button);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(Header(), kPlain);
    EXPECT_FALSE(Action("Снять фильтр")->isEnabled());
    // Back to the five banks in their order.
    while (form_.Register()->Count() != 5 || form_.Register()->Item(0).GetName() != "Кредит-банк")
      Action("Отменить")->trigger();
    // The failed load leaves a warning behind, which must not reach a later round.
    messages_.Reset();
  }
}

TEST_F(Filter, IsNothingToSaveAndSavesTheShownBanksAlone) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  save_ = SaveFileChoice{dir.filePath("все.csv"), 1};
  // Saves the register while it is unfiltered, so that the filter comes on top of a saved state.
  QTest::keyClick(&form_, Qt::Key_S, Qt::ControlModifier);
  Apply({"", "", "=частный"});
  Focus();
  save_ = SaveFileChoice{dir.filePath("показанные.csv"), 1};
  Action("Сохранить показанные…")->trigger();
  QFile shown(dir.filePath("показанные.csv"));
  ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(shown.readAll());
  // One line for the titles and one for each of the three shown banks.
  EXPECT_EQ(text.count('\n'), 4) << text.toStdString();
  EXPECT_TRUE(text.startsWith("Название"));
  EXPECT_TRUE(text.contains("Кредит-банк"));
  EXPECT_TRUE(text.contains("Звезда"));
  EXPECT_FALSE(text.contains("Альфа"));
  // "Сохранить как…" writes every bank, filter or not.
  save_ = SaveFileChoice{dir.filePath("снова все.csv"), 1};
  QTest::keyClick(&form_, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  QFile all(dir.filePath("снова все.csv"));
  ASSERT_TRUE(all.open(QIODevice::ReadOnly));
  // The titles and all five banks, though the filter is still on.
  EXPECT_EQ(QString::fromUtf8(all.readAll()).count('\n'), 6);
  // Saved, then filtered: closing asks nothing.
  form_.close();
  EXPECT_TRUE(answers_.CloseQuestions.empty());
  EXPECT_FALSE(form_.isVisible());
}

}  // namespace
