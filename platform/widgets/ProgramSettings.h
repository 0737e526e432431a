#pragma once
// What a program remembers between runs: the folder of its file dialogs, its
// recent files, its window's place, and its work layout (whether it is on,
// the window's size and maximised state in it, the grid's column widths). Kept with QSettings in
// the user's configuration folder, in a file named after the program's desktop id. Without a
// desktop id, or when that file cannot be read, nothing is remembered and nothing is written, so
// the program starts as on its first run and leaves the file as it found it.
#include <QGuiApplication>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QSettings;

class ProgramSettings {
 public:
  static constexpr int kMaxRecentFiles = 10;

  explicit ProgramSettings(const QString& desktopId = QGuiApplication::desktopFileName());
  ~ProgramSettings();

  // Empty when none is remembered.
  QString Folder() const;
  void SetFolder(const QString& folder);

  // The newest first.
  QStringList RecentFiles() const;
  // Puts `file` first, once, and keeps the newest kMaxRecentFiles.
  void AddRecentFile(const QString& file);
  void RemoveRecentFile(const QString& file);

  std::optional<QPoint> WindowPosition() const;
  void SetWindowPosition(const QPoint& position);

  // Off unless turned on.
  bool WorkLayout() const;
  void SetWorkLayout(bool on);
  // The window's size in the work layout when not maximised; none at first.
  std::optional<QSize> WorkSize() const;
  bool WorkMaximized() const;
  void SetWorkSize(const QSize& size, bool maximized);
  // The grid's column widths in the work layout, as StringGrid::ColWidthsText
  // gives them; empty when none are remembered.
  QString WorkColWidths() const;
  void SetWorkColWidths(const QString& widths);

 private:
  std::unique_ptr<QSettings> settings_;  // null when nothing is remembered
};
