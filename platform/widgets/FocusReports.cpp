#include "FocusReports.h"

#include <xcb/xcb.h>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <cstring>
#include <memory>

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

bool FocusReportsHeld() { return holding; }

namespace {

// Holds the reports when the dialog hides, before the window system moves
// the focus on.
class HoldOnHide : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && watched == parent()) HoldFocusReports();
    return false;
  }
};

// Whether a window manager runs on the X display (one that names itself on
// the root window, as the EWMH asks); true on other platforms.
bool WindowManagerRuns() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return true;
  static const char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::strlen(kCheck), kCheck), nullptr),
      &std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE) return false;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
      xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
                             nullptr),
      &std::free);
  return property && xcb_get_property_value_length(property.get()) >= 4;
}

}  // namespace

void AwaitFocusBack(QWidget* window) {
  // A window that closed meanwhile (a progress dialog hidden for a notice)
  // gets no focus: the one it belongs to does.
  while (window && !window->isVisible())
    window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
  QPointer<QWidget> w = window;
  if (!w || QApplication::activeWindow() == w) return;
  w->activateWindow();
  if (!WindowManagerRuns()) {
    // The program set the focus itself: once the display has answered, the
    // news of it is here.
    QGuiApplication::sync();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return;
  }
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (!w || QApplication::activeWindow() == w) loop.quit();
  });
  poll.start(5);
  QTimer::singleShot(1000, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

int ExecWithFocusReports(QDialog& dialog) {
  QWidget* from = QApplication::activeWindow();
  ReleaseFocusReports();
  auto* hold = new HoldOnHide(&dialog);
  dialog.installEventFilter(hold);
  QObject::connect(&dialog, &QDialog::finished, hold, [] { HoldFocusReports(); });
  const int result = dialog.exec();
  dialog.removeEventFilter(hold);
  delete hold;
  AwaitFocusBack(from);
  ReleaseFocusReportsLater();
  return result;
}

void FocusReportsBeforeShow() { ReleaseFocusReports(); }

void FocusReportsAfterClose(QWidget* window) {
  HoldFocusReports();
  AwaitFocusBack(window);
  ReleaseFocusReportsLater();
}
