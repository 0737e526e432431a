// Saves pictures of the real window, drawn offscreen:
//   ledgerow_screenshots OUTPUT_FOLDER [EXAMPLES_FOLDER]
// ledgerow-start.png at start, ledgerow-loaded.png after "Создать" with 3
// and "Загрузить" of Banks.txt from the examples folder, ledgerow-menu.png
// with cells selected and the grid's context menu open.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include "Banks_main.h"
#include "MessageBox.h"
#include "StringGrid.h"

namespace {

bool Save(QWidget& window, const QString& file) {
  QApplication::processEvents();
  if (window.grab().save(file)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [EXAMPLES_FOLDER]\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QDir output(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
  const QString examples =
      argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(LEDGER_EXAMPLES_DIR);
  // "Загрузить" offers "Banks.txt", a name relative to the working folder.
  if (!QDir::setCurrent(examples)) {
    std::fprintf(stderr, "no folder %s\n", qPrintable(examples));
    return 1;
  }
  // The boxes would wait for OK; their texts go to standard error instead.
  SetMessageBoxHandler([](const std::string& text, MessageKind) {
    std::fprintf(stderr, "message: %s\n", text.c_str());
  });

  TForm1 form;
  form.show();
  form.activateWindow();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  if (!Save(form, output.filePath("ledgerow-start.png"))) return 1;

  auto* size = form.findChild<QLineEdit*>("Edit5");
  QTest::keyClicks(size, "3");
  QTest::mouseClick(form.findChild<QPushButton*>("Button2"), Qt::LeftButton);
  QTest::mouseClick(form.findChild<QPushButton*>("Button3"), Qt::LeftButton);
  if (!Save(form, output.filePath("ledgerow-loaded.png"))) return 1;

  // A popup menu is a window of its own: it is drawn onto the window's
  // picture where it stands on the screen.
  auto* grid = form.findChild<StringGrid*>("StringGrid1");
  auto cellCentre = [&](int col, int row) {
    return grid->viewport()->mapTo(&form, grid->CellRect(col, row).center());
  };
  QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, cellCentre(1, 1));
  QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(3, 2));
  QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, cellCentre(2, 2));
  QApplication::processEvents();
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu) {
    std::fprintf(stderr, "no context menu\n");
    return 1;
  }
  QPixmap picture = form.grab();
  {
    QPainter painter(&picture);
    painter.drawPixmap(menu->mapToGlobal(QPoint(0, 0)) - form.mapToGlobal(QPoint(0, 0)),
                       menu->grab());
  }
  menu->close();
  const QString menuFile = output.filePath("ledgerow-menu.png");
  if (!picture.save(menuFile)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(menuFile));
    return 1;
  }
  return 0;
}
