/*
 * Turns clipboard text into banks added to the register. The text is parsed first, turned down as
 * a whole if the reader reports problems, then confirmed by a question, and only after that passed
 * to the history as a single step.
 */
#include "PasteCommand.h"

#include <QClipboard>
#include <QGuiApplication>

#include "Announcer.h"
#include "ErrorBox.h"
#include "MessageBox.h"
#include "PastedBanks.h"
#include "ProgressDialog.h"
#include "QuestionBox.h"
#include "RegisterContext.h"
#include "RegisterHistory.h"
#include "RegisterSteps.h"
#include "RussianCount.h"
#include "Storage.h"

QString PasteQuestion(long long banks) {
  return QStringLiteral("Добавить банки из буфера обмена: %1?")
      .arg(QString::fromStdString(GroupedCount(banks)));
}

namespace {

void PasteBanks(const RegisterContext& context) {
  BanksStorage* storage = context.Storage();
  if (!storage) return;
  const QString text = QGuiApplication::clipboard()->text();
  if (text.isEmpty()) return;
  HandleErrors([&] {
    // Declared outside the inner block so that the progress dialog is gone before a message box or
    // the question opens.
    PastedRegister pasted;
    {
      ProgressDialog progress(context.Window, QStringLiteral("Чтение буфера обмена…"));
      pasted = ReadPastedRegister(text.toStdString(), &progress);
    }
    if (!pasted.Problems.Empty()) {
      ShowMessageBox(PastedProblemsMessage(pasted.Problems), MessageKind::Warning);
      return;
    }
    // Counted before the banks are moved into the step, as the announcement still needs the
    // number.
    const long long count = pasted.Banks.Count();
    if (count == 0 || !AskQuestion(PasteQuestion(count).toStdString())) return;
    // A cancelled or failing step throws, which skips the announcement below.
    context.History->Do(AddBanksStep(*storage, std::move(pasted.Banks)),
                        QStringLiteral("Вставка банков…"));
    Announce(
        context.Window,
        QStringLiteral("Добавлено банков: %1").arg(QString::fromStdString(GroupedCount(count))));
  });
}

}  // namespace

Command PasteCommand(const RegisterContext& context) {
  Command paste;
  paste.Text = QStringLiteral("Вставить");
  paste.Keys = {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)};
  paste.KeysReach = Qt::WidgetShortcut;
  paste.Enabled = [context] { return context.Storage() != nullptr; };
  paste.Run = [context] { PasteBanks(context); };
  return paste;
}
