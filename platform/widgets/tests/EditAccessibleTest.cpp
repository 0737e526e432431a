// An edit box as a screen reader reads it through QAccessible: its text,
// attribute runs, units of text at every offset, caret, selection and edits.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "EditBox.h"

namespace {

// A form with a labelled edit box, reached only through its accessible interfaces. The label and
// the box are children of form_, which deletes them, so the plain pointers last as long as the
// fixture.
class EditAccessibility : public ::testing::Test {
 protected:
  EditAccessibility() {
    auto* layout = new QVBoxLayout(&form_);
    label_ = new QLabel("Адрес", &form_);
    edit_ = new QLineEdit(&form_);
    // Makes the label the box's accessible name, which the last test reads back.
    label_->setBuddy(edit_);
    layout->addWidget(label_);
    layout->addWidget(edit_);
  }
  QAccessibleInterface* Iface() { return QAccessible::queryAccessibleInterface(edit_); }
  QAccessibleTextInterface* Text() { return Iface()->textInterface(); }

  // A unit of text with the range it covers; End is the offset just past its last character.
  struct Unit {
    QString Text;
    int Start, End;
  };
  Unit At(int offset, QAccessible::TextBoundaryType type) {
    Unit u;
    u.Text = Text()->textAtOffset(offset, type, &u.Start, &u.End);
    return u;
  }

  QWidget form_;
  QLabel* label_;
  QLineEdit* edit_;
};

// Orca builds a box's line from the attribute runs: a run of no length made
// it drop the last character, or the whole of a one-character value.
TEST_F(EditAccessibility, WholeTextIsOneAttributeRunAtEveryOffset) {
  // The empty text is the edge case: its only offset is 0 and its run goes from 0 to 0.
  for (const QString text : {"Banks.txt", "0", "Адрес не указан", ""}) {
    SCOPED_TRACE(text.toStdString());
    edit_->setText(text);
    const int n = static_cast<int>(text.size());
    EXPECT_EQ(Text()->characterCount(), n);
    // An end of -1 stands for the end of the text.
    EXPECT_EQ(Text()->text(0, -1), text);
    EXPECT_EQ(Iface()->text(QAccessible::Value), text);
    // Runs up to and including n, because a caret may stand after the last character and a reader
    // asks there too.
    for (int offset = 0; offset <= n; ++offset) {
      // -7 is no valid offset, so an output left unwritten shows up as a failure.
      int start = -7, end = -7;
      EXPECT_EQ(Text()->attributes(offset, &start, &end), QString());
      EXPECT_EQ(start, 0) << offset;
      EXPECT_EQ(end, n) << offset;
    }
  }
}

// Qt's own interface never returned from a word or sentence asked for at the
// end of the text.
TEST_F(EditAccessibility, EveryUnitAtTheEndIsEmptyButTheLine) {
  // Nine characters, so offset 9 is the position after the last one.
  edit_->setText("Banks.txt");
  for (auto type :
       {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary}) {
    SCOPED_TRACE(type);
    const Unit u = At(9, type);
    EXPECT_EQ(u.Text, "");
    EXPECT_EQ(u.Start, 9);
    EXPECT_EQ(u.End, 9);
    int start = 0, end = 0;
    // Nothing follows the end either, and the call has to return.
    EXPECT_EQ(Text()->textAfterOffset(9, type, &start, &end), "");
  }
  // A line is the exception: the box holds a single one, so the start, the middle and the end all
  // give the whole text.
  for (int offset : {0, 4, 9}) {
    const Unit line = At(offset, QAccessible::LineBoundary);
    EXPECT_EQ(line.Text, "Banks.txt");
    EXPECT_EQ(line.Start, 0);
    EXPECT_EQ(line.End, 9);
  }
  EXPECT_EQ(At(-2, QAccessible::LineBoundary).Text, "Banks.txt") << "-2: at the caret";
}

TEST_F(EditAccessibility, WordsRunFromOneStartToTheNext) {
  // Three words, each with the punctuation and space that follow it: "ул. " covers offsets 0 to 3,
  // "Ленина, " 4 to 11 and "12" 12 to 13. The text is 14 characters long.
  edit_->setText("ул. Ленина, 12");
  struct Case {
    int Offset;
    QString At, Before, After;
  };
  // Offset 5 lies inside "Ленина, ", so the units before and after are its whole neighbours, not
  // parts of the same word. Offset 14 is the end: empty itself, with "12" before it.
  const Case cases[] = {
      {0, "ул. ", "", "Ленина, "},
      {5, "Ленина, ", "ул. ", "12"},
      {12, "12", "Ленина, ", ""},
      {14, "", "12", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Offset);
    int start = 0, end = 0;
    EXPECT_EQ(At(c.Offset, QAccessible::WordBoundary).Text, c.At);
    EXPECT_EQ(Text()->textBeforeOffset(c.Offset, QAccessible::WordBoundary, &start, &end),
              c.Before);
    EXPECT_EQ(Text()->textAfterOffset(c.Offset, QAccessible::WordBoundary, &start, &end), c.After);
  }
  const Unit ch = At(4, QAccessible::CharBoundary);
  EXPECT_EQ(ch.Text, "Л");
  EXPECT_EQ(ch.Start, 4);
  EXPECT_EQ(ch.End, 5);
}

TEST_F(EditAccessibility, CaretAndSelectionAreTheBoxs) {
  edit_->setText("Banks.txt");
  // setText leaves the caret after the last character.
  EXPECT_EQ(Text()->cursorPosition(), 9);
  EXPECT_EQ(Text()->selectionCount(), 0);
  edit_->selectAll();
  ASSERT_EQ(Text()->selectionCount(), 1);
  int start = -1, end = -1;
  Text()->selection(0, &start, &end);
  EXPECT_EQ(Text()->text(start, end), "Banks.txt");
  // Selection 0, the only one an edit box has, from 1 up to but not including 4: "ank" out of
  // "Banks.txt".
  Text()->setSelection(0, 1, 4);
  EXPECT_EQ(edit_->selectedText(), "ank");
  Text()->removeSelection(0);
  EXPECT_FALSE(edit_->hasSelectedText());
  Text()->setCursorPosition(5);
  EXPECT_EQ(edit_->cursorPosition(), 5);
}

TEST_F(EditAccessibility, EditsChangeTheBoxUnlessItIsReadOnly) {
  edit_->setText("Banks.txt");
  QAccessibleEditableTextInterface* editable = Iface()->editableTextInterface();
  ASSERT_NE(editable, nullptr);
  // The edits build on one another. Replacing 0 to 5 turns "Banks" into "Bank"; offset 8 is then
  // the end of "Bank.txt", where "2" goes in; deleting 4 to 8 takes out ".txt" and leaves "Bank2".
  editable->replaceText(0, 5, "Bank");
  EXPECT_EQ(edit_->text(), "Bank.txt");
  editable->insertText(8, "2");
  EXPECT_EQ(edit_->text(), "Bank.txt2");
  editable->deleteText(4, 8);
  EXPECT_EQ(edit_->text(), "Bank2");
  EXPECT_TRUE(Iface()->state().editable);
  edit_->setReadOnly(true);
  // Both ways of writing must be refused, the editing interface obtained while the box was still
  // writable and setText on the interface itself.
  editable->deleteText(0, 5);
  Iface()->setText(QAccessible::Value, "x");
  EXPECT_EQ(edit_->text(), "Bank2");
  EXPECT_TRUE(Iface()->state().readOnly);
  EXPECT_FALSE(Iface()->state().editable);
}

TEST_F(EditAccessibility, EveryLineEditIsReadSoAndKeepsItsNameAndRole) {
  EditBox box(&form_);
  box.setText("0");
  // The cast gives both list entries the same type, which the braced list needs. A plain QLineEdit
  // and the derived EditBox must be read alike.
  for (QLineEdit* edit : {edit_, static_cast<QLineEdit*>(&box)}) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(edit);
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    EXPECT_TRUE(iface->state().selectableText);
    int start = -1, end = -1;
    iface->textInterface()->attributes(0, &start, &end);
    // For "0" the run must end at 1; a run of no length would lose the single character.
    EXPECT_EQ(end, edit->text().size()) << "the run covers the text";
  }
  EXPECT_EQ(Iface()->text(QAccessible::Name), "Адрес") << "named by its label";
}

}  // namespace
