/*
 * Keeps a submenu in step with the list of recent files in the program settings. The object behind
 * it is a child of the window and is found again by its object name, so AddRecentFile needs no
 * pointer to it. Entries are not edited one by one: Fill rebuilds them all from the settings.
 */
#include "RecentFilesMenu.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QWidget>
#include <memory>
#include <utility>

#include "MessageBox.h"
#include "ProgramSettings.h"
#include "RegisterContext.h"

namespace {

class RecentFilesMenu : public QObject {
 public:
  RecentFilesMenu(QWidget* window, std::function<void(const QString&)> open)
      : QObject(window), open_(std::move(open)), menu_(new QMenu) {
    // Another of the program's windows may have changed the list meanwhile.
    connect(menu_.get(), &QMenu::aboutToShow, this, &RecentFilesMenu::Fill);
    Fill();
  }

  QMenu* Menu() const { return menu_.get(); }
  // The submenu's action follows the list from here on.
  void SetAction(QAction* action) {
    action_ = action;
    Fill();
  }

  void Fill() {
    menu_->clear();
    const QStringList files = ProgramSettings().RecentFiles();
    for (const QString& file : files) {
      QString text = QDir::toNativeSeparators(file);
      // Menu texts take a single & as the mark of a shortcut letter: "A&B.csv" has to become
      // "A&&B.csv" to show as it is.
      text.replace(QLatin1Char('&'), QStringLiteral("&&"));
      menu_->addAction(text, this, [this, file] { Choose(file); });
    }
    // Still null when the constructor calls Fill, since the action arrives later through Made;
    // SetAction therefore fills again to set its state.
    if (action_) action_->setEnabled(!files.isEmpty());
  }

 private:
  void Choose(const QString& file) {
    if (QFileInfo::exists(file)) {
      open_(QDir::toNativeSeparators(file));
      return;
    }
    ProgramSettings().RemoveRecentFile(file);
    Fill();
    ShowMessageBox(("Файл «" + QDir::toNativeSeparators(file) +
                    "» не найден. Он убран из списка недавних файлов.")
                       .toStdString(),
                   MessageKind::Information);
  }

  std::function<void(const QString&)> open_;
  // Shown as a submenu of the grid's menu, which does not own it.
  std::unique_ptr<QMenu> menu_;
  QAction* action_ = nullptr;
};

}  // namespace

Command RecentFilesCommand(const RegisterContext& context) {
  auto* menu = new RecentFilesMenu(context.Window, context.Open);
  menu->setObjectName(QStringLiteral("RecentFilesMenu"));
  Command recent;
  recent.Text = QStringLiteral("Недавние файлы");
  recent.Submenu = menu->Menu();
  recent.Made = [menu](QAction* action) { menu->SetAction(action); };
  return recent;
}

void AddRecentFile(QWidget* window, const QString& file) {
  ProgramSettings().AddRecentFile(QFileInfo(file).absoluteFilePath());
  // The class has no Q_OBJECT, so the search is for a plain QObject and the cast relies on the
  // name alone: no other direct child of the window may bear it.
  if (auto* menu = window->findChild<QObject*>(QStringLiteral("RecentFilesMenu"),
                                               Qt::FindDirectChildrenOnly))
    static_cast<RecentFilesMenu*>(menu)->Fill();
}
