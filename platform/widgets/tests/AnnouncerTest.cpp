// Announcements: each is heard once, from the window's one notification,
// whose accessible interface Orca reads.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <vector>

#include "Announcer.h"

namespace {

// One announcement as the watcher received it; the test expects Window to be the top-level window
// even when a child widget announced.
struct Heard {
  QWidget* Window;
  QString Text;
};
std::vector<Heard> heard;

class Announcements : public ::testing::Test {
 protected:
  void SetUp() override {
    heard.clear();
    // The lambda captures nothing: it writes to the namespace-level list, which SetUp empties so
    // that tests don't see each other's entries.
    WatchAnnouncements([](QWidget* window, const QString& text) {
      heard.push_back({window, text});
    });
  }
  // The watcher would otherwise stay installed after the test and go on recording.
  void TearDown() override { WatchAnnouncements(nullptr); }

  // Looks at the window's direct accessible children only, so a notification nested deeper would
  // not be found.
  QList<QAccessibleInterface*> Notifications(QWidget* window) {
    QList<QAccessibleInterface*> found;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window);
    for (int i = 0; i < iface->childCount(); ++i) {
      if (iface->child(i)->role() == QAccessible::Notification) found << iface->child(i);
    }
    return found;
  }
};

TEST_F(Announcements, EachIsHeardOnceFromTheWindowsOneNotification) {
  QWidget window;
  auto* box = new QLineEdit(&window);
  window.resize(200, 100);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_TRUE(Notifications(&window).isEmpty()) << "none before the first";

  Announce(box, "Загружено банков: 12");  // any widget of the window
  Announce(&window, "Банки отсортированы по капиталу");
  Announce(&window, "");  // nothing to say
  // Three calls but two entries: the empty text must not reach the watcher.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].Window, &window);
  EXPECT_EQ(heard[0].Text, "Загружено банков: 12");
  EXPECT_EQ(heard[1].Text, "Банки отсортированы по капиталу");

  const auto notes = Notifications(&window);
  // Still one notification after two announcements, now named by the later text: it is reused, not
  // added to.
  ASSERT_EQ(notes.size(), 1);
  EXPECT_EQ(notes[0]->text(QAccessible::Name), "Банки отсортированы по капиталу");
  // It takes no room, no click and no focus.
  auto* widget = static_cast<QWidget*>(notes[0]->object());
  EXPECT_TRUE(widget->size().isEmpty());
  EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(window.childAt(0, 0) != widget);
}

}  // namespace
