#include "Application.h"

#include <QFileInfo>
#include <QFont>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "EditAccessible.h"
#include "ErrorBox.h"
#include "MessageDialog.h"
#include "QuestionDialog.h"
#include "Translations.h"

QString ApplicationTitle(const QString& executablePath) {
  QString name = executablePath;
  const qsizetype slash =
      std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
  name = name.mid(slash + 1);
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot >= 0) name.truncate(dot);
  if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
  return name;
}

bool DisplayAvailable(const char* programPath) {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  if (set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return true;
  const QString path = QString::fromLocal8Bit(programPath && *programPath ? programPath : "Ledger");
  const QByteArray name = QFileInfo(path).fileName().toLocal8Bit();
  std::fprintf(stderr, "%s: no display found; run it under xvfb-run, e.g. xvfb-run -a %s\n",
               name.constData(), path.toLocal8Bit().constData());
  return false;
}

LedgerApplication::LedgerApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // Not applicationDisplayName: Qt would append it to every window caption.
  // The running file's own name, also when a link (the lower-case command)
  // started it.
  title_ = ApplicationTitle(applicationFilePath());
  setApplicationName(title_);
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) setStyle(fusion);
  // A sans-serif face with Cyrillic glyphs at the windows' usual 11 px.
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  setFont(font);
  InstallMessageDialogs(title_);
  InstallQtTranslation(*this);
  InstallQuestionDialog();
  InstallEditAccessibility();
}

QString LedgerApplication::Title() const { return title_; }

bool LedgerApplication::notify(QObject* receiver, QEvent* event) {
  // The handlers catch their own errors; this is the last net, since an
  // exception must never unwind through the event loop.
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowErrorBox(std::current_exception());
    return false;
  }
}
