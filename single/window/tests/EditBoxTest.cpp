// The edit box's typing-only length limit and its change signal.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "EditBox.h"
#include "KeyTyping.h"

namespace {

// Drives a box limited to 15 typed characters through keystrokes, input method commits and pastes,
// and checks the text left after each. Text set by the program may exceed that limit, so several
// cases start from this 19-character constant to get a box that is already over it. The fixture
// gives each test a box of its own, but the clipboard belongs to the whole application, so a test
// that pastes fills it first.
const QString kLong = QStringLiteral("Название не указано");  // 19

class EditBoxLimit : public ::testing::Test {
 protected:
  void SetUp() override {
    box_.SetMaxTyped(15);
    box_.show();
  }
  EditBox box_;
};

TEST_F(EditBoxLimit, ChangeSignalRunsOncePerChangeAndNotForTheSameText) {
  QSignalSpy changes(&box_, &QLineEdit::textChanged);
  box_.setText("abc");
  EXPECT_EQ(changes.count(), 1);
  box_.setText("abc");
  EXPECT_EQ(changes.count(), 1);
  // setText leaves the cursor at the end, so this makes "abcd" and the Backspace below returns to
  // "abc".
  TypeKeys(&box_, "d");
  EXPECT_EQ(changes.count(), 2);
  QTest::keyClick(&box_, Qt::Key_Backspace);
  EXPECT_EQ(changes.count(), 3);
  QGuiApplication::clipboard()->setText("xyz");
  // Three characters arrive, yet the paste counts as one change.
  QTest::keyClick(&box_, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(changes.count(), 4);
  EXPECT_EQ(box_.text(), "abcxyz");
  // A keystroke into a full box changes nothing and signals nothing.
  box_.setText(kLong);
  // Counted after setText, which signals a change of its own.
  const int before = changes.count();
  TypeKeys(&box_, "z");
  EXPECT_EQ(changes.count(), before);
}

TEST_F(EditBoxLimit, ProgramTextIsNeverCut) {
  const QString longer = kLong.repeated(3);
  box_.setText(longer);
  EXPECT_EQ(box_.text(), longer);
}

TEST_F(EditBoxLimit, TypingStopsAtTheLimitButDeletingAlwaysWorks) {
  TypeKeys(&box_, "abcdefghijklmnopqrst");
  EXPECT_EQ(box_.text(), "abcdefghijklmno");

  box_.setText(kLong);
  QTest::keyClick(&box_, Qt::Key_Home);
  // Refused at the front too: the limit counts the whole text, wherever the cursor stands.
  TypeKeys(&box_, "Ж");
  EXPECT_EQ(box_.text(), kLong);
  // 19 becomes 18, then 17 with the Backspace below; both are still over 15, so deleting must not
  // depend on the limit.
  QTest::keyClick(&box_, Qt::Key_Delete);
  EXPECT_EQ(box_.text(), kLong.mid(1));
  QTest::keyClick(&box_, Qt::Key_End);
  QTest::keyClick(&box_, Qt::Key_Backspace);
  EXPECT_EQ(box_.text(), kLong.mid(1, 17));

  // A typed character replaces a selection when the result fits; when it
  // does not, the selection goes and nothing comes in its place.
  box_.setText(kLong);
  QTest::keyClick(&box_, Qt::Key_Home);
  QTest::keyClick(&box_, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(&box_, Qt::Key_Right, Qt::ShiftModifier);
  // Without the two selected characters 17 remain, which leaves no room for the new one.
  TypeKeys(&box_, "Я");
  EXPECT_EQ(box_.text(), kLong.mid(2));
  QTest::keyClick(&box_, Qt::Key_A, Qt::ControlModifier);
  TypeKeys(&box_, "Я");
  EXPECT_EQ(box_.text(), "Я");
}

// Text committed by an input method follows the same rule as a keystroke.
TEST_F(EditBoxLimit, InputMethodTextIsCutLikeTypedText) {
  auto commit = [this](const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    // sendEvent delivers before it returns, so the event can live on the stack and the text can be
    // checked right after the call.
    QApplication::sendEvent(&box_, &event);
  };
  box_.setText("abc");
  QTest::keyClick(&box_, Qt::Key_End);
  // Of these 17 characters 12 fit after "abc".
  commit("0123456789ABCDEFG");
  EXPECT_EQ(box_.text(), "abc0123456789AB");

  box_.setText(kLong);
  QTest::keyClick(&box_, Qt::Key_End);
  commit("Я");
  EXPECT_EQ(box_.text(), kLong);

  // Over a selection in a too-long text: the selection goes, nothing comes.
  QTest::keyClick(&box_, Qt::Key_Home);
  QTest::keyClick(&box_, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(&box_, Qt::Key_Right, Qt::ShiftModifier);
  commit("Я");
  EXPECT_EQ(box_.text(), kLong.mid(2));
}

TEST_F(EditBoxLimit, PasteIsCutToWhatFits) {
  QGuiApplication::clipboard()->setText("0123456789ABCDEFGHIJ");

  box_.setText("abc");
  QTest::keyClick(&box_, Qt::Key_End);
  QTest::keyClick(&box_, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box_.text(), "abc0123456789AB");

  // Pasting over a selection: the selection goes, then what fits comes.
  box_.setText(kLong);
  QTest::keyClick(&box_, Qt::Key_A, Qt::ControlModifier);
  // All 19 characters are selected, so the full 15 are free for the paste.
  QTest::keyClick(&box_, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box_.text(), "0123456789ABCDE");

  // A full box takes nothing from the clipboard.
  box_.setText(kLong);
  QTest::keyClick(&box_, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box_.text(), kLong);

  // Shift+Insert pastes only where the platform binds it, so the check asks Qt's own list.
  if (QKeySequence::keyBindings(QKeySequence::Paste)
          .contains(QKeySequence(Qt::SHIFT | Qt::Key_Insert))) {
    box_.setText("abcdefghij");
    QTest::keyClick(&box_, Qt::Key_End);
    QTest::keyClick(&box_, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(box_.text(), "abcdefghij01234");
  }
}

TEST_F(EditBoxLimit, ContextMenuPasteIsCutToWhatFits) {
  QGuiApplication::clipboard()->setText("0123456789ABCDEFGHIJ");
  box_.setText("abcdef");
  QTest::keyClick(&box_, Qt::Key_End);

  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), box_.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&box_, &event);
  // The menu must still be open when sendEvent returns; it is then the active popup.
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QAction* paste = nullptr;
  for (QAction* action : menu->actions())
    if (action->text().startsWith("В&ставить")) paste = action;  // Qt's Russian
  ASSERT_NE(paste, nullptr);
  paste->trigger();
  menu->close();
  // Six characters were there, so nine of the twenty fit.
  EXPECT_EQ(box_.text(), "abcdef012345678");
}

TEST_F(EditBoxLimit, MiddleClickPasteIsCutToWhatFits) {
  if (!QGuiApplication::clipboard()->supportsSelection())
    GTEST_SKIP() << "this platform has no selection clipboard";
  QGuiApplication::clipboard()->setText("0123456789ABCDEFGHIJ", QClipboard::Selection);
  box_.setText("abcdefghij");
  // Near the right edge the click falls behind the text, which puts the cursor at the end: 10
  // characters plus 5.
  QTest::mouseClick(&box_, Qt::MiddleButton, Qt::NoModifier,
                    QPoint(box_.width() - 3, box_.height() / 2));
  EXPECT_EQ(box_.text(), "abcdefghij01234");
}

}  // namespace
