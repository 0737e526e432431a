#pragma once
// A single-line edit box whose length limit applies only to what the user
// types or pastes: a text the program puts in with setText is shown whole,
// however long. The user's input replaces the selection and is cut to what
// fits under the limit, so a keystroke with no selection adds nothing while
// the box holds the limit or more; deleting always works.
// (QLineEdit::setMaxLength would also cut the program's own texts.)
#include <QClipboard>
#include <QLineEdit>
#include <QString>

class EditBox : public QLineEdit {
  Q_OBJECT
  // Settable from a Designer form as a stdset="0" property.
  Q_PROPERTY(int MaxTyped READ MaxTyped WRITE SetMaxTyped)

 public:
  explicit EditBox(QWidget* parent = nullptr);

  // 0 means no limit.
  int MaxTyped() const;
  void SetMaxTyped(int limit);

  // Pastes the clipboard's text (or the X11 selection's), cut to what fits.
  void PasteLimited(QClipboard::Mode mode = QClipboard::Clipboard);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // The part of the user's input that fits, given that `replaced`
  // characters of the current text go away with it.
  QString Fit(const QString& input, int replaced) const;

  int maxTyped_ = 0;
};
