#include "FocusReports.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

QAccessible::UpdateHandler previous = nullptr;
// The object whose focus the bus heard last.
QPointer<QObject> reported;
bool holding = false;
// Counts the holds, so that a late release ends only its own.
unsigned hold = 0;
// The focus reported when the hold ends; 0: none came.
QAccessible::Id held = 0;

void Filter(QAccessibleEvent* event);

void Forward(QAccessibleEvent* event) {
  if (previous) return previous(event);
  // Qt hands the event to the platform only while no handler is installed.
  // It also tells a table of its model change a second time, which the
  // grid's table takes as it takes the first.
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(Filter);
}

bool IsEdit(QObject* object) {
  // A spin box reports its editor's text as its own.
  return qobject_cast<QLineEdit*>(object) &&
         object->objectName() != QLatin1String("qt_spinbox_lineedit");
}

void Filter(QAccessibleEvent* event) {
  switch (event->type()) {
    case QAccessible::Focus:
      if (holding) {
        if (QAccessibleInterface* iface = event->accessibleInterface())
          held = QAccessible::uniqueId(iface);
        return;
      }
      reported = event->object();
      break;
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged: {
      // A box set by a command before the focus comes to it, or the
      // selection it drops as the focus leaves it.
      QObject* object = event->object();
      if (IsEdit(object) && (object != reported || !static_cast<QLineEdit*>(object)->hasFocus()))
        return;
      break;
    }
    default:
      break;
  }
  Forward(event);
}

}  // namespace

void InstallFocusReports() {
  static const bool installed = [] {
    previous = QAccessible::installUpdateHandler(Filter);
    return true;
  }();
  (void)installed;
}

void HoldFocusReports() {
  holding = true;
  held = 0;
  ++hold;
}

void ReleaseFocusReports() {
  if (!holding) return;
  holding = false;
  QAccessibleInterface* iface = held ? QAccessible::accessibleInterface(held) : nullptr;
  held = 0;
  if (!iface || !iface->isValid()) return;
  QAccessibleEvent event(iface, QAccessible::Focus);
  QAccessible::updateAccessibility(&event);
}

void ReleaseFocusReportsLater() {
  if (!holding) return;
  QTimer::singleShot(0, [ours = hold] {
    if (ours == hold) ReleaseFocusReports();
  });
}
