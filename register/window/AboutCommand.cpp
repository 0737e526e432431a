/*
 * Wraps a modal box of fixed text as a command.
 */
#include "AboutCommand.h"

#include <QMessageBox>
#include <QWidget>

#include "RegisterContext.h"

#ifndef LEDGER_VERSION
// Must be a quoted literal: AboutText joins it to its neighbours by adjacency.
#define LEDGER_VERSION "?"
#endif

std::string AboutText() {
  return "Ledgerow " LEDGER_VERSION
         "\n"
         "Реестр банков города.\n\n"
         "Лицензия MIT.";
}

Command AboutCommand(const RegisterContext& context) {
  Command about;
  about.Text = QStringLiteral("О программе");
  about.InContextMenu = false;
  // Run outlives the context, a local of the form's constructor, so it captures only this pointer.
  QWidget* window = context.Window;
  about.Run = [window] {
    QMessageBox::about(window, QStringLiteral("О программе"), QString::fromStdString(AboutText()));
  };
  return about;
}
