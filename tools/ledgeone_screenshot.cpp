// Shows the Ledgeone window with an object created and edited, and saves
// what it shows as a PNG: argv[1], default docs/ledgeone.png.
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QTest>
#include <cstdio>
#include <string>

#include "Application.h"
#include "Bank_main.h"
#include "EditBox.h"
#include "KeyTyping.h"
#include "MessageBox.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  LedgerApplication app(argc, argv);
  const QString path =
      argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/ledgeone.png");
  // The notices are answered at once, as if OK were pressed.
  SetMessageBoxHandler([](const std::string&, MessageKind) {});

  TForm1 form;
  form.show();
  QTest::mouseClick(form.findChild<QWidget*>("Button1"), Qt::LeftButton);
  auto* name = form.findChild<EditBox*>("Edit1");
  EraseAll(name);
  TypeKeys(name, QStringLiteral("Вега плюс"));
  auto* percent = form.findChild<EditBox*>("Edit4");
  EraseAll(percent);
  TypeKeys(percent, QStringLiteral("7"));
  QApplication::processEvents();

  QDir().mkpath(QFileInfo(path).absolutePath());
  if (!form.grab().save(path, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return 1;
  }
  std::printf("%s\n", qPrintable(path));
  return 0;
}
