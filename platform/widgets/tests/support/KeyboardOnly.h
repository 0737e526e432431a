#pragma once
// Moves the focus as a keyboard-only user does: Tab, and Ctrl+Tab out of a
// grid whose Tab walks its cells.
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include "StringGrid.h"

inline QWidget* FocusWidget() { return QApplication::focusWidget(); }

// Where a key goes: the focused widget, or the window itself when nothing
// has the focus (as after the focused button was disabled).
inline QWidget* KeyTarget() {
  QWidget* focus = QApplication::focusWidget();
  return focus ? focus : QApplication::activeWindow();
}

// Presses Tab (Ctrl+Tab while in such a grid) until target has the focus.
// Returns how often it had to leave a grid by Ctrl+Tab; fails when target is
// never reached.
inline int TabTo(QWidget* target, int limit = 40) {
  int ctrlTabs = 0;
  for (int i = 0; i < limit && FocusWidget() != target; ++i) {
    QWidget* focus = KeyTarget();
    if (!focus) {
      ADD_FAILURE() << "no active window";
      return ctrlTabs;
    }
    auto* grid = qobject_cast<StringGrid*>(focus);
    if (grid && grid->TabsMoveCells()) {
      QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
      ++ctrlTabs;
    } else {
      QTest::keyClick(focus, Qt::Key_Tab);
    }
  }
  EXPECT_EQ(FocusWidget(), target) << "Tab never reached " << target->objectName().toStdString();
  return ctrlTabs;
}

// Return on the main keyboard or Enter on the keypad.
inline void PressEnter(bool keypad = false) {
  if (keypad)
    QTest::keyClick(KeyTarget(), Qt::Key_Enter, Qt::KeypadModifier);
  else
    QTest::keyClick(KeyTarget(), Qt::Key_Return);
}
