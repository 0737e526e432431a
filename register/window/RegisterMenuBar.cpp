#include "RegisterMenuBar.h"

#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>
#include <QStringList>

#include "CommandTable.h"
#include "RegisterCommands.h"

namespace {

// Which groups of commands each menu holds, in the menus' order.
struct MenuOfGroups {
  const char* Title;
  QStringList Groups;
};

const std::vector<MenuOfGroups>& Menus() {
  using namespace command_group;
  static const std::vector<MenuOfGroups> menus = {
      {"&Файл", {kFile}},
      {"&Правка", {kHistory, kBanks, kFind}},
      {"&Вид", {kSort, kFilter, kView}},
      {"&Справка", {kHelp}},
  };
  return menus;
}

// Alt pressed and released alone opens the menu bar, whatever the style
// says.
class AltOpensMenus : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_MenuBar_AltKeyNavigation) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

}  // namespace

QMenuBar* MakeRegisterMenuBar(QWidget* window, const CommandTable& table) {
  auto* bar = new QMenuBar(window);
  bar->setObjectName(QStringLiteral("MenuBar"));
  auto* style = new AltOpensMenus(window->style()->name());
  style->setParent(bar);
  bar->setStyle(style);
  for (const MenuOfGroups& entry : Menus()) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(entry.Title));
    table.PutInMenu(menu, entry.Groups);
  }
  // F10 opens the first menu; only while the bar shows, as its child.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar);
  f10->setContext(Qt::WindowShortcut);
  QObject::connect(f10, &QShortcut::activated, bar, [bar] {
    if (!bar->actions().isEmpty()) bar->setActiveAction(bar->actions().first());
  });
  bar->hide();
  return bar;
}
