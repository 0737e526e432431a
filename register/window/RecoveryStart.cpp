/*
 * Offers the changes left in a journal and rebuilds the banks from them if the user agrees.
 * OfferRecovery finds the journal, turns down one it cannot read and asks; Recover replays the
 * records and acts on the outcome. The journal is removed only when the window reports that it has
 * taken the recovered banks over.
 */
#include "RecoveryStart.h"

#include <QFile>
#include <QGuiApplication>
#include <optional>

#include "AnyRegisterFile.h"
#include "Banks_main.h"
#include "ErrorBox.h"
#include "JournalReplay.h"
#include "LeftJournals.h"
#include "MessageBox.h"
#include "ProgressDialog.h"
#include "QuestionBox.h"
#include "RussianCount.h"
#include "StateFolder.h"

namespace {

// Sets the journal aside; the text says where, or why it stayed.
std::string Aside(LeftJournal& left) {
  try {
    // std::filesystem::filesystem_error derives from std::system_error, so a file system failure
    // thrown here becomes part of the text and does not leave the function.
    return "Журнал изменений отложен: " + left.SetAside().string() + ".";
  } catch (const std::system_error& error) {
    return "Журнал изменений остался на месте (" + left.File().string() +
           "): " + error.code().message() + ".";
  }
}

// Aside runs while the text is being put together: by the time the box opens, the journal has been
// moved or the move has failed.
void Refuse(LeftJournal& left, const std::string& why) {
  ShowMessageBox(why + "\n" + Aside(left), MessageKind::Warning);
}

void Recover(TForm1& window, LeftJournal& left) {
  using Outcome = journal::Replayed::Outcome;
  journal::Replayed replayed;
  bool finished = false;
  HandleErrors([&] {
    ProgressDialog progress(&window, QStringLiteral("Восстановление банков…"));
    replayed =
        journal::Replay(left.Read().Records, LoadAnyRegisterFile, left.KeptFolder(), &progress);
    // Reached only if Replay returned. An exception skips it, and the default outcome in
    // `replayed` must then not be acted on.
    finished = true;
  });
  // Cancelled or failed: the journal stays, to be offered at the next start.
  if (!finished) return;
  switch (replayed.What) {
    case Outcome::Done:
      // Its records start this program's journal now; if they could not be
      // written there, it stays for the next start.
      if (window.StartRecovered(std::move(replayed.Banks), replayed.Used)) left.Remove();
      return;
    case Outcome::BaseGone:
      return Refuse(left, "Изменения банков нельзя восстановить: файла «" + replayed.File +
                              "», к которому они относятся, больше нет.");
    case Outcome::BaseChanged:
      return Refuse(left, "Изменения банков нельзя восстановить: файл «" + replayed.File +
                              "», к которому они относятся, с тех пор изменён.");
    case Outcome::Damaged:
      return Refuse(left, "Изменения банков нельзя восстановить: журнал изменений повреждён.");
  }
}

}  // namespace

std::string RecoveryQuestion(std::size_t changes, std::time_t last) {
  std::tm local{};
  ::localtime_r(&last, &local);
  // "%H:%M" needs six characters with the closing zero, such as "14:05", so eight are enough.
  char time[8];
  std::strftime(time, sizeof time, "%H:%M", &local);
  return "Ledgerow был закрыт, не сохранив изменения банков (" +
         RussianCount(static_cast<std::int64_t>(changes), "изменение", "изменения", "изменений") +
         ", последнее в " + time + "). Восстановить их?";
}

void OfferRecovery(TForm1& window, const std::filesystem::path& folder) {
  std::optional<LeftJournal> left = FindLeftJournal(folder);
  if (!left) return;
  switch (left->Read().End) {
    case journal::ReadEnd::NotJournal:
      return Refuse(*left, "Файл «" + left->File().string() +
                               "» в папке восстановления — не журнал изменений Ledgerow.");
    case journal::ReadEnd::OtherVersion:
      return Refuse(*left, "Журнал изменений «" + left->File().string() +
                               "» записан другой версией Ledgerow (версия журнала " +
                               std::to_string(left->Read().Version) +
                               ") и не может быть прочитан.");
    // A torn journal is offered just as a whole one is; Recover replays the records that Read
    // gives in both cases.
    case journal::ReadEnd::Whole:
    case journal::ReadEnd::Torn:
      break;
  }
  const int answer = AskChoice({"Восстановление",
                                RecoveryQuestion(left->Changes(), left->Last()),
                                {"Восстановить", "Не восстанавливать"}});
  // The answer is the position of the button: 0 recovers, 1 sets the journal aside. Any other
  // value matches neither branch, so the journal stays where it is.
  if (answer == 0) return Recover(window, *left);
  if (answer == 1) {
    try {
      left->SetAside();
    } catch (const std::system_error& error) {
      // The failure is only reported, so the start of the program goes on.
      ShowMessageBox("Журнал изменений не удалось отложить: " + error.code().message() + ".",
                     MessageKind::Warning);
    }
  }
}

std::filesystem::path RegisterStateFolder() {
  // The application's desktop file name, when set, takes the place of the default folder name;
  // encodeName gives it in the encoding used for file names.
  const QString id = QGuiApplication::desktopFileName();
  return StateFolder(id.isEmpty() ? "ledgerow" : QFile::encodeName(id).toStdString());
}

void OfferRecovery(TForm1& window) { OfferRecovery(window, RegisterStateFolder()); }
