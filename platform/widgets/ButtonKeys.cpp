#include "ButtonKeys.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

class EnterPresses : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    // A held key presses once, not once per repeat: "Добавить запись" would
    // otherwise add the same bank over and over.
    if (key->isAutoRepeat()) return true;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || !button->isEnabled()) return false;
    button->click();
    return true;
  }
};

}  // namespace

void PressButtonsWithEnter(QWidget* window) {
  auto* filter = new EnterPresses(window);
  for (QPushButton* button : window->findChildren<QPushButton*>())
    button->installEventFilter(filter);
}
