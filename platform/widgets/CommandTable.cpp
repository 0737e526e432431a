/*
 * Turns declared commands into QActions owned by the window and keeps each declaration beside its
 * action in one list. That list's order decides the order in menus. Add fills the list, the
 * PutInMenu overloads read it, and Refresh asks the declarations' callbacks again for the current
 * state.
 */
#include "CommandTable.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <utility>

CommandTable::CommandTable(QWidget* window) : QObject(window), window_(window) {}

QAction* CommandTable::Add(const QString& group, Command command) {
  command.Group = group;
  auto* action = new QAction(command.Text, window_);
  action->setShortcuts(command.Keys);
  action->setShortcutContext(command.KeysReach);
  action->setShortcutVisibleInContextMenu(true);
  if (command.Submenu) action->setMenu(command.Submenu);
  if (command.Checked) {
    action->setCheckable(true);
    action->setChecked(command.Checked());
  }
  if (command.Run) QObject::connect(action, &QAction::triggered, window_, command.Run);
  // Widget-wide keys work only once PutInMenu has added the action to its target.
  if (command.KeysReach == Qt::WindowShortcut && !command.Keys.isEmpty())
    window_->addAction(action);
  // Runs before the entry is stored, so Find can't yet return this action.
  if (command.Made) command.Made(action);
  entries_.push_back(Entry{std::move(command), action});
  return action;
}

void CommandTable::Add(const QString& group, std::vector<Command> commands) {
  for (Command& command : commands) Add(group, std::move(command));
}

// Matches the declared text, not what Label shows now; of duplicates, the first added wins.
QAction* CommandTable::Find(const QString& text) const {
  for (const Entry& entry : entries_)
    if (entry.Declared.Text == text) return entry.Action;
  return nullptr;
}

// Groups stand by first appearance: commands added under A, B, A give A, B.
QStringList CommandTable::Groups() const {
  QStringList groups;
  for (const Entry& entry : entries_)
    if (!groups.contains(entry.Declared.Group)) groups.append(entry.Declared.Group);
  return groups;
}

QList<QAction*> CommandTable::Actions(const QString& group) const {
  QList<QAction*> actions;
  for (const Entry& entry : entries_)
    if (entry.Declared.Group == group) actions.append(entry.Action);
  return actions;
}

void CommandTable::Refresh() {
  for (const Entry& entry : entries_) {
    if (entry.Declared.Enabled) entry.Action->setEnabled(entry.Declared.Enabled());
    if (entry.Declared.Label) entry.Action->setText(entry.Declared.Label());
    // setChecked doesn't emit triggered, so refreshing never runs the command.
    if (entry.Declared.Checked) entry.Action->setChecked(entry.Declared.Checked());
  }
}

void CommandTable::PutInMenu(QWidget* target) const {
  bool first = true;
  for (const QString& group : Groups()) {
    QList<QAction*> actions;
    for (const Entry& entry : entries_)
      if (entry.Declared.Group == group && entry.Declared.InContextMenu)
        actions.append(entry.Action);
    // Skipped before the separator is made, so a group without context-menu commands leaves no
    // stray line.
    if (actions.isEmpty()) continue;
    if (!first) {
      auto* line = new QAction(target);
      line->setSeparator(true);
      target->addAction(line);
    }
    first = false;
    target->addActions(actions);
  }
}

void CommandTable::PutInMenu(QMenu* menu, const QStringList& groups) const {
  for (const QString& group : groups) {
    if (Actions(group).isEmpty()) continue;
    // Entries already in the menu before the call also get a line after them.
    if (!menu->isEmpty()) menu->addSeparator();
    menu->addActions(Actions(group));
  }
}
