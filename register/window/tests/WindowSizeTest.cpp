// The register window keeps its layout whole and its boxes take texts of any
// length.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>

#include "Banks_main.h"
#include "MessageRecorder.h"
#include "StringGrid.h"

namespace {

TEST(RegisterWindowSize, NeverSmallerThanItsLayout) {
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.minimumSize(), QSize(738, 361));
  form.resize(300, 200);
  QApplication::processEvents();
  EXPECT_EQ(form.size(), QSize(738, 361));
  form.resize(900, 500);
  EXPECT_EQ(form.size(), QSize(900, 500)) << "growing only adds empty space";
}

// A pasted text far over Qt's default limit of 32,767 characters arrives
// whole in every box, and a bank added from them keeps it.
TEST(RegisterWindowSize, BoxesTakePastedTextsOfAnyLength) {
  MessageRecorder messages;
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QString longText(100000, QLatin1Char('x'));
  QGuiApplication::clipboard()->setText(longText);
  auto paste = [&](int n) {
    SCOPED_TRACE(n);
    auto* box = form.findChild<QLineEdit*>(QString("Edit%1").arg(n));
    box->setFocus();
    box->clear();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text().size(), longText.size());
  };
  // The size box takes input only before "Создать", the others only after.
  paste(5);
  form.findChild<QLineEdit*>("Edit5")->setText("1");
  QTest::mouseClick(form.findChild<QPushButton*>("Button2"), Qt::LeftButton);
  for (int n : {1, 2, 3, 4, 6, 7}) paste(n);
  for (int n : {4, 7}) form.findChild<QLineEdit*>(QString("Edit%1").arg(n))->setText("1");
  QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  auto* grid = form.findChild<StringGrid*>("StringGrid1");
  ASSERT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(grid->Cells(1, 1), "X" + std::string(99999, 'x'));
}

}  // namespace
