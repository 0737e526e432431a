#include "OpenCommand.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <optional>
#include <utility>

#include "OpenFileDialog.h"
#include "ProgramSettings.h"
#include "RegisterContext.h"

namespace {

// Every kind first: a CSV or a workbook named on the command line is then
// in sight.
const QStringList kTypes = {QStringLiteral("Файлы банков, CSV и книги (*.txt *.csv *.xlsx *.ods)"),
                            QStringLiteral("Книги Excel и OpenDocument (*.xlsx *.ods)"),
                            QStringLiteral("Файлы банков (*.txt)"), QStringLiteral("CSV (*.csv)"),
                            QStringLiteral("Все файлы (*)")};

// A name with a folder starts the dialog there; a bare name, as the box holds
// at start, in the folder that a file dialog last used, if any, or else in
// the current folder.
QString StartFolder(const QString& name) {
  // "/data/Banks.txt" gives "/data" whatever is remembered; "Banks.txt" gives the remembered
  // folder as long as that still exists.
  if (!name.contains(QLatin1Char('/'))) {
    const QString remembered = ProgramSettings().Folder();
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) return remembered;
  }
  return QFileInfo(name).absolutePath();
}

// The first local file of a drag, if it carries one.
std::optional<QString> DraggedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return std::nullopt;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return url.toLocalFile();
  return std::nullopt;
}

class FileDrops : public QObject {
 public:
  // The window becomes the parent, so the filter lives as long as the window it watches.
  FileDrops(QWidget* window, std::function<bool()> allowed,
            std::function<void(const QString&)> open)
      : QObject(window), allowed_(std::move(allowed)), open_(std::move(open)) {}

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!DraggedFile(drag->mimeData())) return false;
        if (allowed_())
          drag->acceptProposedAction();
        else
          drag->ignore();
        // Returning true, for a refused file as well, keeps the event from an edit box, which
        // would otherwise handle the drag itself.
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::optional<QString> file = DraggedFile(drop->mimeData());
        if (!file) return false;
        // Asked again at the drop, since the answer may have changed after the drag entered.
        if (!allowed_()) {
          drop->ignore();
          return true;
        }
        drop->acceptProposedAction();
        open_(*file);
        return true;
      }
      default:
        return false;
    }
  }

 private:
  std::function<bool()> allowed_;
  std::function<void(const QString&)> open_;
};

}  // namespace

Command OpenCommand(const RegisterContext& context) {
  Command open;
  open.Text = QStringLiteral("Открыть…");
  open.Keys = {QKeySequence(Qt::CTRL | Qt::Key_O)};
  open.Enabled = [context] { return context.Storage() != nullptr; };
  open.Run = [context] {
    const std::optional<QString> file = AskOpenFileName(context.Window, QStringLiteral("Открыть"),
                                                        StartFolder(context.FileName()), kTypes);
    if (!file) return;
    ProgramSettings().SetFolder(QFileInfo(*file).absolutePath());
    context.Open(QDir::toNativeSeparators(*file));
  };
  return open;
}

void AcceptFileDrops(QWidget* window, std::function<bool()> allowed,
                     std::function<void(const QString&)> open) {
  auto* filter = new FileDrops(window, std::move(allowed), std::move(open));
  window->setAcceptDrops(true);
  window->installEventFilter(filter);
  // Edit boxes accept drops themselves, so a file dropped on one would not reach the window's own
  // filter. Boxes created after this call are not covered, so call it once they all exist.
  for (QLineEdit* edit : window->findChildren<QLineEdit*>()) edit->installEventFilter(filter);
}
