// The Ledgeone window driven as a user drives it: clicks and keystrokes,
// with every notice recorded together with what the window showed then.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Bank_main.h"
#include "EditBox.h"
#include "GridTooltip.h"
#include "KeyTyping.h"
#include "MessageBox.h"
#include "StringGrid.h"

namespace {

// Must match the window's own constant, which sits in an unnamed namespace in Bank_main.cpp and
// can't be reached from here. The text has 15 characters, as many as a user can type into a box,
// so it can also be entered by hand.
const QString kPlaceholder = QStringLiteral("Создайте объект");
const std::string kCreated = "Объект \"Банк\" был создан";
const std::string kDeleted = "Объект \"Банк\" был удален";

// What the user sees of the window's state.
struct Look {
  // Index i stands for Edit(i + 1) and for grid row i + 1 in all three arrays.
  std::array<QString, 4> Boxes;
  std::array<bool, 4> BoxesEnabled{};
  std::array<std::string, 4> Values;  // cells (1, 1) to (1, 4)
  bool CreateEnabled = false;
  bool DeleteEnabled = false;
};

// One message box as the handler received it. Shown is read at that moment, so a test can check
// what was on screen while the notice was up, even though the window has changed since.
struct Notice {
  std::string Text;
  MessageKind Kind;
  Look Shown;
};

// Puts a recording handler in place of the message box, then makes and shows a new window for each
// test. Tests act through Click and the key helpers, then compare Now() or the Shown part of a
// recorded notice with the expected state.
class LedgeoneWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler returns at once, so the constructor and destructor of Banks run on without
    // anybody dismissing a box. It captures this and reads the window through form_, which reset()
    // sets to null before it destroys the old window.
    previous_ = SetMessageBoxHandler([this](const std::string& text, MessageKind kind) {
      // form_ is already null while the window is being destroyed.
      notices_.push_back({text, kind, form_ ? Now() : Look{}});
    });
    form_ = std::make_unique<TForm1>();
    form_->show();
  }
  void TearDown() override {
    // The window goes while the recording handler is still installed. Its destructor puts a silent
    // handler in place and then sets back the one it found, so the fixture's handler has to be the
    // one it finds.
    form_.reset();
    // The recording handler points into this fixture and must not stay installed after it.
    SetMessageBoxHandler(std::move(previous_));
  }

  // Finds the box by its object name. The result is null if the layout has no such name, and the
  // callers use it unchecked.
  EditBox* Edit(int n) const { return form_->findChild<EditBox*>(QStringLiteral("Edit%1").arg(n)); }
  QPushButton* Button(int n) const {
    return form_->findChild<QPushButton*>(QStringLiteral("Button%1").arg(n));
  }
  StringGrid* Grid() const { return form_->findChild<StringGrid*>(QStringLiteral("StringGrid1")); }
  // Column 1 holds the values; row n belongs to the same property as Edit(n).
  std::string Value(int row) const { return Grid()->Cells(1, row); }

  // Reads the live widgets, also from inside the handler, when a click on create or delete is
  // still being carried out.
  Look Now() const {
    Look look;
    for (int i = 0; i < 4; ++i) {
      look.Boxes[i] = Edit(i + 1)->text();
      look.BoxesEnabled[i] = Edit(i + 1)->isEnabled();
      look.Values[i] = Value(i + 1);
    }
    look.CreateEnabled = Button(1)->isEnabled();
    look.DeleteEnabled = Button(2)->isEnabled();
    return look;
  }

  // The click handler has finished when this returns, so its effects can be checked on the next
  // line.
  void Click(int button) { QTest::mouseClick(Button(button), Qt::LeftButton); }
  void Create() { Click(1); }

  // The no-object state, headers included.
  void ExpectNoObject(const Look& look) {
    // Checks the snapshot passed in rather than the window, so the same expectations serve for the
    // present state and for one recorded during a notice.
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(look.Boxes[i], kPlaceholder) << "Edit" << i + 1;
      EXPECT_FALSE(look.BoxesEnabled[i]) << "Edit" << i + 1;
      EXPECT_EQ(look.Values[i], "") << "row " << i + 1;
    }
    EXPECT_TRUE(look.CreateEnabled);
    EXPECT_FALSE(look.DeleteEnabled);
  }
  void ExpectHeaders() {
    // FormShow leaves the corner cell unwritten, and deleting an object clears column 1 from row 1
    // down, so the headings outlast the object.
    EXPECT_EQ(Grid()->Cells(0, 0), "");
    EXPECT_EQ(Grid()->Cells(1, 0), "Банк");
    EXPECT_EQ(Grid()->Cells(0, 1), "Название");
    EXPECT_EQ(Grid()->Cells(0, 2), "Адрес");
    EXPECT_EQ(Grid()->Cells(0, 3), "Статус");
    EXPECT_EQ(Grid()->Cells(0, 4), "Проценты");
  }
  void ExpectFreshObject() {
    const Look look = Now();
    // The values Button1Click passes to the constructor of Banks, in the order of Edit1 to Edit4.
    // Box and cell must agree on each.
    const std::array<std::string, 4> initial = {"Название не указано", "Адрес не указан",
                                                "Статус не указан", "0"};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(look.Boxes[i].toStdString(), initial[i]);
      EXPECT_TRUE(look.BoxesEnabled[i]);
      EXPECT_EQ(look.Values[i], initial[i]);
    }
    EXPECT_FALSE(look.CreateEnabled);
    EXPECT_TRUE(look.DeleteEnabled);
    // An ASSERT, because the next line reads through the pointer.
    ASSERT_NE(form_->CurrentBank(), nullptr);
    EXPECT_EQ(form_->CurrentBank()->GetPercent(), 0);
  }

  // Reset in TearDown rather than left to the fixture's destructor: members are destroyed in
  // reverse order, so notices_ would be gone before the window.
  std::unique_ptr<TForm1> form_;
  // In the order shown. Tests clear it to count from a later point.
  std::vector<Notice> notices_;

 private:
  MessageBoxHandler previous_;
};

TEST_F(LedgeoneWindow, StartsWithHeadersAndNoObject) {
  EXPECT_EQ(form_->windowTitle(), "Класс-вариант: Банк");
  ExpectHeaders();
  ExpectNoObject(Now());
  // Closing needs no object, so this button works from the start.
  EXPECT_TRUE(Button(6)->isEnabled());
  EXPECT_EQ(form_->CurrentBank(), nullptr);
  EXPECT_TRUE(notices_.empty());

  // Disabled controls take no input: nothing reaches the missing object.
  Click(2);
  TypeKeys(Edit(1), "abc");
  ExpectNoObject(Now());
  EXPECT_TRUE(notices_.empty());
}

TEST_F(LedgeoneWindow, LayoutHoldsEveryControlWithItsTextAndFont) {
  EXPECT_EQ(form_->pos(), QPoint(260, 170));
  // Nothing sticks out of its parent's client area.
  for (QWidget* child : form_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    // A child's geometry is relative to its direct parent, so the contents of the group box need
    // the second loop below, against the group's own rectangle.
    EXPECT_TRUE(form_->rect().contains(child->geometry())) << child->objectName().toStdString();
  }
  auto* group = form_->findChild<QGroupBox*>("GroupBox1");
  ASSERT_NE(group, nullptr);
  for (QWidget* child : group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    EXPECT_TRUE(group->rect().contains(child->geometry())) << child->objectName().toStdString();
  }

  struct Caption {
    const char* Name;
    const char* Text;
    int Pixels;
  };
  const Caption captions[] = {
      {"Label5", "Объект класса \"Банк\"", 16},
      {"Label1", "Название", 11},
      {"Label2", "Адрес", 11},
      {"Label3", "Статус", 11},
      {"Label4", "Проценты", 11},
      {"Button1", "Создать объект \"Банк\"", 11},
      {"Button2", "Удалить объект \"Банк\"", 11},
      {"Button6", "Закрыть", 11},
  };
  for (const Caption& c : captions) {
    QWidget* widget = form_->findChild<QWidget*>(c.Name);
    ASSERT_NE(widget, nullptr) << c.Name;
    // Labels and buttons both have a "text" property, so one loop serves both without casts.
    const QString text = widget->property("text").toString();
    EXPECT_EQ(text.toStdString(), c.Text);
    EXPECT_EQ(widget->font().pixelSize(), c.Pixels) << c.Name;
    // The whole caption fits.
    EXPECT_LE(widget->fontMetrics().horizontalAdvance(text), widget->width()) << c.Name;
  }
  EXPECT_EQ(group->title(), "Заполнение объекта класса");
  EXPECT_EQ(group->font().pixelSize(), 13);
  EXPECT_EQ(Grid()->font().pixelSize(), 13);
  EXPECT_EQ(Edit(1)->font().pixelSize(), 16);
  // QFontInfo reports the font actually used, not the one asked for, so a substituted font fails
  // here.
  EXPECT_EQ(QFontInfo(Edit(1)->font()).family(), "Liberation Sans");
  EXPECT_EQ(Grid()->ColCount(), 2);
  // One heading row and four value rows.
  EXPECT_EQ(Grid()->RowCount(), 5);
  EXPECT_EQ(Grid()->FixedCols(), 1);
  EXPECT_EQ(Grid()->FixedRows(), 1);
}

TEST_F(LedgeoneWindow, TabVisitsTheControlsInTheLayoutsOrder) {
  form_->activateWindow();
  // Without an active window there is no focus widget, and the checks below would have nothing to
  // look at.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  // The first control in the order has the focus at start.
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "Button1");
  Create();  // enables the boxes and Button2, disables Button1

  // Button1 is missing because it is disabled while an object exists. The closing Edit1 checks
  // that Tab wraps round.
  const std::vector<QString> order = {"Edit1",       "Edit2",   "Edit3",   "Edit4",
                                      "StringGrid1", "Button2", "Button6", "Edit1"};
  Edit(1)->setFocus();
  for (size_t i = 1; i < order.size(); ++i) {
    // The key goes to whatever has the focus now, so each step starts where the last one ended.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), order[i])
        << "after " << order[i - 1].toStdString();
  }
}

TEST_F(LedgeoneWindow, CreateShowsTheNoticeBeforeAnythingChanges) {
  Create();
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0].Text, kCreated);
  EXPECT_EQ(notices_[0].Kind, MessageKind::Information);
  // The notice comes from inside the constructor of Banks, before Button1Click has enabled or
  // filled anything.
  ExpectNoObject(notices_[0].Shown);

  ExpectFreshObject();
  ExpectHeaders();
}

TEST_F(LedgeoneWindow, LongCreatedTextsShowWholeAndTypingAddsNothingUntilDeleted) {
  Create();
  // The limit of 15 characters holds for typing, not for texts the program sets. With 19, 15 and
  // 16 characters these three boxes are at or over it, so no further letter is accepted.
  EXPECT_EQ(Edit(1)->text().size(), 19);
  EXPECT_EQ(Edit(2)->text().size(), 15);
  EXPECT_EQ(Edit(3)->text().size(), 16);

  for (int n = 1; n <= 3; ++n) {
    const QString before = Edit(n)->text();
    QTest::keyClick(Edit(n), Qt::Key_End);
    TypeKeys(Edit(n), "xЖ");
    EXPECT_EQ(Edit(n)->text(), before);
    EXPECT_EQ(Value(n), before.toStdString());
  }

  // Five characters deleted from the 19: one more fits, the rest not.
  for (int i = 0; i < 5; ++i) QTest::keyClick(Edit(1), Qt::Key_Backspace);
  // 19 less 5 leaves 14, one below the limit. Each Backspace ran Edit1Change, so the cell has
  // followed; of the two letters typed next, «а» becomes the 15th and «з» is refused.
  EXPECT_EQ(Value(1), "Название не ук");
  TypeKeys(Edit(1), "аз");
  EXPECT_EQ(Edit(1)->text(), "Название не ука");
  EXPECT_EQ(Value(1), "Название не ука");
  EXPECT_EQ(form_->CurrentBank()->GetName(), "Название не ука");

  // A selection is replaced by what is typed.
  QTest::keyClick(Edit(3), Qt::Key_A, Qt::ControlModifier);
  TypeKeys(Edit(3), "банкрот");
  EXPECT_EQ(Value(3), "банкрот");
}

// An empty text differs from the placeholder, so CopyText stores it like any other value.
TEST_F(LedgeoneWindow, DeletingTheWholeNameStoresAnEmptyName) {
  Create();
  EraseAll(Edit(1));
  EXPECT_EQ(Edit(1)->text(), "");
  EXPECT_EQ(Value(1), "");
  EXPECT_EQ(form_->CurrentBank()->GetName(), "");
}

TEST_F(LedgeoneWindow, PlaceholderTypedIntoABoxIsIgnoredForThatBoxOnly) {
  Create();
  EraseAll(Edit(2));
  EXPECT_EQ(Value(2), "");

  const QString placeholder = kPlaceholder;
  for (int i = 0; i < placeholder.size(); ++i) {
    TypeKeys(Edit(2), QString(placeholder[i]));
    // Up to the 14th letter the cell follows the box. The 15th completes the placeholder, CopyText
    // returns early, and cell and object keep the first 14 letters.
    const std::string expected =
        placeholder.left(i + 1 < placeholder.size() ? i + 1 : i).toStdString();
    EXPECT_EQ(Value(2), expected) << "after letter " << i + 1;
    EXPECT_EQ(form_->CurrentBank()->GetAddress(), expected);
  }
  EXPECT_EQ(Edit(2)->text(), kPlaceholder);

  // The other boxes still reach the object and the grid.
  EraseAll(Edit(1));
  TypeKeys(Edit(1), "Вега");
  EraseAll(Edit(3));
  TypeKeys(Edit(3), "частный");
  EXPECT_EQ(Value(1), "Вега");
  EXPECT_EQ(Value(3), "частный");
  EXPECT_EQ(Value(2), "Создайте объек");

  // The box differs from the placeholder again, so it is copied once more and all three agree.
  QTest::keyClick(Edit(2), Qt::Key_Backspace);
  EXPECT_EQ(Edit(2)->text(), "Создайте объек");
  EXPECT_EQ(Value(2), "Создайте объек");
  EXPECT_EQ(form_->CurrentBank()->GetAddress(), "Создайте объек");
}

// Edit4 after the box was emptied (percent 0, cell "0"): each step types
// keys and states the box, the cell and the percent that follow.
struct PercentStep {
  const char* Keys;  // "\b" is Backspace, "\x01" Ctrl+A (select all)
  const char* Box;
  // The text of the last valid entry, as typed; Percent is the number it was read as. Both stay
  // behind when Box holds something that is no number.
  const char* Cell;
  std::int32_t Percent;
};
struct PercentCase {
  // Also becomes the suffix of the test's name, so it must be unique and made of letters and
  // digits.
  const char* Name;
  // All steps work on the same object, each going on from the text the one before left.
  std::vector<PercentStep> Steps;
};
// Test listings name a case, not its bytes.
void PrintTo(const PercentCase& c, std::ostream* os) { *os << c.Name; }

class PercentBox : public LedgeoneWindow, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(PercentBox, KeepsTheLastValidNumberAndShowsItAsTyped) {
  Create();
  EraseAll(Edit(4));
  // The starting point for the steps: an empty text is no number, so Edit4Change returned before
  // touching the cell.
  ASSERT_EQ(Value(4), "0");
  for (const PercentStep& step : GetParam().Steps) {
    // One key at a time, so each text on the way passes through Edit4Change and may become the
    // last valid one. The keys are sent as single chars, so the table must stay ASCII.
    for (const char* key = step.Keys; *key; ++key) {
      if (*key == '\b')
        QTest::keyClick(Edit(4), Qt::Key_Backspace);
      else if (*key == '\x01')
        QTest::keyClick(Edit(4), Qt::Key_A, Qt::ControlModifier);
      else
        QTest::keyClick(Edit(4), *key);
    }
    EXPECT_EQ(Edit(4)->text().toStdString(), step.Box);
    EXPECT_EQ(Value(4), step.Cell) << "after " << step.Box;
    EXPECT_EQ(form_->CurrentBank()->GetPercent(), step.Percent) << "after " << step.Box;
  }
}

// What stays depends on the texts passed through. From 12, selecting all and erasing goes straight
// to the empty box and keeps 12; erasing digit by digit passes 1 and keeps 1. A blank before the
// number is accepted, one after it is not. 214748364 followed by 8 makes 2147483648, one more than
// 32 bits with sign can hold, so the shorter number stays. The lowest value is written as
// -2147483647 - 1 because 2147483648 itself does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Edit4, PercentBox,
    ::testing::Values(
        PercentCase{"LeadingZeros", {{"007", "007", "007", 7}}},
        PercentCase{"LeadingBlank", {{" 5", " 5", " 5", 5}}},
        PercentCase{"TrailingBlank", {{"5", "5", "5", 5}, {" ", "5 ", "5", 5}}},
        PercentCase{"LoneMinusThenDigit", {{"-", "-", "0", 0}, {"3", "-3", "-3", -3}}},
        PercentCase{"LetterAfterNumber", {{"12", "12", "12", 12}, {"a", "12a", "12", 12}}},
        PercentCase{"EmptiedBox", {{"12", "12", "12", 12}, {"\x01\b", "", "12", 12}}},
        PercentCase{"DeletedDigitByDigit",
                    {{"12", "12", "12", 12}, {"\b", "1", "1", 1}, {"\b", "", "1", 1}}},
        PercentCase{"Hexadecimal", {{"$", "$", "0", 0}, {"1F", "$1F", "$1F", 31}}},
        PercentCase{"AboveRange",
                    {{"214748364", "214748364", "214748364", 214748364},
                     {"8", "2147483648", "214748364", 214748364}}},
        PercentCase{"LowestValue",
                    {{"-2147483648", "-2147483648", "-2147483648", -2147483647 - 1}}}),
    [](const ::testing::TestParamInfo<PercentCase>& info) { return std::string(info.param.Name); });

TEST_F(LedgeoneWindow, DeleteShowsTheNoticeWhileValuesShowThenReturnsToStart) {
  Create();
  EraseAll(Edit(1));
  TypeKeys(Edit(1), "Вега плюс");
  EraseAll(Edit(4));
  TypeKeys(Edit(4), "7");
  // Drops the creation notice, so that index 0 below is the deletion.
  notices_.clear();

  Click(2);
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0].Text, kDeleted);
  EXPECT_EQ(notices_[0].Kind, MessageKind::Information);
  const Look& during = notices_[0].Shown;
  EXPECT_EQ(during.Boxes[0], "Вега плюс");
  EXPECT_EQ(during.Boxes[3], "7");
  EXPECT_EQ(during.Values[0], "Вега плюс");
  EXPECT_EQ(during.Values[1], "Адрес не указан");
  EXPECT_EQ(during.Values[3], "7");
  // Button2Click destroys the object before it disables or clears anything, so box and button are
  // still enabled during the notice.
  EXPECT_TRUE(during.BoxesEnabled[0]);
  EXPECT_TRUE(during.DeleteEnabled);

  ExpectNoObject(Now());
  ExpectHeaders();
  EXPECT_EQ(form_->CurrentBank(), nullptr);
}

TEST_F(LedgeoneWindow, AfterADeleteByKeyboardTheFocusIsOnTheCreateButton) {
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  Create();
  // Button2Click moves the focus to Button1 if Button2 has it at that moment, so the test has to
  // put it there first.
  Button(2)->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), Button(2));
  QTest::keyClick(Button(2), Qt::Key_Space);
  ASSERT_EQ(notices_.size(), 2u);
  EXPECT_EQ(notices_[1].Text, kDeleted);
  EXPECT_EQ(QApplication::focusWidget(), Button(1));
  QTest::keyClick(Button(1), Qt::Key_Space);  // a second Space creates again
  ASSERT_EQ(notices_.size(), 3u);
  EXPECT_EQ(notices_[2].Text, kCreated);
  // Had the focus moved on to Button6, the second Space would have closed the window.
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(LedgeoneWindow, CreatingAgainStartsFresh) {
  Create();
  EraseAll(Edit(2));
  TypeKeys(Edit(2), "Ленина, 1");
  EraseAll(Edit(4));
  TypeKeys(Edit(4), "-9");
  Click(2);
  Create();

  ASSERT_EQ(notices_.size(), 3u);
  EXPECT_EQ(notices_[0].Text, kCreated);
  EXPECT_EQ(notices_[1].Text, kDeleted);
  EXPECT_EQ(notices_[2].Text, kCreated);
  // The second creation must start from the cleared window, with nothing left of the edited
  // address or percent.
  ExpectNoObject(notices_[2].Shown);
  ExpectFreshObject();
}

TEST_F(LedgeoneWindow, ClosingWithAnObjectAliveShowsNoNotice) {
  for (bool byButton : {true, false}) {
    SCOPED_TRACE(byButton ? "Button6" : "window's close");
    Create();
    notices_.clear();
    if (byButton)
      Click(6);
    else
      form_->close();
    // Closing merely hides the window; form_ still owns it, and the object lives on until the
    // reset below.
    EXPECT_FALSE(form_->isVisible());
    // Runs the window's destructor with the object alive, which frees it under a silent handler. A
    // notice that got through would be in notices_.
    form_.reset();  // the program ends
    EXPECT_TRUE(notices_.empty());
    // A new window for the next round, since the old one is gone.
    form_ = std::make_unique<TForm1>();
    form_->show();
  }
}

// Copying out of the grid: the values column, quoted where a spreadsheet
// would quote, never the fixed headings.
TEST_F(LedgeoneWindow, CtrlAAndCtrlCCopyTheValuesColumn) {
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  Create();
  // The created name is over the typing limit, so it is selected and replaced; the 10 characters
  // typed fit.
  QTest::keyClick(Edit(1), Qt::Key_A, Qt::ControlModifier);
  TypeKeys(Edit(1), "ООО \"Вега\"");
  StringGrid* grid = Grid();
  // CellRect is used in the viewport's coordinates, hence the click on the viewport. It makes the
  // address the current cell, which is all that the first copy takes.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 2).center());
  // Emptied so that a text left from earlier can't pass for the copy.
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Адрес не указан");
  QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(grid, Qt::Key_Insert, Qt::ControlModifier);
  // Rows are separated by line feeds. The name contains quotes, so it is put in quotes and its own
  // are doubled; the other values are copied bare.
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            "\"ООО \"\"Вега\"\"\"\nАдрес не указан\nСтатус не указан\n0");
}

}  // namespace

namespace {

// No value a user can type is cut; a longer one ends with «…», and shows
// whole in its tooltip and to a screen reader.
TEST_F(LedgeoneWindow, OnlyValuesWiderThanTheColumnEndWithAnEllipsis) {
  Create();
  StringGrid* grid = Grid();
  const QString widest(15, QChar(u'Ш'));  // the most a user can type
  const QString wider = "Межрегиональный коммерческий банк развития и реконструкции";
  Edit(1)->selectAll();
  TypeKeys(Edit(1), widest);
  // setText still runs Edit2Change, so the long text reaches the object and the cell as well.
  Edit(2)->setText(wider);  // only the program puts a text this long into a box
  TypeKeys(Edit(4), "-2147483648");
  struct Case {
    int col, row;
    QString text;
    bool cut;
  };
  for (const Case& c : {Case{1, 1, widest, false}, Case{1, 2, wider, true},
                        Case{1, 3, "Статус не указан", false}, Case{0, 4, "Проценты", false}}) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(QString::fromStdString(grid->Cells(c.col, c.row)), c.text);
    EXPECT_EQ(grid->IsCut(c.col, c.row), c.cut);
    // A cell that shows its whole text has no tooltip.
    EXPECT_EQ(GridTooltipAt(*grid, c.col, c.row), c.cut ? c.text : QString());
    // The grid's accessible children are counted row by row with the headings included: with two
    // columns, cell (1, 2) is child 2 * 2 + 1 = 5.
    QAccessibleInterface* cell =
        QAccessible::queryAccessibleInterface(grid)->child(c.row * grid->ColCount() + c.col);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), c.text);
  }
}

}  // namespace
