// A table of commands: one action each, set up alike, in menus by group,
// enabled and labelled as each command says.
#include <gtest/gtest.h>
#include <QAction>
#include <QWidget>

#include "CommandTable.h"

namespace {

// A command with just a text and keys; its other fields keep their defaults, so each test sets
// only those it is about.
Command Named(const char* text, QList<QKeySequence> keys = {}) {
  Command command;
  command.Text = QString::fromUtf8(text);
  command.Keys = std::move(keys);
  return command;
}

TEST(CommandTable, MenusFollowTheTableByGroupWithALineBetweenGroups) {
  QWidget window, grid(&window);
  CommandTable table(&window);
  table.Add("Файл", Named("Открыть…", {QKeySequence(Qt::CTRL | Qt::Key_O)}));
  table.Add("Файл", Named("Сохранить как…"));
  table.Add("Правка", std::vector<Command>{Named("Отменить"), Named("Повторить")});
  Command local = Named("Удалить банки…", {QKeySequence(Qt::Key_Delete)});
  // Limits the Delete key to the widget that has the focus, unlike Ctrl+O above, which keeps the
  // default reach.
  local.KeysReach = Qt::WidgetShortcut;
  table.Add("Банки", local);
  table.PutInMenu(&grid);

  QStringList menu;
  // Separators are written as "—", so that one list checks the order of the commands and the lines
  // between groups: three groups give two lines, with none at either end.
  for (QAction* action : grid.actions())
    menu << (action->isSeparator() ? QStringLiteral("—") : action->text());
  EXPECT_EQ(menu, (QStringList{"Открыть…", "Сохранить как…", "—", "Отменить", "Повторить", "—",
                               "Удалить банки…"}));
  EXPECT_EQ(table.Groups(), (QStringList{"Файл", "Правка", "Банки"}));
  EXPECT_EQ(table.Actions("Правка").size(), 2);
  // Keys that reach the whole window are the window's too; a grid's own
  // keys are not.
  EXPECT_TRUE(window.actions().contains(table.Find("Открыть…")));
  EXPECT_FALSE(window.actions().contains(table.Find("Удалить банки…")));
  EXPECT_EQ(table.Find("Удалить банки…")->shortcutContext(), Qt::WidgetShortcut);
  EXPECT_EQ(table.Find("нет такой"), nullptr);
}

TEST(CommandTable, RefreshAsksEachCommandWhetherItIsEnabledAndWhatItSays) {
  QWidget window;
  CommandTable table(&window);
  bool can = false;
  int runs = 0;
  Command undo = Named("Отменить");
  // The lambdas hold `can` and `runs` by reference, so changing `can` changes what the next
  // Refresh is told.
  undo.Enabled = [&] { return can; };
  undo.Label = [&] { return can ? QStringLiteral("Отменить: шаг") : QStringLiteral("Отменить"); };
  undo.Run = [&] { ++runs; };
  QAction* action = table.Add("Правка", undo);
  // Has no Enabled function, and must stay enabled through a Refresh.
  QAction* always = table.Add("Правка", Named("Всегда"));
  table.Refresh();
  EXPECT_FALSE(action->isEnabled());
  EXPECT_EQ(action->text(), "Отменить");
  EXPECT_TRUE(always->isEnabled());
  can = true;
  table.Refresh();
  EXPECT_TRUE(action->isEnabled());
  EXPECT_EQ(action->text(), "Отменить: шаг");
  // Must follow the second Refresh, since Qt ignores trigger() on a disabled action. A count of 1
  // also shows that Refresh itself runs nothing.
  action->trigger();
  EXPECT_EQ(runs, 1);
}

}  // namespace
