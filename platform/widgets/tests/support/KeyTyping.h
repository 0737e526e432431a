#pragma once
// Types text into a widget key by key. QTest::keyClicks sends only Latin-1,
// so other characters go as key events that carry the character's text.
#include <QChar>
#include <QString>
#include <QTest>
#include <QWidget>

inline void TypeKeys(QWidget* widget, const QString& text) {
  for (QChar ch : text) {
    if (ch.unicode() < 0x80) {
      QTest::keyClick(widget, ch.toLatin1());
    } else {
      QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(ch.toUpper().unicode()),
                          QString(ch), Qt::NoModifier);
    }
  }
}

// Selects the whole text and deletes it, as a user would.
inline void EraseAll(QWidget* widget) {
  QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(widget, Qt::Key_Backspace);
}

// Lets GoogleTest print QStrings readably in failure messages.
#include <ostream>
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
