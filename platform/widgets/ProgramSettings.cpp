/*
 * Reads and writes a few remembered values in an INI file, through one QSettings object that the
 * constructor either sets up or leaves null. Each getter and setter checks for null first, so
 * without a file the getters give an empty, off or absent value and the setters do nothing.
 * Getters also check the type or text of what they read, since the file can be edited by hand.
 */
#include "ProgramSettings.h"

#include <QSet>
#include <QSettings>
#include <QStandardPaths>

namespace {

// The part before the slash is the section in the INI file; a renamed key loses the value stored
// under the old name.
const QString kFolder = QStringLiteral("Files/Folder");
const QString kRecent = QStringLiteral("Files/Recent");
const QString kPosition = QStringLiteral("Window/Position");
const QString kWorkLayout = QStringLiteral("WorkLayout/On");
const QString kWorkSize = QStringLiteral("WorkLayout/Size");
const QString kWorkMaximized = QStringLiteral("WorkLayout/Maximized");
const QString kWorkColWidths = QStringLiteral("WorkLayout/ColWidths");

// QSettings tells only the object that first reads a file that it could not
// read it; later objects in the process share what was read, as if all were
// well. So the verdict is kept, per file, for the life of the process.
bool Readable(const QSettings& settings) {
  // Never cleared, so a file that failed once stays unused until the program restarts.
  static QSet<QString> unreadable;
  if (settings.status() != QSettings::NoError) unreadable.insert(settings.fileName());
  return !unreadable.contains(settings.fileName());
}

}  // namespace

ProgramSettings::ProgramSettings(const QString& desktopId) {
  if (desktopId.isEmpty()) return;
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (folder.isEmpty()) return;
  auto settings = std::make_unique<QSettings>(
      folder + QLatin1Char('/') + desktopId + QStringLiteral(".conf"), QSettings::IniFormat);
  if (Readable(*settings)) settings_ = std::move(settings);
}

// Defined here, where QSettings is a complete type, as unique_ptr needs to delete it.
ProgramSettings::~ProgramSettings() = default;

QString ProgramSettings::Folder() const {
  if (!settings_) return {};
  const QVariant folder = settings_->value(kFolder);
  return folder.typeId() == QMetaType::QString ? folder.toString() : QString();
}

void ProgramSettings::SetFolder(const QString& folder) {
  if (settings_) settings_->setValue(kFolder, folder);
}

QStringList ProgramSettings::RecentFiles() const {
  if (!settings_) return {};
  const QVariant value = settings_->value(kRecent);
  // One file reads back as a string, several as a list; anything else is
  // not ours.
  QStringList files;
  if (value.typeId() == QMetaType::QString)
    files << value.toString();
  else if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList)
    for (const QVariant& file : value.toList())
      if (file.typeId() == QMetaType::QString) files << file.toString();
  // Blanks and repeats go before the cut, so they take none of the ten places; of equal entries
  // the first, newest one stays.
  files.removeAll(QString());
  files.removeDuplicates();
  return files.mid(0, kMaxRecentFiles);
}

void ProgramSettings::AddRecentFile(const QString& file) {
  if (!settings_ || file.isEmpty()) return;
  QStringList files = RecentFiles();
  // Taken out first, so a file already listed moves to the front: adding C to A, B, C gives C, A,
  // B. An eleventh file pushes out the last.
  files.removeAll(file);
  files.prepend(file);
  settings_->setValue(kRecent, files.mid(0, kMaxRecentFiles));
}

void ProgramSettings::RemoveRecentFile(const QString& file) {
  if (!settings_) return;
  QStringList files = RecentFiles();
  files.removeAll(file);
  settings_->setValue(kRecent, files);
}

std::optional<QPoint> ProgramSettings::WindowPosition() const {
  if (!settings_) return std::nullopt;
  const QVariant position = settings_->value(kPosition);
  if (position.typeId() != QMetaType::QPoint) return std::nullopt;
  return position.toPoint();
}

void ProgramSettings::SetWindowPosition(const QPoint& position) {
  if (settings_) settings_->setValue(kPosition, position);
}

bool ProgramSettings::WorkLayout() const {
  // Compared as text because a bool set in this run is still a bool, while one read from the file
  // is a string; both give "true" here, and anything else, such as 1, is off.
  return settings_ && settings_->value(kWorkLayout).toString() == QStringLiteral("true");
}

void ProgramSettings::SetWorkLayout(bool on) {
  if (settings_) settings_->setValue(kWorkLayout, on);
}

std::optional<QSize> ProgramSettings::WorkSize() const {
  if (!settings_) return std::nullopt;
  const QVariant size = settings_->value(kWorkSize);
  // A negative width or height makes a size invalid; 0 by 0 would pass.
  if (size.typeId() != QMetaType::QSize || !size.toSize().isValid()) return std::nullopt;
  return size.toSize();
}

bool ProgramSettings::WorkMaximized() const {
  return settings_ && settings_->value(kWorkMaximized).toString() == QStringLiteral("true");
}

void ProgramSettings::SetWorkSize(const QSize& size, bool maximized) {
  if (!settings_) return;
  settings_->setValue(kWorkSize, size);
  settings_->setValue(kWorkMaximized, maximized);
}

QString ProgramSettings::WorkColWidths() const {
  if (!settings_) return {};
  const QVariant widths = settings_->value(kWorkColWidths);
  return widths.typeId() == QMetaType::QString ? widths.toString() : QString();
}

void ProgramSettings::SetWorkColWidths(const QString& widths) {
  if (settings_) settings_->setValue(kWorkColWidths, widths);
}
