#include "MessageDialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "FocusReports.h"
#include "MessageBox.h"

namespace {

// QMessageBox settles its size only while being shown, so it is centred then.
class CentredMessageBox : public QMessageBox {
 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
  }
};

// The window system gives the window back the focus on its own time: during
// the box's last events or after the command has gone on. The command goes
// on once it has, so that what it does next happens in the same order every
// time; a window system that never does leaves the command to go on after a
// second.
void AwaitActive(QWidget* window) {
  QPointer<QWidget> w = window;
  if (!w || QApplication::activeWindow() == w) return;
  w->activateWindow();
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (!w || QApplication::activeWindow() == w) loop.quit();
  });
  poll.start(5);
  QTimer::singleShot(1000, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

void InstallMessageDialogs(const QString& applicationTitle) {
  SetMessageBoxHandler([applicationTitle](const std::string& text, MessageKind kind) {
    CentredMessageBox box;
    switch (kind) {
      case MessageKind::Information:
        box.setWindowTitle(QStringLiteral("Information"));
        box.setIcon(QMessageBox::Information);
        break;
      case MessageKind::Warning:
        box.setWindowTitle(QStringLiteral("Warning"));
        box.setIcon(QMessageBox::Warning);
        break;
      case MessageKind::Error:
        box.setWindowTitle(applicationTitle);
        box.setIcon(QMessageBox::Critical);
        break;
    }
    box.setText(QString::fromStdString(text));
    box.setTextFormat(Qt::PlainText);
    box.setStandardButtons(QMessageBox::Ok);
    // The button says "OK" whatever language Qt's own texts are in.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    QWidget* from = QApplication::activeWindow();
    ReleaseFocusReports();
    // From the answer on, before the window can have the focus back: a
    // button (Enter, Escape, a click) or the window's close button.
    QObject::connect(&box, &QMessageBox::buttonClicked, [] { HoldFocusReports(); });
    QObject::connect(&box, &QDialog::finished, [] { HoldFocusReports(); });
    box.exec();
    AwaitActive(from);
    ReleaseFocusReportsLater();
  });
}
