/*
 * Checks that the programs' SVG files turn into usable icons and that setting a desktop identity
 * reaches the application and its windows. The icons are rendered to images and judged by their
 * pixels: how many are opaque and how far two icons differ. File names are built from the desktop
 * folder and the program ids, which the build passes in as macros.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QWidget>

#include "DesktopIdentity.h"

namespace {

const QString kDesktopDir = QStringLiteral(LEDGER_DESKTOP_DIR);
const QString kLedgerow = QStringLiteral(LEDGEROW_ID);
const QString kLedgeone = QStringLiteral(LEDGEONE_ID);

QImage Rendered(const QIcon& icon, int size) { return icon.pixmap(size, size).toImage(); }

// Counts fully opaque pixels; half-transparent ones, as on a smoothed edge, don't count.
int OpaquePixels(const QImage& image) {
  int opaque = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) == 255;
  return opaque;
}

TEST(IconFromSvg, DrawsEachProgramsIconFilledAtTheSmallestAndTheLargestSize) {
  for (const QString& id : {kLedgerow, kLedgeone}) {
    const QIcon icon = IconFromSvg(kDesktopDir + "/" + id + ".svg");
    ASSERT_FALSE(icon.isNull()) << id.toStdString();
    for (int size : {16, 256}) {
      EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)))
          << id.toStdString() << " " << size;
      const QImage image = Rendered(icon, size);
      // Guards the count below, whose threshold assumes this size: at 16 pixels 256 * 9 / 10 is
      // 230, so at least 231 of the 256 must be opaque.
      ASSERT_EQ(image.size(), QSize(size, size));
      // A rounded square: all but the corners opaque.
      EXPECT_GT(OpaquePixels(image), size * size * 9 / 10) << id.toStdString() << " " << size;
    }
  }
}

TEST(IconFromSvg, TheTwoProgramsIconsTellApartAt16Px) {
  const QImage row = Rendered(IconFromSvg(kDesktopDir + "/" + kLedgerow + ".svg"), 16);
  const QImage one = Rendered(IconFromSvg(kDesktopDir + "/" + kLedgeone + ".svg"), 16);
  int differing = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const QRgb a = row.pixel(x, y), b = one.pixel(x, y);
      // Adds 1 when the red, green and blue differences sum to more than 96: the comparison is
      // evaluated before the +=. Differences of 40, 30 and 20 make 90 and don't count.
      differing += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                       std::abs(qBlue(a) - qBlue(b)) >
                   96;
    }
  // More than half of the 256 pixels must differ clearly.
  EXPECT_GT(differing, 128);
}

TEST(IconFromSvg, IsNullForAMissingOrBrokenFile) {
  EXPECT_TRUE(IconFromSvg(kDesktopDir + "/no-such-icon.svg").isNull());
  // This file has to exist to stand for the broken case: it can be read but is no SVG.
  EXPECT_TRUE(IconFromSvg(kDesktopDir + "/" + kLedgerow + ".desktop").isNull());
}

TEST(SetDesktopIdentity, NamesTheDesktopEntryAndGivesEveryWindowTheProgramsIcon) {
  SetDesktopIdentity(kLedgerow);
  EXPECT_EQ(QGuiApplication::desktopFileName(), kLedgerow);
  // The window is given no icon of its own, so windowIcon() falls back to the application's.
  QWidget window;
  const QIcon icon = window.windowIcon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(Rendered(icon, 16), Rendered(IconFromSvg(kDesktopDir + "/" + kLedgerow + ".svg"), 16));

  // An id without an icon resource keeps the icon the program has.
  SetDesktopIdentity(QStringLiteral("org.example.NoIcon"));
  // The name changes even though no icon is found for it; the two are set independently.
  EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("org.example.NoIcon"));
  EXPECT_EQ(Rendered(QWidget().windowIcon(), 16), Rendered(icon, 16));
}

}  // namespace
