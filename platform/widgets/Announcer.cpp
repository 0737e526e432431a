/*
 * Speaks a text by reporting a child widget of the window as shown. Announce stores the text in
 * that widget, one per top-level window, then sends the event; a reader that asks for the name
 * gets the stored text through AnnouncementAccessible. The factory that supplies this interface is
 * installed on the first call, before the first such widget exists.
 */
#include "Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

// The window's notification: no size, never focused, read by its name.
class Announcement : public QWidget {
  Q_OBJECT

 public:
  explicit Announcement(QWidget* window) : QWidget(window) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
  }
  QString text;
};

class AnnouncementAccessible : public QAccessibleWidget {
 public:
  explicit AnnouncementAccessible(Announcement* widget)
      : QAccessibleWidget(widget, QAccessible::Notification) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<Announcement*>(widget())->text;
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* AnnouncementFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("Announcement") && object && object->isWidgetType())
    return new AnnouncementAccessible(static_cast<Announcement*>(object));
  return nullptr;
}

AnnouncementWatcher watcher = nullptr;

}  // namespace

void Announce(QWidget* window, const QString& text) {
  if (!window || text.isEmpty()) return;
  static const bool installed = [] {
    QAccessible::installFactory(AnnouncementFactory);
    return true;
  }();
  (void)installed;
  // A control may be passed too: its top-level window owns the one announcement that later calls
  // find and reuse.
  window = window->window();
  if (watcher) watcher(window, text);
  auto* a = window->findChild<Announcement*>(QString(), Qt::FindDirectChildrenOnly);
  if (!a) {
    a = new Announcement(window);
    a->show();
  }
  // Set before the event, since a reader may ask for the name in answer to it.
  a->text = text;
  // Orca speaks a notification each time it is reported shown.
  QAccessibleEvent event(a, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&event);
}

void WatchAnnouncements(AnnouncementWatcher w) { watcher = w; }

#include "Announcer.moc"
