#pragma once
// What the program remembers, kept apart for a test: a settings folder of
// its own and a desktop id to name the file.
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

// The user's settings folder and the program's desktop id, replaced for the
// life of a test. A base of the fixture, so that they are in place before
// the window is made.
class ScratchSettings {
 protected:
  explicit ScratchSettings(const QString& id) : previousId_(QGuiApplication::desktopFileName()) {
    hadConfig_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    previousConfig_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    QGuiApplication::setDesktopFileName(id);
  }
  ~ScratchSettings() {
    QGuiApplication::setDesktopFileName(previousId_);
    if (hadConfig_)
      qputenv("XDG_CONFIG_HOME", previousConfig_);
    else
      qunsetenv("XDG_CONFIG_HOME");
  }

  QTemporaryDir config_;

 private:
  QString previousId_;
  bool hadConfig_ = false;
  QByteArray previousConfig_;
};
