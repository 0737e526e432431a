/*
 * Shows the recent files kept in ProgramSettings as a submenu. Fill rebuilds it from the settings
 * at construction, whenever it is about to show, and after the list was changed here. Choose opens
 * an existing file and removes a missing one from the list. AddRecentFile updates the settings
 * first and then refreshes the submenu, if the window has one.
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

namespace {

class RecentFilesMenu : public QObject {
 public:
  RecentFilesMenu(QWidget* window, std::function<void(const QString&)> open)
      : QObject(window), open_(std::move(open)), menu_(new QMenu) {
    action_ = new QAction(QStringLiteral("Недавние файлы"), this);
    action_->setMenu(menu_.get());
    // Another of the program's windows may have changed the list meanwhile.
    connect(menu_.get(), &QMenu::aboutToShow, this, &RecentFilesMenu::Fill);
    Fill();
  }

  QAction* Action() const { return action_; }

  void Fill() {
    menu_->clear();
    const QStringList files = ProgramSettings().RecentFiles();
    for (const QString& file : files) {
      QString text = QDir::toNativeSeparators(file);
      // A single & in a menu text marks the shortcut letter and is not shown, so "A&B.txt" has to
      // be given as "A&&B.txt".
      text.replace(QLatin1Char('&'), QStringLiteral("&&"));
      // Captures the stored name, not the menu text, which was altered for display.
      menu_->addAction(text, this, [this, file] { Choose(file); });
    }
    // A greyed entry cannot be opened, so aboutToShow will not refresh it; the Fill call in
    // AddRecentFile is what enables it again.
    action_->setEnabled(!files.isEmpty());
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

void AddRecentFilesMenu(QWidget* window, QWidget* grid, std::function<void(const QString&)> open) {
  auto* menu = new RecentFilesMenu(window, std::move(open));
  menu->setObjectName(QStringLiteral("RecentFilesMenu"));
  grid->addAction(menu->Action());
}

void AddRecentFile(QWidget* window, const QString& file) {
  // Stored as an absolute name, since a relative one would mean another file when the program is
  // started from another folder.
  ProgramSettings().AddRecentFile(QFileInfo(file).absoluteFilePath());
  // The class has no Q_OBJECT macro, so it is found by its object name. The cast below relies on
  // that name: no other direct child of the window may bear it.
  if (auto* menu = window->findChild<QObject*>(QStringLiteral("RecentFilesMenu"),
                                               Qt::FindDirectChildrenOnly))
    static_cast<RecentFilesMenu*>(menu)->Fill();
}
