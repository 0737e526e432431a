// Saves pictures of the real window, drawn offscreen:
//   ledgerow_screenshots OUTPUT_FOLDER [EXAMPLES_FOLDER]
// ledgerow-start.png at start, ledgerow-loaded.png after "Создать" with 3
// and "Загрузить" of Banks.txt from the examples folder, ledgerow-sorted.png
// the same sorted by a click on "Название", ledgerow-menu.png
// with cells selected and the grid's context menu open, ledgerow-progress.png
// the progress dialog of a load that takes a while, ledgerow-dark.png the
// loaded window under a dark desktop palette with three rows selected,
// ledgerow-work.png the work layout with a million banks, a column widened
// and a block selected.
// ledgerow-filter.png the banks of a capital over 50 000 whose status holds
// «ЧАСТ», with the "Фильтр" dialog.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <cstdio>

#include <chrono>
#include <string>

#include "Banks_main.h"
#include "CatchFile.h"
#include "MessageBox.h"
#include "Progress.h"
#include "ProgressDialog.h"
#include "Storage.h"
#include "StringGrid.h"

namespace {

bool Save(QWidget& window, const QString& file) {
  QApplication::processEvents();
  if (window.grab().save(file)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
  return false;
}

void CreateAndLoad(QWidget& form) {
  QTest::keyClicks(form.findChild<QLineEdit*>("Edit5"), "3");
  QTest::mouseClick(form.findChild<QPushButton*>("Button2"), Qt::LeftButton);
  QTest::mouseClick(form.findChild<QPushButton*>("Button3"), Qt::LeftButton);
}

// The colours of a common dark desktop theme.
QPalette DarkPalette() {
  QPalette dark(QColor(49, 54, 59), QColor(42, 46, 50));  // button, window
  dark.setColor(QPalette::Base, QColor(27, 30, 32));
  dark.setColor(QPalette::AlternateBase, QColor(35, 38, 41));
  dark.setColor(QPalette::Text, QColor(252, 252, 252));
  dark.setColor(QPalette::WindowText, QColor(252, 252, 252));
  dark.setColor(QPalette::ButtonText, QColor(252, 252, 252));
  dark.setColor(QPalette::Highlight, QColor(61, 174, 233));
  dark.setColor(QPalette::HighlightedText, QColor(252, 252, 252));
  dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(110, 113, 116));
  dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(110, 113, 116));
  dark.setColor(QPalette::Disabled, QPalette::Text, QColor(110, 113, 116));
  return dark;
}

// The work layout, maximised on a screen of 1600 x 1000, with a million
// banks made up as a load would bring them.
bool WorkLayoutShot(const QString& file) {
  TForm1 form;
  form.SetLoader([](BanksStorage& storage, const std::filesystem::path&, Progress*) {
    static const char* const kNames[] = {"волга-кредит", "сибкапитал",     "уралторгбанк",
                                         "меридиан",     "северная казна", "старый город",
                                         "речной"};
    static const char* const kStatuses[] = {"акционерный", "частный", "коммерческий"};
    storage.Clear();
    for (std::int32_t i = 0; i < 1000000; ++i) {
      const std::string name = std::string(kNames[i % 7]) + " " + std::to_string(i + 1);
      const std::string address = "ул. Садовая, " + std::to_string(i % 97 + 1);
      storage.Add(name, address, kStatuses[i % 3], 3 + i % 9,
                  static_cast<std::int32_t>(10000 + (std::int64_t{i} * 7919) % 500000));
    }
    return true;
  });
  form.show();
  form.activateWindow();
  if (!QTest::qWaitForWindowExposed(&form)) return false;
  CreateAndLoad(form);
  for (QAction* action : form.findChild<StringGrid*>("StringGrid1")->actions())
    if (action->text() == QStringLiteral("Рабочий вид")) action->trigger();
  form.resize(1600, 1000);
  auto* grid = form.findChild<StringGrid*>("StringGrid1");
  grid->SetColWidth(2, 220);
  grid->setFocus();
  grid->SetCurrentCell(4, 3);
  QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
  return Save(form, file);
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

  CreateAndLoad(form);
  if (!Save(form, output.filePath("ledgerow-loaded.png"))) return 1;

  // The same banks sorted by a click on "Название", in a window of their own
  // so that the pictures below keep the file's order.
  {
    TForm1 sorted;
    sorted.show();
    if (!QTest::qWaitForWindowExposed(&sorted)) return 1;
    CreateAndLoad(sorted);
    auto* sortedGrid = sorted.findChild<StringGrid*>("StringGrid1");
    QTest::mouseClick(sortedGrid->viewport(), Qt::LeftButton, {},
                      sortedGrid->CellRect(1, 0).center());
    if (!Save(sorted, output.filePath("ledgerow-sorted.png"))) return 1;
  }

  // The filter: its dialog drawn onto the window where it stands.
  {
    TForm1 filtered;
    filtered.show();
    filtered.activateWindow();
    if (!QTest::qWaitForWindowExposed(&filtered)) return 1;
    CreateAndLoad(filtered);
    QTest::keyClick(&filtered, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    auto* dialog = filtered.findChild<QDialog*>("FilterDialog");
    if (!dialog) {
      std::fprintf(stderr, "no filter dialog\n");
      return 1;
    }
    dialog->findChild<QLineEdit*>("Status")->setText("ЧАСТ");
    dialog->findChild<QLineEdit*>("Capital")->setText(">50 000");
    QTest::mouseClick(dialog->findChild<QPushButton*>("Apply"), Qt::LeftButton);
    dialog->move(filtered.mapToGlobal(QPoint(250, 110)));
    QApplication::processEvents();
    QPixmap picture = filtered.grab();
    {
      QPainter painter(&picture);
      painter.drawPixmap(dialog->mapToGlobal(QPoint(0, 0)) - filtered.mapToGlobal(QPoint(0, 0)),
                         dialog->grab());
    }
    const QString filterFile = output.filePath("ledgerow-filter.png");
    if (!picture.save(filterFile)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(filterFile));
      return 1;
    }
  }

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

  // A load that has come 40 % of the way when the dialog shows.
  ProgressDialog::SetDelay(std::chrono::milliseconds(0));
  bool saved = false;
  form.SetLoader([&](BanksStorage& storage, const std::filesystem::path& file, Progress* progress) {
    progress->Report(40, 100);
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
        saved = Save(*dialog, output.filePath("ledgerow-progress.png"));
    return LoadFromFile(storage, file, progress);
  });
  QTest::mouseClick(form.findChild<QPushButton*>("Button3"), Qt::LeftButton);
  if (!saved) return 1;

  // A desktop palette reaches a window as it is made.
  QApplication::setPalette(DarkPalette());
  TForm1 dark;
  dark.show();
  dark.activateWindow();
  if (!QTest::qWaitForWindowActive(&dark)) return 1;
  CreateAndLoad(dark);
  auto* darkGrid = dark.findChild<QWidget*>("StringGrid1");
  darkGrid->setFocus();
  QTest::keyClick(darkGrid, Qt::Key_Down);
  QTest::keyClick(darkGrid, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(darkGrid, Qt::Key_Down, Qt::ShiftModifier);
  if (!Save(dark, output.filePath("ledgerow-dark.png"))) return 1;
  QApplication::setPalette(QApplication::style()->standardPalette());
  if (!WorkLayoutShot(output.filePath("ledgerow-work.png"))) return 1;
  return 0;
}
