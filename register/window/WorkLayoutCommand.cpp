#include "WorkLayoutCommand.h"

#include "RegisterContext.h"
#include "WorkLayout.h"

Command WorkLayoutCommand(const RegisterContext& context) {
  Command layout;
  layout.Text = QStringLiteral("Рабочий вид");
  layout.Keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)};
  WorkLayout* work = context.Layout;
  layout.Checked = [work] { return work && work->On(); };
  layout.Run = [work] {
    if (work) work->SetOn(!work->On());
  };
  return layout;
}
