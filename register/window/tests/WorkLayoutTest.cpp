// The register window's work layout: off at first; on, the grid follows the
// window's size under a menu bar and above a status bar, and columns are
// sized by the user; off again, the form exactly as designed. What it
// remembers between runs, each test under a settings folder of its own.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

#include <memory>
#include <string>
#include <vector>

#include "AboutCommand.h"
#include "RegisterWindow.h"
#include "ScratchSettings.h"
#include "StatusBarText.h"

namespace {

// What a user sees of a control, and where the Tab key takes the focus.
struct ControlState {
  QString Name;
  QRect Place;
  bool Enabled;
  bool Visible;
  QString Text;

  bool operator==(const ControlState&) const = default;
};

void PrintTo(const ControlState& c, std::ostream* out) {
  *out << c.Name.toStdString() << " " << c.Place.x() << "," << c.Place.y() << " " << c.Place.width()
       << "x" << c.Place.height() << (c.Enabled ? " on" : " off")
       << (c.Visible ? " shown " : " hidden ") << c.Text.toStdString();
}

QString TextOf(const QWidget* control) {
  if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
  if (auto* box = qobject_cast<const QGroupBox*>(control)) return box->title();
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  return {};
}

class WorkLayoutTest : protected ScratchSettings, public RegisterWindow {
 public:
  WorkLayoutTest() : ScratchSettings(QStringLiteral("io.github.ledgerow.WorkLayoutTest")) {}

 protected:
  void SetUp() override {
    RegisterWindow::SetUp();
    form_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  }

  QAction* WorkAction() {
    for (QAction* action : Grid()->actions())
      if (action->text() == "Рабочий вид") return action;
    return nullptr;
  }
  void ToggleWithKey() {
    QTest::keyClick(&form_, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
  }

  // Every control the form names, in the order of the Tab key from the grid.
  std::vector<ControlState> Controls() {
    std::vector<ControlState> controls;
    for (QWidget* control : form_.findChildren<QWidget*>()) {
      const QString name = control->objectName();
      static const QRegularExpression designed("^(Edit|Button|GroupBox|Label)\\d$|^StringGrid1$");
      if (designed.match(name).hasMatch())
        controls.push_back({name, control->geometry(), control->isEnabled(), control->isVisible(),
                            TextOf(control)});
    }
    return controls;
  }
  QStringList TabOrder() {
    QStringList order;
    QWidget* at = Grid();
    do {
      if (at->focusPolicy() & Qt::TabFocus) order << at->objectName();
      at = at->nextInFocusChain();
    } while (at != Grid());
    return order;
  }
  QMenuBar* MenuBar() { return form_.findChild<QMenuBar*>(); }
  QStatusBar* StatusBar() { return form_.findChild<QStatusBar*>(); }
  QString Status(const char* label) {
    const QLabel* text = form_.findChild<QLabel*>(label);
    return text && text->isVisible() ? text->text() : QStringLiteral("(none)");
  }
  int BarsHeight() { return MenuBar()->height() + StatusBar()->height(); }
};

// Before and after "Создать": on, then off, the form comes back control by
// control, with its texts, enabled states, tab order, widths and size.
TEST_F(WorkLayoutTest, OffAtFirstAndOffAgainIsTheDesignExactly) {
  ASSERT_NE(WorkAction(), nullptr);
  EXPECT_TRUE(WorkAction()->isCheckable());
  EXPECT_FALSE(WorkAction()->isChecked());
  EXPECT_FALSE(MenuBar()->isVisible());
  EXPECT_FALSE(StatusBar()->isVisible());
  EXPECT_EQ(form_.size(), QSize(738, 361));
  for (bool created : {false, true}) {
    SCOPED_TRACE(created ? "created" : "at start");
    if (created) Create("3");
    const std::vector<ControlState> designed = Controls();
    const QStringList tabs = TabOrder();
    const QString widths = Grid()->ColWidthsText();
    ASSERT_EQ(designed.size(), 25u);

    ToggleWithKey();
    EXPECT_TRUE(WorkAction()->isChecked());
    EXPECT_TRUE(MenuBar()->isVisible());
    EXPECT_TRUE(StatusBar()->isVisible());
    EXPECT_TRUE(Grid()->UserSizedCols());
    EXPECT_EQ(Grid()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_GT(form_.width(), 738);
    EXPECT_GT(Grid()->width(), 521);
    EXPECT_EQ(TabOrder(), tabs);
    const std::vector<ControlState> working = Controls();
    for (std::size_t i = 0; i < designed.size(); ++i) {
      EXPECT_EQ(working[i].Name, designed[i].Name);
      EXPECT_EQ(working[i].Text, designed[i].Text) << designed[i].Name.toStdString();
      EXPECT_EQ(working[i].Enabled, designed[i].Enabled) << designed[i].Name.toStdString();
      EXPECT_EQ(working[i].Visible, designed[i].Visible) << designed[i].Name.toStdString();
    }

    WorkAction()->trigger();
    EXPECT_FALSE(WorkAction()->isChecked());
    EXPECT_EQ(Controls(), designed);
    EXPECT_EQ(TabOrder(), tabs);
    EXPECT_EQ(Grid()->ColWidthsText(), widths);
    EXPECT_FALSE(Grid()->UserSizedCols());
    EXPECT_EQ(Grid()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(MenuBar()->isVisible());
    EXPECT_FALSE(StatusBar()->isVisible());
    EXPECT_EQ(form_.size(), QSize(738, 361));
    EXPECT_EQ(form_.minimumSize(), QSize(738, 361));
  }
}

// Off, the hidden menu bar takes no key: Alt alone and F10 leave the typing
// where it was.
TEST_F(WorkLayoutTest, OffTheMenuBarTakesNoKeys) {
  Edit(5)->setFocus();
  QTest::keyPress(Edit(5), Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(Edit(5), Qt::Key_Alt);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
  EXPECT_EQ(MenuBar()->activeAction(), nullptr);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  QTest::keyClicks(QApplication::focusWidget(), "7");
  EXPECT_EQ(Edit(5)->text(), "7");
}

// The grid takes whatever the window gains; the group right of it stays at
// the right edge, the controls below it at the bottom edge, as far from
// them as designed.
TEST_F(WorkLayoutTest, TheGridFollowsTheWindowsSize) {
  ToggleWithKey();
  for (const QSize size : {QSize(1200, 800), QSize(900, 500), QSize(1600, 1000)}) {
    SCOPED_TRACE(size.width());
    form_.resize(size);
    const int top = MenuBar()->height();
    const int bottom = size.height() - StatusBar()->height();
    EXPECT_EQ(MenuBar()->geometry(), QRect(0, 0, size.width(), top));
    EXPECT_EQ(StatusBar()->geometry().bottom(), size.height() - 1);
    EXPECT_EQ(Grid()->geometry(),
              QRect(8, top + 24, size.width() - 738 + 521, bottom - top - 361 + 209));
    EXPECT_EQ(GroupBox(1)->geometry(), QRect(size.width() - 738 + 536, top, 193, 345));
    EXPECT_EQ(Button(4)->geometry(), QRect(320, bottom - 361 + 312, 209, 33));
    EXPECT_EQ(GroupBox(3)->geometry(), QRect(8, bottom - 361 + 304, 297, 49));
    EXPECT_EQ(Button(6)->geometry().top(), bottom - 361 + 240);
  }
  // Never so small that a control would be cut off.
  form_.resize(300, 200);
  EXPECT_EQ(form_.size(), QSize(738, 361 + BarsHeight()));
  EXPECT_EQ(Grid()->geometry(), QRect(8, MenuBar()->height() + 24, 521, 209));
}

// On, off, the window's size and maximised state, and the widths the user
// dragged or fitted come back in the next run; the design's widths come
// back when it is off.
TEST_F(WorkLayoutTest, SizeStateAndWidthsAreRemembered) {
  Create("2");
  ToggleWithKey();
  // Within the screen, which bounds a remembered size.
  const QSize size = form_.screen()->availableGeometry().size() - QSize(10, 10);
  ASSERT_GT(size.width(), 738);
  form_.resize(size);
  QWidget* viewport = Grid()->viewport();
  const auto border = [&](int col) {
    const QRect title = Grid()->CellRect(col, 0);
    return QPoint(title.x() + title.width(), title.center().y());
  };
  QTest::mousePress(viewport, Qt::LeftButton, {}, border(1));
  QTest::mouseMove(viewport, border(1) + QPoint(40, 0));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, border(1) + QPoint(40, 0));
  EXPECT_EQ(Grid()->ColWidth(1), 151);
  QTest::mouseClick(viewport, Qt::LeftButton, {}, border(4));
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, border(4));
  const int fitted = Grid()->FittingColWidth(4);
  EXPECT_EQ(Grid()->ColWidth(4), fitted);
  EXPECT_EQ(Grid()->SortIndicatorCol(), -1) << "a border is no title to sort by";
  const QString widths = Grid()->ColWidthsText();
  form_.hide();

  {
    TForm1 next;
    EXPECT_EQ(next.size(), size);
    EXPECT_EQ(next.findChild<StringGrid*>()->ColWidthsText(), widths);
    next.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
    next.hide();
  }
  {
    TForm1 next;
    EXPECT_TRUE(next.windowState() & Qt::WindowMaximized);
    next.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
    // Off: the design's size and widths, whatever was remembered.
    for (QAction* action : next.findChild<StringGrid*>()->actions())
      if (action->text() == "Рабочий вид") action->trigger();
    EXPECT_FALSE(next.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(next.size(), QSize(738, 361));
    EXPECT_EQ(next.findChild<StringGrid*>()->ColWidthsText(), "23 111 116 125 72 64");
  }
  TForm1 off;
  EXPECT_EQ(off.size(), QSize(738, 361));
  EXPECT_FALSE(off.findChild<QMenuBar*>()->isVisibleTo(&off));
  EXPECT_EQ(off.findChild<StringGrid*>()->ColWidthsText(), "23 111 116 125 72 64");
}

// The menus, made from the table of commands: the grid's own actions, in
// the groups' order; F10 opens the first.
TEST_F(WorkLayoutTest, MenuBarHoldsTheTablesCommands) {
  ToggleWithKey();
  QStringList titles;
  for (QAction* menu : MenuBar()->actions()) titles << menu->text();
  EXPECT_EQ(titles, (QStringList{"&Файл", "&Правка", "&Вид", "&Справка"}));
  const auto entries = [&](int menu) {
    QStringList texts;
    for (QAction* action : MenuBar()->actions()[menu]->menu()->actions())
      texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
  };
  EXPECT_EQ(entries(0), (QStringList{"Открыть…", "Сохранить", "Сохранить как…",
                                     "Сохранить показанные…", "Недавние файлы"}));
  EXPECT_EQ(entries(3), QStringList{"О программе"});
  EXPECT_TRUE(entries(2).contains("Рабочий вид"));
  EXPECT_TRUE(entries(1).contains("Найти…"));
  // One action each, in the grid's menu and the menu bar alike.
  QAction* save = MenuBar()->actions()[0]->menu()->actions()[1];
  EXPECT_TRUE(Grid()->actions().contains(save));
  EXPECT_EQ(save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  for (QAction* action : Grid()->actions()) EXPECT_NE(action->text(), "О программе");

  QTest::keyClick(&form_, Qt::Key_F10);
  EXPECT_EQ(MenuBar()->activeAction(), MenuBar()->actions()[0]);
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  MenuBar()->setActiveAction(nullptr);
  // Alt alone, as the desktop's other programs take it.
  QTest::keyPress(Grid(), Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(Grid(), Qt::Key_Alt);
  EXPECT_EQ(MenuBar()->activeAction(), MenuBar()->actions()[0]);

  const std::string about = AboutText();
  EXPECT_NE(about.find("Ledgerow 1.0"), std::string::npos) << about;
  EXPECT_NE(about.find("MIT"), std::string::npos) << about;
}

// What the status bar says with no selection, one cell, a block, Ctrl+A and
// the first bank alone; each text is a label a screen reader reads.
TEST_F(WorkLayoutTest, StatusBarCountsAndSumsTheSelection) {
  Create("1");
  AddBank("альфа", "центр", "зао", "5", "1000000");
  AddBank("вега", "мира", "ооо", "7", "500000");
  AddBank("звезда", "лесная", "пао", "10", "1");
  ToggleWithKey();
  EXPECT_EQ(Status("StatusBanks"), "Банков: 3");
  EXPECT_EQ(Status("StatusSelection"), "(none)");
  Grid()->SetCurrentCell(2, 1);
  EXPECT_EQ(Status("StatusSelection"), "(none)") << "one cell";
  QTest::keyClick(Grid(), Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(Grid(), Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(Status("StatusSelection"),
            "Выделено банков: 2 · Капитал: сумма 1\u202F500\u202F000, среднее 750\u202F000 · "
            "Проценты: среднее 6");
  Grid()->setFocus();
  QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Status("StatusSelection"),
            "Выделено банков: 3 · Капитал: сумма 1\u202F500\u202F001, среднее 500\u202F000,33 · "
            "Проценты: среднее 7,33");
  QLabel* label = form_.findChild<QLabel*>("StatusSelection");
  EXPECT_EQ(label->accessibleName(), label->text());
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(StatusBar());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->role(), QAccessible::StatusBar);

  Click(6);  // "Наибольший процент": one bank shown
  EXPECT_EQ(Status("StatusBanks"), "Показано: 1 из 3");
  Click(8);
  EXPECT_EQ(Status("StatusBanks"), "Банков: 3");
  Grid()->SetCurrentCell(1, 1);
  EXPECT_EQ(Status("StatusSelection"), "(none)");

  // Filtered: the shown banks are counted, and Ctrl+A sums them alone.
  Grid()->SetCurrentCell(3, 2);
  for (QAction* action : Grid()->actions())
    if (action->text() == "Отобрать по значению") action->trigger();
  EXPECT_EQ(Status("StatusBanks"), "Показано: 1 из 3");
  Grid()->setFocus();
  QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Status("StatusSelection"),
            "Выделено банков: 1 · Капитал: сумма 500\u202F000, среднее 500\u202F000 · "
            "Проценты: среднее 7");
}

TEST(StatusBarText, CountsAndMeans) {
  EXPECT_EQ(BanksCountText(RegisterView::Kind::All, 1000000, 1000000),
            "Банков: 1\u202F000\u202F000");
  EXPECT_EQ(BanksCountText(RegisterView::Kind::First, 1234, 1000000),
            "Показано: 1\u202F234 из 1\u202F000\u202F000");
  struct Case {
    std::int64_t sum, count;
    const char* text;
  };
  for (const Case& c :
       {Case{1500000, 3, "500\u202F000"}, Case{13, 2, "6,5"}, Case{2, 3, "0,67"},
        Case{-1, 3, "-0,33"}, Case{-1, 1000, "0"}, Case{0, 0, "0"},
        Case{std::int64_t{2147483647} * 10000000, 10000000, "2\u202F147\u202F483\u202F647"},
        Case{101, 100, "1,01"}})
    EXPECT_EQ(MeanText(c.sum, c.count), c.text) << c.sum << "/" << c.count;
  EXPECT_EQ(SelectionText({0, 0, 0}), "Выделено банков: 0");
}

}  // namespace
