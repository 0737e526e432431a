#include "FileNameCompleter.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>

namespace {

// QCompleter walks a file system model from its root "/", so a name without
// a leading "/" is completed from the current folder and given back in the
// form the user typed.
class FileNameCompleterImpl : public QCompleter {
 public:
  using QCompleter::QCompleter;

  QStringList splitPath(const QString& path) const override {
    return QCompleter::splitPath(Absolute(path));
  }

  QString pathFromIndex(const QModelIndex& index) const override {
    const QString full = QCompleter::pathFromIndex(index);
    const auto* edit = qobject_cast<const QLineEdit*>(widget());
    if (!edit || QDir::isAbsolutePath(edit->text())) return full;
    return QDir::current().relativeFilePath(full);
  }

 private:
  static QString Absolute(const QString& path) {
    if (QDir::isAbsolutePath(path)) return path;
    QString absolute = QDir::current().absolutePath();
    if (!absolute.endsWith(QLatin1Char('/'))) absolute += QLatin1Char('/');
    return absolute + path;
  }
};

}  // namespace

void CompleteFileNames(QLineEdit* edit) {
  auto* completer = new FileNameCompleterImpl(edit);
  auto* model = new QFileSystemModel(completer);
  // Names only: no custom icons to look up, no folders watched.
  model->setOptions(QFileSystemModel::DontUseCustomDirectoryIcons |
                    QFileSystemModel::DontWatchForChanges);
  // The current folder is read at once, since most names are typed there;
  // other folders are read as the typing reaches them.
  model->setRootPath(QDir::currentPath());
  completer->setModel(model);
  completer->setCaseSensitivity(Qt::CaseSensitive);
  completer->setCompletionMode(QCompleter::PopupCompletion);
  // The popup's list in the box's own font, so that the names look alike.
  completer->popup()->setFont(edit->font());
  edit->setCompleter(completer);
}
