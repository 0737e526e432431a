#pragma once
// Short spoken results for a screen reader: what a sighted user sees change
// in a window, said once, in words.
#include <QString>

class QWidget;

// Has a screen reader say `text` once. Qt 6.4 has no announcement event, and
// Orca 43 says nothing when a focused control's name or description changes;
// it does speak a notification that shows. So the window gets a notification
// of no size, which this fills and shows anew each time.
void Announce(QWidget* window, const QString& text);

// Also hands every announcement to watcher (null: none), with or without a
// screen reader: Qt passes events on only while one listens, so this is how
// a test hears them.
using AnnouncementWatcher = void (*)(QWidget* window, const QString& text);
void WatchAnnouncements(AnnouncementWatcher watcher);
