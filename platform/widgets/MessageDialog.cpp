#include "MessageDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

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
    // From the answer on, before the window can have the focus back: a
    // button (Enter, Escape, a click) or the window's close button.
    QObject::connect(&box, &QMessageBox::buttonClicked, [] { HoldFocusReports(); });
    ExecWithFocusReports(box);
  });
}
