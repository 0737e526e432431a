/*
 * Builds the checkable switch for the work layout and announces the state it reaches. With no
 * layout in the context it stays unchecked and running it does nothing.
 */
#include "WorkLayoutCommand.h"

#include "Announcer.h"
#include "RegisterContext.h"
#include "WorkLayout.h"

Command WorkLayoutCommand(const RegisterContext& context) {
  Command layout;
  layout.Text = QStringLiteral("Рабочий вид");
  layout.Keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)};
  WorkLayout* work = context.Layout;
  QWidget* window = context.Window;
  // Read from the layout itself, so the mark also follows Restore.
  layout.Checked = [work] { return work && work->On(); };
  layout.Run = [work, window] {
    if (!work) return;
    work->SetOn(!work->On());
    // The window changed under the user's hands: said as it is seen.
    Announce(window, work->On() ? QStringLiteral("Рабочий вид включён")
                                : QStringLiteral("Рабочий вид выключен"));
  };
  return layout;
}
