#pragma once
// The application object of both programs: fixes the application title from
// the executable's name, installs the real message boxes, and keeps a last
// net so that no exception ever crosses the event loop.
#include <QApplication>
#include <QString>
#include <functional>

#include "DesktopIdentity.h"
#include "WindowPlace.h"

// The executable's file name without its folder, cut at its first ".", every
// character after the first lower-cased: "/opt/BANKS.EXE" gives "Banks".
QString ApplicationTitle(const QString& executablePath);

// True when a window can be shown: a display, or a platform chosen with
// QT_QPA_PLATFORM. Otherwise says so in one line on standard error, naming
// the program by its path (argv[0]), and the program exits 1.
[[nodiscard]] bool DisplayAvailable(const char* programPath = nullptr);

class LedgerApplication : public QApplication {
 public:
  LedgerApplication(int& argc, char** argv);
  // The application title, which titles the error box.
  QString Title() const;
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  QString title_;
};

// A program of one window: shows it and runs the event loop until it is
// closed by any means, which ends the program with exit code 0. `desktopId`
// names the program's desktop entry, icon and settings, under which the
// window's place is remembered; `shown`, when given, runs once the event loop
// has started.
template <class Window>
int RunApplication(int& argc, char** argv, const QString& desktopId,
                   const std::function<void(Window&)>& shown = {}) {
  if (!DisplayAvailable(argc > 0 ? argv[0] : nullptr)) return 1;
  LedgerApplication app(argc, argv);
  SetDesktopIdentity(desktopId);
  Window window;
  RestoreWindowPlace(window);
  window.show();
  if (shown)
    QMetaObject::invokeMethod(
        &window, [&] { shown(window); }, Qt::QueuedConnection);
  const int status = app.exec();
  SaveWindowPlace(window);
  return status;
}
