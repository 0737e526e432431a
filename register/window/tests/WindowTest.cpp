// The register window driven as a user drives it: typing into the boxes,
// clicking the buttons, reading the grid and every message box.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "BankFileWriter.h"
#include "Banks_main.h"
#include "ErrorBox.h"
#include "FormControls.h"
#include "GridTooltip.h"
#include "IoError.h"
#include "KeyTyping.h"
#include "MessageBox.h"
#include "StringGrid.h"

namespace {

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

// Plays a user at the register window: the fixture types into boxes and clicks buttons by their
// numbers, then compares the grid with whole expected tables. Message boxes go to a handler that
// stores each one in shown_, together with the state of the window at that moment. Tests that need
// a register call Create first; it takes the confirmation out of shown_, so what appears there
// later comes from the steps under test. Files to load are written into a temporary directory.
// Parameterised fixtures repeat one scenario for several sizes, buttons or ways of closing.
const Row kHeader = {"№", "Название", "Адрес", "Статус", "Проценты", "Капитал"};
// Shown below the header before a register exists, for places not yet filled, and when the highest
// percent is asked for without a live bank.
const Row kEmptyRow = {"", "", "", "", "", ""};
// The general refusal, for a missing text. A bad number gets a message of its own that names the
// box and quotes the input.
const char kAddFailed[] =
    "Произошла ошибка. Возможно, вы забыли заполнить одно из полей. "
    "Попробуйте еще раз.";
const char kCreated[] = "Был создан массив \"Банки города\"";

// A message box as the user saw it, with what the window showed behind it.
struct Shown {
  std::string Text;
  MessageKind Kind;
  bool RegisterState;  // "Добавить банк" available
  // Counts the header too. Taken while the message is up, it tells whether the grid changed before
  // or after the user was told.
  int GridRows;
};

}  // namespace

// Stands outside the unnamed namespace so that GoogleTest finds it by argument-dependent lookup
// and prints a kind by its name in a failure.
void PrintTo(MessageKind kind, std::ostream* out) {
  *out << (kind == MessageKind::Information ? "Information"
           : kind == MessageKind::Warning   ? "Warning"
                                            : "Error");
}

class WindowTest : public ::testing::Test, protected FormControls {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The handler reads the controls through form_, which is still null while TForm1 is being
    // constructed. It can therefore serve messages only once SetUp has stored the window.
    previous_ = SetMessageBoxHandler([this](const std::string& text, MessageKind kind) {
      shown_.push_back({text, kind, Find<QGroupBox>("GroupBox1")->isEnabled(), Grid()->RowCount()});
    });
    form_ = std::make_unique<TForm1>();
    form_->show();
    form_->activateWindow();
    // The focus checks and the keyboard tests need an active window; without one
    // QApplication::focusWidget() may be null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }

  void TearDown() override {
    // The window is destroyed before the handler is replaced, so a message it might show on its
    // way out still lands in shown_.
    form_.reset();
    SetMessageBoxHandler(std::move(previous_));
  }

  QWidget* Form() override { return form_.get(); }

  // An ASSERT in a helper returns from the helper, not from the test. If creation fails, the test
  // goes on with the failure recorded and shown_ not cleared.
  void Create(const QString& size) {
    Type(5, size);
    Click(2);
    ASSERT_EQ(shown_.size(), 1u);
    ASSERT_EQ(shown_[0].Text, kCreated);
    shown_.clear();
  }
  // Box 7 is the capital; number 6 belongs to the file name. The boxes keep their texts after the
  // click, so a further Click(1) adds the same bank again.
  void Add(const QString& name, const QString& address, const QString& status,
           const QString& percent, const QString& capital) {
    Type(1, name);
    Type(2, address);
    Type(3, status);
    Type(4, percent);
    Type(7, capital);
    Click(1);
  }
  void Load(const QString& file) {
    Type(6, file);
    Click(3);
  }
  // Writes the records straight to disk, without the window, and returns the path for Load. The
  // name is encoded as Qt encodes file names, so Cyrillic names work.
  QString WriteFile(const QString& name, const std::vector<BankRecord>& records) {
    const QString path = dir_.filePath(name);
    WriteBankFile(QFile::encodeName(path).toStdString(), records);
    return path;
  }

  Row GridRow(int row) {
    Row cells;
    for (int col = 0; col < 6; ++col) cells.push_back(Grid()->Cells(col, row));
    return cells;
  }
  // Reads at most 100 rows. A grid can have over two billion, and a test that met one here by
  // mistake would fail at the EXPECT_LE instead of running on and filling the memory.
  Rows GridRows() {
    Rows rows;
    const int count = Grid()->RowCount();
    EXPECT_LE(count, 100);
    for (int row = 0; row < count && row < 100; ++row) rows.push_back(GridRow(row));
    return rows;
  }
  // Takes the rows by value and puts the header in front, so a test lists just the banks it
  // expects.
  Rows HeaderAnd(Rows rows) {
    rows.insert(rows.begin(), kHeader);
    return rows;
  }

  // The controls that only one of the two states enables.
  void ExpectState(bool registerExists) {
    // Creating the register flips these together: the groups for banks and files, the grid and
    // buttons 5 to 8 go on as the size group goes off. Button 4, which closes the program, works
    // in both states.
    for (const char* name : {"GroupBox1", "GroupBox3"})
      EXPECT_EQ(Find<QGroupBox>(name)->isEnabled(), registerExists) << name;
    EXPECT_EQ(Grid()->isEnabled(), registerExists);
    for (int n : {5, 6, 7, 8}) EXPECT_EQ(Button(n)->isEnabled(), registerExists) << n;
    EXPECT_EQ(Find<QGroupBox>("GroupBox2")->isEnabled(), !registerExists);
    EXPECT_TRUE(Button(4)->isEnabled());
  }

  QWidget* Focus() const { return QApplication::focusWidget(); }

  QTemporaryDir dir_;
  std::unique_ptr<TForm1> form_;
  std::vector<Shown> shown_;
  MessageBoxHandler previous_;
};

TEST_F(WindowTest, StartsWithHeaderAndSizeBoxFocused) {
  EXPECT_EQ(form_->windowTitle(), "Класс-массив: Банки города");
  EXPECT_EQ(form_->pos(), QPoint(246, 261));
  ExpectState(false);
  // There is no register object until a creation succeeds.
  EXPECT_EQ(form_->Register(), nullptr);
  EXPECT_EQ(Grid()->FixedRows(), 1);
  // The grid starts with two rows although there is no register: the fixed header and one empty
  // row.
  EXPECT_EQ(GridRows(), (Rows{kHeader, kEmptyRow}));
  EXPECT_EQ(Edit(6)->text(), "Banks.txt");
  for (int n : {1, 2, 3, 4, 5, 7}) EXPECT_TRUE(Edit(n)->text().isEmpty()) << n;
  EXPECT_EQ(Focus(), Edit(5));
  EXPECT_TRUE(shown_.empty());
}

// The client area holds every control, each inside its parent, and no two
// controls of one parent cover each other.
TEST_F(WindowTest, ControlsFitWithoutOverlap) {
  std::vector<QWidget*> controls;
  for (QWidget* w : form_->findChildren<QWidget*>()) {
    // The pattern takes names ending in one digit, which leaves out the helper widgets Qt creates
    // inside a control, such as a viewport or a scroll bar.
    if (w->objectName().contains(
            QRegularExpression("^(Edit|Button|Label|GroupBox|StringGrid)\\d$")))
      controls.push_back(w);
  }
  // Guards the loops below: a renamed control would otherwise drop out of the check unnoticed.
  // Adding or removing a control means changing this number.
  ASSERT_EQ(controls.size(), 25u);
  for (QWidget* w : controls) {
    // A widget's geometry is given in its parent's coordinates, so it can be compared with the
    // parent's own rectangle.
    EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << w->objectName().toStdString();
    for (QWidget* other : controls) {
      // Only siblings are compared, since their positions share one origin.
      if (other != w && other->parentWidget() == w->parentWidget()) {
        EXPECT_FALSE(w->geometry().intersects(other->geometry()))
            << w->objectName().toStdString() << " " << other->objectName().toStdString();
      }
    }
  }
  // A label narrower than its size hint would cut its own text.
  for (QLabel* label : form_->findChildren<QLabel*>())
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
}

TEST_F(WindowTest, DisabledGroupTakesNoClickOrTyping) {
  QTest::mouseClick(Edit(1), Qt::LeftButton);
  QTest::mouseClick(Grid(), Qt::LeftButton);
  EXPECT_EQ(Focus(), Edit(5));
  QTest::keyClicks(Focus(), "7");
  // These keys are sent straight to the boxes, past the focus, and must still change nothing.
  QTest::keyClicks(Edit(1), "abc");
  QTest::keyClicks(Edit(6), "x");
  EXPECT_EQ(Edit(5)->text(), "7");
  EXPECT_EQ(Edit(1)->text(), "");
  EXPECT_EQ(Edit(6)->text(), "Banks.txt");
  EXPECT_TRUE(shown_.empty());
}

TEST_F(WindowTest, EnterAndEscapePressNoButton) {
  // "3" is a valid size, so if Enter pressed "Создать" the register would appear and the
  // confirmation would be in shown_.
  Type(5, "3");
  QTest::keyClick(Edit(5), Qt::Key_Return);
  QTest::keyClick(Edit(5), Qt::Key_Escape);
  EXPECT_TRUE(shown_.empty());
  ExpectState(false);
}

TEST_F(WindowTest, TabOrder) {
  // At start only the size box, "Создать" and "Закрыть приложение" take it.
  std::vector<QWidget*> visited;
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(Focus(), Qt::Key_Tab);
    visited.push_back(Focus());
  }
  // Three steps close the circle: from the size box over the two buttons back to the size box.
  EXPECT_EQ(visited, (std::vector<QWidget*>{Button(2), Button(4), Edit(5)}));

  Create("2");
  // A click sets a known starting point, since the size box that had the focus is now disabled.
  QTest::mouseClick(Edit(1), Qt::LeftButton);
  ASSERT_EQ(Focus(), Edit(1));
  // The add button comes between the percent and the capital box. The grid stands at the end twice
  // because a further Tab does not take the focus out of it.
  const std::vector<QWidget*> expected = {Edit(2),   Edit(3),   Edit(4),   Button(1), Edit(7),
                                          Button(6), Button(7), Button(8), Button(5), Button(3),
                                          Edit(6),   Button(4), Grid(),    Grid()};
  visited.clear();
  for (size_t i = 0; i < expected.size(); ++i) {
    QTest::keyClick(Focus(), Qt::Key_Tab);
    visited.push_back(Focus());
  }
  EXPECT_EQ(visited, expected);
}

struct SizeCase {
  const char* Text;
  int Size;  // 0: refused
};

// Prints the typed text in «», so that blanks at either end can be seen in a failure.
void PrintTo(const SizeCase& c, std::ostream* out) { *out << "«" << c.Text << "»"; }

class CreateTest : public WindowTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(CreateTest, SizeBox) {
  const SizeCase& c = GetParam();
  Type(5, QString::fromUtf8(c.Text));
  Click(2);
  // Accepted or refused, each size gives exactly one message.
  ASSERT_EQ(shown_.size(), 1u);
  // A refusal must leave the window in its first state, ready for another try. shown_ is cleared
  // before the retry because Create expects to find a single message.
  if (c.Size == 0) {
    EXPECT_EQ(shown_[0].Text, "Введите размер массива");
    EXPECT_EQ(shown_[0].Kind, MessageKind::Information);
    ExpectState(false);
    EXPECT_EQ(GridRows(), (Rows{kHeader, kEmptyRow}));
    // The user may try again.
    shown_.clear();
    Create("2");
    ExpectState(true);
    return;
  }
  // The confirmation comes after the window switched and the grid grew.
  EXPECT_EQ(shown_[0].Text, kCreated);
  EXPECT_EQ(shown_[0].Kind, MessageKind::Information);
  EXPECT_TRUE(shown_[0].RegisterState);
  EXPECT_EQ(shown_[0].GridRows, c.Size + 1);
  ExpectState(true);
  EXPECT_EQ(Grid()->RowCount(), c.Size + 1);
  EXPECT_EQ(Grid()->FixedRows(), 1);
  EXPECT_EQ(GridRow(0), kHeader);
  EXPECT_EQ(GridRow(1), kEmptyRow);
  // Only the first and the last row are read. The largest size, 2147483646, gives 2147483647 rows
  // with the header, which is the highest value an int holds.
  EXPECT_EQ(GridRow(c.Size), kEmptyRow);
}

// A plus sign, leading blanks, leading zeros and hexadecimal with "$" or "0x" are accepted: "$A"
// is 10 and "0x10" is 16. A trailing blank, a fraction, zero and negative sizes are refused.
// "$FFFFFFFF" is refused too: read as 32 bits it is -1, as the test of valid numbers shows.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CreateTest,
    ::testing::Values(SizeCase{"5", 5}, SizeCase{"+5", 5}, SizeCase{"   5", 5}, SizeCase{"05", 5},
                      SizeCase{"$A", 10}, SizeCase{"0x10", 16}, SizeCase{"1", 1},
                      SizeCase{"2147483646", 2147483646}, SizeCase{"", 0}, SizeCase{"0", 0},
                      SizeCase{"-3", 0}, SizeCase{"$FFFFFFFF", 0}, SizeCase{"5 ", 0},
                      SizeCase{"5a", 0}, SizeCase{"5.0", 0}, SizeCase{"5,0", 0},
                      SizeCase{"2147483648", 0}, SizeCase{"99999999999", 0}));

// The largest size leaves no room for the header row: it fails like a size
// the memory cannot hold, and the window stays as it was.
TEST_F(WindowTest, CreateThatCannotFitFailsInFirstState) {
  // With the header this would be 2147483648 rows, one more than an int can count.
  Type(5, "2147483647");
  Click(2);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].Text, "Out of memory.");
  EXPECT_EQ(shown_[0].Kind, MessageKind::Error);
  ExpectState(false);
  EXPECT_EQ(form_->Register(), nullptr);
  EXPECT_EQ(GridRows(), (Rows{kHeader, kEmptyRow}));
  shown_.clear();
  // The failure must leave nothing behind that would stop a smaller size from working.
  Create("1");
  ExpectState(true);
}

TEST_F(WindowTest, AfterCreateTheSizeGroupIsDeadForGood) {
  Create("3");
  EXPECT_EQ(GridRows(), HeaderAnd({kEmptyRow, kEmptyRow, kEmptyRow}));
  QTest::mouseClick(Edit(5), Qt::LeftButton);
  EXPECT_NE(Focus(), Edit(5));
  // A second creation would bring the confirmation again, so the empty shown_ below shows that the
  // click did nothing.
  Click(2);
  QTest::keyClicks(Edit(5), "9");
  EXPECT_EQ(Edit(5)->text(), "3");
  EXPECT_TRUE(shown_.empty());
  ExpectState(true);
}

TEST_F(WindowTest, AddShowsAllBanksNumberedFromOne) {
  Create("3");
  Add("вега", "центр", "частный", "5", "100");
  EXPECT_TRUE(shown_.empty());
  // The register was created with three places, yet the first bank replaces all three empty rows:
  // from now on the grid lists banks, not places.
  EXPECT_EQ(GridRows(), HeaderAnd({{"1", "Вега", "Центр", "Частный", "5", "100"}}));
  EXPECT_EQ(Grid()->FixedRows(), 1);
  // The boxes keep their texts: pressing again adds the same bank again.
  Click(1);
  EXPECT_EQ(GridRows(), HeaderAnd({{"1", "Вега", "Центр", "Частный", "5", "100"},
                                   {"2", "Вега", "Центр", "Частный", "5", "100"}}));
  // One empty text among the three leaves them all as typed; blanks count
  // as filled.
  Add("банк", "   ", "частный", "1", "2");
  // Typed in lower case, the name "банк" and the status still come out capitalised next to an
  // address made of blanks.
  EXPECT_EQ(GridRow(3), (Row{"3", "Банк", "   ", "Частный", "1", "2"}));
  EXPECT_TRUE(shown_.empty());
}

TEST_F(WindowTest, AddTakesEmptyAndValidNumbers) {
  Create("1");
  // An empty box counts as 0. "$1F", "x1f" and "0x1F" are all 31, and "$FFFFFFFF" wraps to -1.
  // Groups of thousands may be split by a blank, a no-break space (U+00A0) or a narrow no-break
  // space (U+202F), also after a minus sign.
  const struct {
    const char* Percent;
    const char* Capital;
    Row Shown;  // percent and capital cells
  } cases[] = {
      {"", "", {"0", "0"}},
      {"+15", "  15", {"15", "15"}},
      {"-15", "$1F", {"-15", "31"}},
      {"x1f", "0x1F", {"31", "31"}},
      {"$FFFFFFFF", "-2147483648", {"-1", "-2147483648"}},
      {"2147483647", "0", {"2147483647", "0"}},
      // Thousands in groups, as a CSV load takes them.
      {"1 000", "1 500 000", {"1000", "1500000"}},
      {"-12 345", " 2\u00A0147\u00A0483\u00A0647", {"-12345", "2147483647"}},
      {"0", "-2\u202F147 483 648", {"0", "-2147483648"}},
  };
  // Each case adds one bank, so the counter is both the grid row and the number expected in the
  // first cell. The register was created with size 1 and takes nine banks: the size is no upper
  // limit.
  int row = 0;
  for (const auto& c : cases) {
    Add("Банк", "Адрес", "Статус", c.Percent, c.Capital);
    ++row;
    const Row cells = GridRow(row);
    EXPECT_EQ((Row{cells[0], cells[4], cells[5]}),
              (Row{std::to_string(row), c.Shown[0], c.Shown[1]}))
        << c.Percent << " / " << c.Capital;
  }
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(Grid()->RowCount(), row + 1);
}

TEST_F(WindowTest, AddRefusesMissingTextsAndBadNumbers) {
  Create("1");
  Add("Альфа", "Ленина, 1", "Частный", "4", "50");
  const Rows before = GridRows();
  // The table also fixes the order of the checks. An empty name with the percent "7,5" gives the
  // general message, so texts are checked before numbers; "7%" with the capital "7,5" names the
  // percent, so it comes before the capital. The allowed range is added only when the input is a
  // whole number that is too large. Groups must have three digits after the first, which rules out
  // "1 500 00" and "1500 000". The prompt "Создайте массив" left as name or status counts as a
  // missing text.
  const struct {
    const char* Name;
    const char* Address;
    const char* Status;
    const char* Percent;
    const char* Capital;
    const char* Shown;  // the message; null: kAddFailed
  } cases[] = {
      {"Создайте массив", "б", "в", "1", "1", nullptr},
      {"", "б", "в", "1", "1", nullptr},
      {"а", "", "в", "1", "1", nullptr},
      {"а", "б", "", "1", "1", nullptr},
      {"а", "б", "Создайте массив", "1", "1", nullptr},
      {"", "б", "в", "7,5", "1", nullptr},
      {"а", "б", "в", "-15%", "1", "Проценты: «-15%» — нужно целое число"},
      {"а", "б", "в", "2147483648", "1",
       "Проценты: «2147483648» — нужно целое число от -2147483648 до 2147483647"},
      {"а", "б", "в", "abc", "1", "Проценты: «abc» — нужно целое число"},
      {"а", "б", "в", "--15", "1", "Проценты: «--15» — нужно целое число"},
      {"а", "б", "в", "7%", "7,5", "Проценты: «7%» — нужно целое число"},
      {"а", "б", "в", "1", "3000000000",
       "Капитал: «3000000000» — нужно целое число от -2147483648 до 2147483647"},
      {"а", "б", "в", "1", "3 000 000 000",
       "Капитал: «3 000 000 000» — нужно целое число от -2147483648 до 2147483647"},
      {"а", "б", "в", "1", "15 ", "Капитал: «15 » — нужно целое число"},
      {"а", "б", "в", "1", "7,5", "Капитал: «7,5» — нужно целое число"},
      {"а", "б", "в", "1", "1 500 00", "Капитал: «1 500 00» — нужно целое число"},
      {"а", "б", "в", "1", "1500 000", "Капитал: «1500 000» — нужно целое число"},
      {"а", "б", "в", "1", "1  500", "Капитал: «1  500» — нужно целое число"},
      {"а", "б", "в", "1", "1'500", "Капитал: «1'500» — нужно целое число"},
      {"а", "б", "в", "1", "150 000 руб.", "Капитал: «150 000 руб.» — нужно целое число"},
      {"а", "б", "в", "1", "$1 000", "Капитал: «$1 000» — нужно целое число"},
  };
  for (const auto& c : cases) {
    Add(c.Name, c.Address, c.Status, c.Percent, c.Capital);
    ASSERT_EQ(shown_.size(), 1u) << c.Name << c.Address << c.Status << c.Percent << c.Capital;
    EXPECT_EQ(shown_[0].Text, c.Shown ? c.Shown : kAddFailed) << c.Percent << " / " << c.Capital;
    EXPECT_EQ(shown_[0].Kind, MessageKind::Information);
    // A refused bank must leave the table exactly as it was.
    EXPECT_EQ(GridRows(), before);
    shown_.clear();
  }
  // Nothing was added behind the unchanged grid.
  Click(8);
  // Button 8 lists the register afresh, so a bank stored without being displayed would appear now.
  EXPECT_EQ(GridRows(), before);
}

// The parameter is the number of the button to press: 8 lists the banks, 5 sorts them by capital,
// 7 removes the bankrupts.
class HeaderRowTest : public WindowTest, public ::testing::WithParamInterface<int> {};

// A display of no bank turns the header into an ordinary row for good.
TEST_P(HeaderRowTest, BecomesOrdinaryWhenNoBankIsShown) {
  // The three places are still unfilled, so for these commands the register has no bank to show.
  Create("3");
  Click(GetParam());
  // Removing bankrupts is the one command of the three that reports having found nothing.
  if (GetParam() == 7) {
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Text, "Никаких банкротов, сэр");
    EXPECT_EQ(shown_[0].Kind, MessageKind::Information);
  } else {
    EXPECT_TRUE(shown_.empty());
  }
  EXPECT_EQ(GridRows(), (Rows{kHeader}));
  EXPECT_EQ(Grid()->FixedRows(), 0);
  Add("Вега", "Центр", "Частный", "5", "100");
  EXPECT_EQ(GridRows(), HeaderAnd({{"1", "Вега", "Центр", "Частный", "5", "100"}}));
  // The new bank brings a second row back, but the header does not become fixed again.
  EXPECT_EQ(Grid()->FixedRows(), 0);
}

INSTANTIATE_TEST_SUITE_P(ListSortRemove, HeaderRowTest, ::testing::Values(8, 5, 7));

TEST_F(WindowTest, RemoveBankruptsDropsCapitalZero) {
  Create("1");
  // The empty capital is stored as 0, so this bank goes along with "В". The negative capital of
  // "Б" does not make it bankrupt: only exactly zero does.
  Add("А", "а", "а", "1", "");
  Add("Б", "б", "б", "2", "-5");
  Add("В", "в", "в", "3", "0");
  Click(7);
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(GridRows(), HeaderAnd({{"1", "Б", "Б", "Б", "2", "-5"}}));
  // On the second press no bank with capital 0 is left: the message appears and the grid stays as
  // it was.
  Click(7);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].Text, "Никаких банкротов, сэр");
  EXPECT_EQ(GridRows(), HeaderAnd({{"1", "Б", "Б", "Б", "2", "-5"}}));
}

TEST_F(WindowTest, SortByCapitalDescending) {
  Create("1");
  Add("А", "а", "а", "1", "5");
  Add("Б", "б", "б", "2", "-3");
  Add("В", "в", "в", "3", "0");
  Add("Г", "г", "г", "4", "7");
  Click(5);
  // 7, 5, 0, -3: the zero stands above the negative capital, and the numbers in the first column
  // follow the new order.
  EXPECT_EQ(GridRows(), HeaderAnd({{"1", "Г", "Г", "Г", "4", "7"},
                                   {"2", "А", "А", "А", "1", "5"},
                                   {"3", "В", "В", "В", "3", "0"},
                                   {"4", "Б", "Б", "Б", "2", "-3"}}));
}

TEST_F(WindowTest, HighestPercentKeepsTheSortedOrder) {
  Create("1");
  Add("A", "a", "a", "5", "1");
  Add("B", "b", "b", "9", "1");
  Add("C", "c", "c", "9", "1");
  Click(6);
  // B and C share the highest percent. B was added first and is the one shown, so equal percents
  // keep their order.
  EXPECT_EQ(GridRows(), HeaderAnd({{"1", "B", "B", "B", "9", "1"}}));
  Click(8);
  // Listing the register shows that the command sorted it by percent and did not just pick one
  // bank.
  EXPECT_EQ(GridRows(), HeaderAnd({{"1", "B", "B", "B", "9", "1"},
                                   {"2", "C", "C", "C", "9", "1"},
                                   {"3", "A", "A", "A", "5", "1"}}));
  Click(6);
  // A new bank goes to the end without a new sort, and the grid changes from the single bank back
  // to the whole register.
  Add("D", "d", "d", "1", "1");
  EXPECT_EQ(GridRows(), HeaderAnd({{"1", "B", "B", "B", "9", "1"},
                                   {"2", "C", "C", "C", "9", "1"},
                                   {"3", "A", "A", "A", "5", "1"},
                                   {"4", "D", "D", "D", "1", "1"}}));
  EXPECT_TRUE(shown_.empty());
}

// With no live bank the command shows an empty row, never a placeholder or
// a removed bank as if it were in the register.
TEST_F(WindowTest, HighestPercentWithoutBanksShowsAnEmptyRow) {
  Create("3");
  Click(6);
  EXPECT_EQ(GridRows(), (Rows{kHeader, kEmptyRow}));
  // With an empty row under it the header can stay fixed, unlike after the commands that leave the
  // header alone.
  EXPECT_EQ(Grid()->FixedRows(), 1);

  // This bank has the highest percent but capital 0. Once removed, it must not come back as the
  // answer.
  Add("Банкрот", "Адрес", "Статус", "12", "0");
  Click(7);
  Click(6);
  EXPECT_EQ(GridRows(), (Rows{kHeader, kEmptyRow}));

  Load(WriteFile("empty.bin", {}));
  Click(6);
  EXPECT_EQ(GridRows(), (Rows{kHeader, kEmptyRow}));
  EXPECT_TRUE(shown_.empty());
}

TEST_F(WindowTest, LoadReplacesTheRegisterInFileOrder) {
  Create("5");
  // A bank entered by hand, which must be gone after the load.
  Add("Ручной", "Адрес", "Статус", "1", "1");
  const std::vector<BankRecord> banks = {
      {"звезда", "центр", "частный", 7, 1500},
      {"вега", "садовая, 1", "оао", -2, -1},
      {"альфа", "мира, 3", "зао", 0, 0},
  };
  // A Cyrillic file name reaches the file system as typed.
  Load(WriteFile("Банки.txt", banks));
  EXPECT_TRUE(shown_.empty());
  const Rows expected = HeaderAnd({{"1", "Звезда", "Центр", "Частный", "7", "1500"},
                                   {"2", "Вега", "Садовая, 1", "Оао", "-2", "-1"},
                                   {"3", "Альфа", "Мира, 3", "Зао", "0", "0"}});
  EXPECT_EQ(GridRows(), expected);
  // Loading the same file again gives three banks, not six: a load replaces the register and does
  // not append to it.
  Click(3);
  EXPECT_EQ(GridRows(), expected);
  EXPECT_EQ(Grid()->FixedRows(), 1);
}

TEST_F(WindowTest, LoadOfAFileWithoutRecordsLeavesTheHeaderAlone) {
  Create("2");
  Add("Вега", "Центр", "Частный", "5", "100");
  const QString path = dir_.filePath("short.bin");
  // These 67 bytes are too few for one record. The load counts as successful and empties the
  // register without a message.
  WriteBytes(QFile::encodeName(path).toStdString(), std::string(67, 'x'));
  Load(path);
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(GridRows(), (Rows{kHeader}));
  EXPECT_EQ(Grid()->FixedRows(), 0);
}

TEST_F(WindowTest, LoadOfAMissingFileWarnsAndShowsTheRegister) {
  Create("1");
  Add("A", "a", "a", "5", "1");
  Add("B", "b", "b", "9", "2");
  // Sorts the register to B, A and reduces the grid to one bank, so the redraw after the failed
  // load can be seen.
  Click(6);
  ASSERT_EQ(Grid()->RowCount(), 2);
  Load(dir_.filePath("нет такого.txt"));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].Text, "Указанного файла нет");
  EXPECT_EQ(shown_[0].Kind, MessageKind::Warning);
  // Although nothing was loaded, the whole register is listed again, in the order the last sort
  // left.
  EXPECT_EQ(GridRows(),
            HeaderAnd({{"1", "B", "B", "B", "9", "2"}, {"2", "A", "A", "A", "5", "1"}}));
}

// A file that opens but whose reads fail: the network loopback's speed,
// which Linux refuses to report.
TEST_F(WindowTest, FailedLoadShowsTheErrorBoxAndKeepsGridAndRegister) {
  const char* failing = "/sys/class/net/lo/speed";
  int readError = 0;
  // Tries the read directly first, to learn which error this system gives. If the file cannot be
  // opened, or the read succeeds, the test is skipped.
  if (int fd = ::open(failing, O_RDONLY); fd >= 0) {
    char byte;
    if (::read(fd, &byte, 1) < 0) readError = errno;
    ::close(fd);
  }
  if (readError == 0) GTEST_SKIP() << failing << " does not fail to read here";

  Create("1");
  Add("A", "a", "a", "5", "1");
  Add("B", "b", "b", "9", "2");
  Add("C", "c", "c", "7", "3");
  Click(6);
  const Rows highest = GridRows();
  Load(failing);
  ASSERT_EQ(shown_.size(), 1u);
  // The expected text is built from the error number just found, so the test does not depend on
  // one particular code.
  EXPECT_EQ(shown_[0].Text, ErrorBoxText(IoError::FromErrno(readError).what()));
  EXPECT_EQ(shown_[0].Kind, MessageKind::Error);
  // Here the grid keeps its single bank, whereas a missing file makes the window list the whole
  // register.
  EXPECT_EQ(GridRows(), highest);
  ExpectState(true);
  Click(8);
  // Percents 9, 7, 5: the banks and their sorted order survived the failed load.
  EXPECT_EQ(GridRows(), HeaderAnd({{"1", "B", "B", "B", "9", "2"},
                                   {"2", "C", "C", "C", "7", "3"},
                                   {"3", "A", "A", "A", "5", "1"}}));
}

// What the grid makes of unusual texts from a bank file.
TEST_F(WindowTest, GridCutsRowTexts) {
  Create("1");
  std::vector<BankRecord> banks = {
      // An empty status: a blank cell, and no capitalisation.
      {"банк", "центр", "", 1, 2},
      // Line breaks spill into the next cells; the capital falls off.
      {"аб\nвг", "центр", "оао", 3, 4},
      {"аб\r\nвг", "центр", "оао", 3, 4},
      {"аб\r\rвг", "центр", "оао", 5, 6},
      // A NUL ends the row.
      {"банк", std::string("ул") + '\0' + "ица", "оао", 7, 8},
  };
  Load(WriteFile("odd.bin", banks));
  EXPECT_TRUE(shown_.empty());
  // A row has six cells, and what is pushed past the sixth is lost. "\n" and "\r\n" each make one
  // break, so the second part of the name moves the rest one cell to the right and the capital
  // drops out. "\r\r" makes two breaks with a blank cell between them, which costs the percent as
  // well. After the NUL the remaining cells are empty strings, not the single blank an empty text
  // gives.
  EXPECT_EQ(GridRows(), HeaderAnd({{"1", "банк", "центр", " ", "1", "2"},
                                   {"2", "Аб", "вг", "Центр", "Оао", "3"},
                                   {"3", "Аб", "вг", "Центр", "Оао", "3"},
                                   {"4", "Аб", " ", "вг", "Центр", "Оао"},
                                   {"5", "Банк", "Ул", "", "", ""}}));
}

// The parameter chooses the way out: true for the button, false for the window's close box.
class CloseTest : public WindowTest, public ::testing::WithParamInterface<bool> {};

// "Закрыть приложение" and the title bar's close box end the event loop
// with exit code 0.
TEST_P(CloseTest, EndsTheProgram) {
  const bool byButton = GetParam();
  Create("1");
  // exec() blocks, so the closing is queued beforehand and runs as soon as the event loop starts.
  QTimer::singleShot(0, form_.get(), [&] {
    if (byButton)
      QTest::mouseClick(Button(4), Qt::LeftButton);
    else
      form_->windowHandle()->close();
  });
  QTimer guard;
  guard.setSingleShot(true);
  // If the window fails to end the loop, the guard does so after five seconds with code 99, and
  // the test fails instead of hanging.
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  guard.start(5000);
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(form_->isVisible());
  EXPECT_TRUE(shown_.empty());
}

INSTANTIATE_TEST_SUITE_P(ButtonOrTitleBar, CloseTest, ::testing::Bool());

// The sample's kind of content copied through the keys and the context menu:
// tab-separated lines without the fixed header row, quotes doubled.
TEST_F(WindowTest, CopyFromTheGridByKeysAndMenu) {
  Create("2");
  Load(WriteFile("Banks.txt", {{"вега", "ул. Мира, 1", "ООО \"Вега\"", 7, 1500},
                               {"альфа", "центр", "зао", -2, 0}}));
  StringGrid* grid = Grid();
  // The click gives the grid the focus and a current cell before any key is sent.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 1).center());
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Emptied first, so that text copied earlier cannot pass for the result.
  clipboard->clear();
  QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  // The status contains quotes, so the whole field is quoted and each inner quote doubled. The
  // last line has no line break after it.
  const std::string all =
      "1\tВега\tУл. Мира, 1\t\"ООО \"\"Вега\"\"\"\t7\t1500\n"
      "2\tАльфа\tЦентр\tЗао\t-2\t0";
  EXPECT_EQ(clipboard->text().toStdString(), all);

  // A right click keeps the selection; "Копировать" copies the part chosen.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 2).center());
  // A click with Shift extends the selection from the name to the address of the second bank;
  // CellRect takes the column first, then the row.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    grid->CellRect(2, 2).center());
  // The right click is sent to the native window, so the point is translated from the viewport to
  // the form. It lies in the first bank's row, outside the selection, which must survive it.
  const QPoint at = grid->viewport()->mapTo(form_.get(), grid->CellRect(4, 1).center());
  QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {}, at);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().value(0)->text(), "Копировать");
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[0]).center());
  EXPECT_EQ(clipboard->text().toStdString(), "Альфа\tЦентр");
  EXPECT_TRUE(shown_.empty());
}

// A copy beyond the grid's limit says why and what to do instead, in
// Russian number forms; nothing is copied, and "Копировать" stays enabled.
TEST_F(WindowTest, CopyTooLargeSaysWhyAndOffersSavingAsCsv) {
  // 10,000,001 rows of six cells are 60,000,006 cells. The limit in the message is 60,000,000, so
  // the selection is too large by a single row.
  Create("10000001");  // the header and 10,000,001 empty rows of six cells
  StringGrid* grid = Grid();
  QClipboard* clipboard = QGuiApplication::clipboard();
  // A known text shows afterwards that the refused copy left the clipboard alone.
  clipboard->setText("before");
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 1).center());
  QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].Text,
            "Выделение слишком велико для копирования: в нём 60\u202f000\u202f006 ячеек, а "
            "скопировать за раз "
            "можно не "
            "больше 60\u202f000\u202f000 ячеек.\nВсе банки, сколько бы их ни было, сохраняет "
            "«Сохранить как…» "
            "в файл CSV.");
  EXPECT_EQ(shown_[0].Kind, MessageKind::Information);
  EXPECT_EQ(clipboard->text(), "before");
  const QPoint at = grid->viewport()->mapTo(form_.get(), grid->CellRect(1, 1).center());
  QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {}, at);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().value(0)->text(), "Копировать");
  EXPECT_TRUE(menu->actions()[0]->isEnabled());
  // The open popup is closed here, so it does not outlast the test's own steps.
  menu->close();
}

// No cell shows a cut text without «…»; a cut cell shows its whole text as
// its tooltip, and a screen reader reads it whole. The vertical scroll bar
// covers the end of "Капитал", and a million rows' numbers outgrow "№".
TEST_F(WindowTest, CutCellsEndWithAnEllipsisAndTellTheirWholeText) {
  Create("1");
  const std::string name = "Межрегиональный банк";  // a bank file's longest name
  // A million banks make the vertical scroll bar appear and give the last rows numbers of six and
  // seven digits.
  std::vector<BankRecord> banks(1'000'000, BankRecord("Вега", "Ул. Мира, 1", "Ооо", 7, 576567502));
  // Only the first bank gets the long name, so a cut and an uncut name can be compared in
  // neighbouring rows.
  banks[0].Name = name;
  Load(WriteFile("Banks.txt", banks));
  ASSERT_TRUE(shown_.empty());
  StringGrid* grid = Grid();
  QApplication::processEvents();
  ASSERT_EQ(grid->RowCount(), 1'000'001);
  ASSERT_TRUE(grid->verticalScrollBar()->isVisible());
  struct Case {
    int col, row;
    std::string text;
    bool cut;
  };
  // An ASSERT inside this lambda leaves only the lambda: a failed cell is reported and the
  // remaining ones are still checked.
  auto check = [&](const Case& c) {
    SCOPED_TRACE(c.text + " at " + std::to_string(c.col) + ", " + std::to_string(c.row));
    // An empty rectangle would mean that the cell is not on screen, and then nothing could be said
    // about whether it is cut.
    ASSERT_FALSE(grid->CellRect(c.col, c.row).isEmpty());
    EXPECT_EQ(grid->Cells(c.col, c.row), c.text);
    EXPECT_EQ(grid->IsCut(c.col, c.row), c.cut);
    // A cell that shows its whole text has an empty tooltip.
    EXPECT_EQ(GridTooltipAt(*grid, c.col, c.row).toStdString(), c.cut ? c.text : "");
    // The grid's accessible children are its cells, row by row, titles first.
    QAccessibleInterface* cell =
        QAccessible::queryAccessibleInterface(grid)->child(c.row * grid->ColCount() + c.col);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), c.text);
  };
  for (const Case& c : std::vector<Case>{{1, 1, name, true},
                                         {5, 1, "576567502", true},
                                         {5, 2, "576567502", true},
                                         {0, 1, "1", false},
                                         {1, 2, "Вега", false},
                                         {4, 2, "7", false},
                                         {5, 0, "Капитал", true}})
    check(c);
  // Jumps to the last row; the Home after it scrolls back to the first column, where the row
  // numbers stand.
  QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(grid, Qt::Key_Home);  // the last row, "№" in view
  // The last eight rows have to be in view for this. Six digits are already too wide for the "№"
  // column, so 999993 is cut just like 1000000.
  for (int row = 999'993; row <= 1'000'000; ++row) check({0, row, std::to_string(row), true});
}
