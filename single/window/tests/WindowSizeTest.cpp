// The Ledgeone window keeps its layout whole.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

#include "Bank_main.h"

namespace {

// Shows the window, asks for 200 by 100 and expects it to stop at its minimum of 616 by 256.
TEST(LedgeoneWindowSize, NeverSmallerThanItsLayout) {
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.minimumSize(), QSize(616, 256));
  form.resize(200, 100);
  QApplication::processEvents();
  EXPECT_EQ(form.size(), QSize(616, 256));
}

}  // namespace
