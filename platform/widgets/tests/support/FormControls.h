#pragma once
// A window test's way to its controls: found by their designer names and
// driven as a user drives them. Mixed into a fixture that says which form it
// tests.
#include <gtest/gtest.h>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>

#include "KeyTyping.h"
#include "StringGrid.h"

class FormControls {
 protected:
  virtual ~FormControls() = default;
  virtual QWidget* Form() = 0;

  template <class T>
  T* Find(const QString& name) {
    T* widget = Form()->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << "no control " << name.toStdString();
    return widget;
  }
  QLineEdit* Edit(int n) { return Find<QLineEdit>(QString("Edit%1").arg(n)); }
  QPushButton* Button(int n) { return Find<QPushButton>(QString("Button%1").arg(n)); }
  QGroupBox* GroupBox(int n) { return Find<QGroupBox>(QString("GroupBox%1").arg(n)); }
  StringGrid* Grid() { return Find<StringGrid>("StringGrid1"); }

  // Clicks into the box, selects its text and types over it; an empty text
  // erases it.
  void Type(int edit, const QString& text) {
    QLineEdit* box = Edit(edit);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    TypeKeys(box, text);
  }
  void Click(int button) { QTest::mouseClick(Button(button), Qt::LeftButton); }
};
