#include "EditAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <algorithm>

#include "FocusReports.h"

namespace {

class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
 public:
  explicit EditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

  QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QString text(QAccessible::Text t) const override {
    QString s;
    if (t == QAccessible::Value) s = Shown();
    if (s.isEmpty()) s = QAccessibleWidget::text(t);
    if (s.isEmpty() && t == QAccessible::Description) s = Edit()->placeholderText();
    return s;
  }
  void setText(QAccessible::Text t, const QString& text) override {
    if (t != QAccessible::Value) return QAccessibleWidget::setText(t, text);
    if (!Edit()->isReadOnly()) Edit()->setText(text);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (Edit()->isReadOnly()) {
      s.readOnly = true;
    } else {
      s.editable = true;
    }
    if (Edit()->echoMode() != QLineEdit::Normal) s.passwordEdit = true;
    s.selectableText = true;
    return s;
  }

  // Text interface. Offsets count UTF-16 units, as everywhere in Qt.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !Edit()->hasSelectedText()) return;
    *start = Edit()->selectionStart();
    *end = Edit()->selectionEnd();
  }
  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) Edit()->deselect();
  }
  void setSelection(int index, int start, int end) override {
    if (index != 0) return;
    start = Clamp(start);
    end = Clamp(end);
    Edit()->setSelection(start, end - start);
  }
  int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(Clamp(position)); }
  QString text(int start, int end) const override {
    const QString all = Shown();
    if (end < 0 || end > all.size()) end = static_cast<int>(all.size());
    start = std::clamp(start, 0, end);
    return all.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Shown().size()); }
  QRect characterRect(int offset) const override {
    const QString all = Shown();
    if (offset < 0 || offset >= all.size()) return {};
    const QFontMetrics fm(Edit()->font());
    const QRect area = TextArea();
    const int x = area.left() + fm.horizontalAdvance(all.left(offset)) - Scrolled(fm, area);
    const QRect r(x, area.center().y() - fm.height() / 2, fm.horizontalAdvance(all.mid(offset, 1)),
                  fm.height());
    return QRect(Edit()->mapToGlobal(r.topLeft()), r.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = Edit()->mapFromGlobal(point);
    if (!Edit()->rect().contains(local)) return -1;
    return Edit()->cursorPositionAt(local);
  }
  void scrollToSubstring(int start, int) override { Edit()->setCursorPosition(Clamp(start)); }
  // A line edit has one look for all its text: one run over the whole text,
  // whatever the offset.
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                       int* end) const override {
    if (offset == -2) offset = cursorPosition();
    const Span s = At(offset, type);
    return Out(s, start, end);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                           int* end) const override {
    if (offset == -2) offset = cursorPosition();
    const Span at = At(offset, type);
    // The unit that ends where this one starts (at the end: the last one).
    if (at.Start <= 0) return Out(Span{}, start, end);
    return Out(At(at.Start - 1, type), start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                          int* end) const override {
    if (offset == -2) offset = cursorPosition();
    const Span at = At(offset, type);
    if (at.Start < 0 || at.End >= characterCount()) return Out(Span{}, start, end);
    return Out(At(at.End, type), start, end);
  }

  // Editable text interface: the text is changed as a whole, as a program
  // would, never past a read-only box.
  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    if (Edit()->isReadOnly() || Edit()->echoMode() != QLineEdit::Normal) return;
    start = Clamp(start);
    end = std::max(start, Clamp(end));
    QString all = Edit()->text();
    all.replace(start, end - start, text);
    Edit()->setText(all);
    Edit()->setCursorPosition(start + static_cast<int>(text.size()));
  }

 private:
  struct Span {
    int Start = -1;
    int End = -1;
  };

  // What a reader may know: a password box shows nothing of its text.
  QString Shown() const {
    return Edit()->echoMode() == QLineEdit::Normal ? Edit()->text() : QString();
  }
  int Clamp(int offset) const {
    return std::clamp(offset, 0, static_cast<int>(Edit()->text().size()));
  }

  QString Out(const Span& s, int* start, int* end) const {
    *start = s.Start;
    *end = s.End;
    return s.Start < 0 ? QString() : Shown().mid(s.Start, s.End - s.Start);
  }

  // The unit of text around offset. At the end of the text there is no
  // character, word or sentence: an empty span there. A line edit holds one
  // line, which is also its paragraph.
  Span At(int offset, QAccessible::TextBoundaryType type) const {
    const QString all = Shown();
    const int n = static_cast<int>(all.size());
    if (offset < 0 || offset > n) return {};
    if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary ||
        type == QAccessible::NoBoundary)
      return {0, n};
    if (offset == n) return {n, n};
    QTextBoundaryFinder::BoundaryType finderType = QTextBoundaryFinder::Grapheme;
    if (type == QAccessible::WordBoundary) finderType = QTextBoundaryFinder::Word;
    if (type == QAccessible::SentenceBoundary) finderType = QTextBoundaryFinder::Sentence;
    QTextBoundaryFinder finder(finderType, all);
    // A word runs from its start to the next word's start, as readers count
    // words; the other units from one boundary to the next.
    auto isStart = [&](const QTextBoundaryFinder& f) {
      return finderType != QTextBoundaryFinder::Word || f.position() == 0 || f.position() == n ||
             (f.boundaryReasons() & QTextBoundaryFinder::StartOfItem);
    };
    finder.setPosition(offset + 1);
    int start = 0;
    while (finder.toPreviousBoundary() >= 0) {
      if (isStart(finder)) {
        start = static_cast<int>(finder.position());
        break;
      }
    }
    finder.setPosition(offset);
    int end = n;
    while (finder.toNextBoundary() >= 0) {
      if (isStart(finder)) {
        end = static_cast<int>(finder.position());
        break;
      }
    }
    return {start, std::max(end, offset + 1)};
  }

  QRect TextArea() const {
    QStyleOptionFrame option;
    option.initFrom(Edit());
    option.rect = Edit()->rect();
    option.lineWidth = Edit()->hasFrame() ? Edit()->style()->pixelMetric(
                                                QStyle::PM_DefaultFrameWidth, &option, Edit())
                                          : 0;
    QRect r = Edit()->style()->subElementRect(QStyle::SE_LineEditContents, &option, Edit());
    const QMargins m = Edit()->textMargins();
    r = r.marginsRemoved(m);
    return r.adjusted(2, 1, -2, -1);  // QLineEdit's own inner margins
  }
  // How far a text wider than the box is scrolled: far enough that the
  // cursor shows.
  int Scrolled(const QFontMetrics& fm, const QRect& area) const {
    const int cursorX = fm.horizontalAdvance(Shown().left(Edit()->cursorPosition()));
    return std::max(0, cursorX - area.width());
  }
};

// A spin box reads its own editor; Qt leaves that editor out too.
bool IsOurs(QObject* object) {
  return qobject_cast<QLineEdit*>(object) &&
         object->objectName() != QLatin1String("qt_spinbox_lineedit");
}

QAccessibleInterface* EditFactory(const QString& className, QObject* object) {
  if (className != QLatin1String("QLineEdit") || !IsOurs(object)) return nullptr;
  return new EditAccessible(static_cast<QLineEdit*>(object));
}

}  // namespace

void InstallEditAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(EditFactory);
    // The box's selection, which it takes with the focus, is read with the
    // focus and not before it.
    InstallFocusReports();
    return true;
  }();
  (void)installed;
}
