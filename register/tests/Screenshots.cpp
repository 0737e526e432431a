// Saves pictures of the real window, drawn offscreen:
//   ledgerow_screenshots OUTPUT_FOLDER [EXAMPLES_FOLDER]
// ledgerow-start.png at start, ledgerow-loaded.png after "Создать" with 3
// and "Загрузить" of Banks.txt from the examples folder, ledgerow-progress.png
// the progress dialog of a load that takes a while.
#include <QApplication>
#include <QDir>
#include <QProgressDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include <chrono>

#include "Banks_main.h"
#include "CatchFile.h"
#include "MessageBox.h"
#include "Progress.h"
#include "ProgressDialog.h"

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

  // A load that has come 40 % of the way when the dialog shows.
  ProgressDialog::SetDelay(std::chrono::milliseconds(0));
  bool saved = false;
  form.SetLoader([&](BanksStorage& storage, const std::filesystem::path& file, Progress* progress) {
    progress->Report(40, 100);
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
        saved = Save(*dialog, output.filePath("ledgerow-progress.png"));
    LoadFromFile(storage, file, progress);
  });
  QTest::mouseClick(form.findChild<QPushButton*>("Button3"), Qt::LeftButton);
  return saved ? 0 : 1;
}
