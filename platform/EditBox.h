#pragma once
// A single-line edit box whose length limit applies only to what the user
// types or pastes: a text the program puts in is shown whole.
#include <QLineEdit>

class EditBox : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(int MaxTyped READ MaxTyped WRITE SetMaxTyped)

 public:
  explicit EditBox(QWidget* parent = nullptr);

  // 0 means no limit.
  int MaxTyped() const;
  void SetMaxTyped(int limit);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  int maxTyped_ = 0;
};
