#pragma once
// A window's commands, each declared once: its text, keys, group, when it
// is enabled and what it runs. The table makes the QActions, all set up
// alike, and puts them into menus in its order, a line between groups.
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

struct Command {
  QString Text;
  QList<QKeySequence> Keys;
  // WindowShortcut: the keys work anywhere in the window; WidgetShortcut:
  // only where the command's menu is (the grid).
  Qt::ShortcutContext KeysReach = Qt::WindowShortcut;
  // Null: always enabled.
  std::function<bool()> Enabled;
  // The text as it stands now ("Отменить: сортировка…"); null: Text.
  std::function<QString()> Label;
  std::function<void()> Run;
  // A submenu in place of Run; owned by whoever made it.
  QMenu* Submenu = nullptr;
  // Given the action once it is made, for a command that changes it itself.
  std::function<void(QAction*)> Made;
  // A switch, shown with a check mark: null for a command that is none.
  std::function<bool()> Checked;
  // False: in the window's menu bar only, not in the grid's menu.
  bool InContextMenu = true;
  // Set by the table: commands of a group stand together.
  QString Group;
};

class CommandTable : public QObject {
 public:
  // The actions belong to `window`; those whose keys reach the whole window
  // are added to it.
  explicit CommandTable(QWidget* window);

  // Adds a command under `group`, after those added before.
  QAction* Add(const QString& group, Command command);
  void Add(const QString& group, std::vector<Command> commands);

  // The action of the command with this text, if any.
  QAction* Find(const QString& text) const;
  // The groups in the table's order, and a group's actions.
  QStringList Groups() const;
  QList<QAction*> Actions(const QString& group) const;

  // Each command enabled and labelled as it says now. Called whenever what
  // the commands look at may have changed.
  void Refresh();

  // Every command added to `target` (whose context menu lists its actions,
  // as a StringGrid's does), in order, a separator between groups; those
  // kept out of context menus are left out.
  void PutInMenu(QWidget* target) const;
  // The actions of `groups`, in that order, a separator between groups, into
  // a menu of a menu bar; a group with no command is passed over.
  void PutInMenu(QMenu* menu, const QStringList& groups) const;

 private:
  struct Entry {
    Command Declared;
    QAction* Action;
  };
  QWidget* window_;
  std::vector<Entry> entries_;
};
