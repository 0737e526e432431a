/*
 * Drives the register window through its commands by synthetic clicks, key presses and actions,
 * times each under a TurnWatch and prints the figures as "kind name value" lines. RunEventGaps
 * owns the window and the watch and lends both to MeasureEdits and MeasureFilter. The commands
 * form one chain: each works on the register the previous one left, so additions, removals and
 * sorts are undone or balanced before the saved file is checked. PrintEventGaps is the other end:
 * it takes such figures as a map and judges them against the goals, finding them by the same
 * labels.
 */
#include "EventGaps.h"

#include <sys/resource.h>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Banks_main.h"
#include "MessageRecorder.h"
#include "QuestionBox.h"
#include "SaveFileDialog.h"
#include "Storage.h"
#include "StringGrid.h"
#include "TurnWatch.h"

namespace fs = std::filesystem;

namespace {

// The high-water mark of the whole process, in kilobytes on Linux. It never falls, so a reading
// covers everything done up to that moment, freed memory included.
long PeakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The label becomes the middle word of each line, hence underscores instead of spaces. Flushed
// after each command, so the figures already taken survive if a later command ends the process.
void Print(const char* name, const TurnWatch::Figures& f) {
  std::printf("ms %s %.1f\ngap %s %.1f\ngap_at %s %.1f\ndialog %s %.1f\nturns %s %d\n", name, f.Ms,
              name, f.LongestGap, name, f.GapAt, name, f.Dialog, name, f.Turns);
  std::fflush(stdout);
}

// Matches the start of the text only, so an action whose text goes on after the prefix is still
// found; the first match wins. Without a match the process ends with status 1, so callers use the
// result unchecked.
QAction* GridAction(StringGrid& grid, const QString& prefix) {
  for (QAction* action : grid.actions())
    if (action->text().startsWith(prefix)) return action;
  std::fprintf(stderr, "gaps: no action %s\n", qPrintable(prefix));
  std::exit(1);
}

// Find, change, removal of every bank, undo and redo, through the window's
// actions and dialogs; the register is whole again at the end.
void MeasureEdits(TForm1& form, StringGrid& grid, TurnWatch& watch) {
  grid.SetCurrentCell(1, 1);
  GridAction(grid, "Найти…")->trigger();
  QDialog* find = nullptr;
  for (QDialog* dialog : form.findChildren<QDialog*>())
    if (dialog->windowTitle() == QStringLiteral("Найти")) find = dialog;
  auto* what = find->findChild<QLineEdit*>("What");
  auto* next = find->findChild<QPushButton*>("FindNext");
  // The text and the case box are set before the measurement, so only the click on the search
  // button is timed.
  const auto search = [&](const QString& text, bool matchCase, const char* label) {
    what->setText(text);
    find->findChild<QCheckBox*>("MatchCase")->setChecked(matchCase);
    Print(label, watch.Measure([&] { next->click(); }));
  };
  search(QStringLiteral("Щучий омут"), false, "Найти_нет");
  search(QStringLiteral("Щучий омут"), true, "Найти_нет_с_регистром");
  // Back to the first bank row, so that the name taken from row 3 is found close by. It is
  // searched in lower case with case ignored.
  grid.SetCurrentCell(1, 1);
  search(QString::fromStdString(grid.Cells(1, 3)).toLower(), false, "Найти_на_первом_экране");
  find->hide();
  // Queued before the command because a modal dialog keeps trigger() from returning: the zero
  // timer fires inside the dialog's own event loop and presses Ok there. The figure therefore
  // includes opening the dialog and accepting it.
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
      dialog->findChild<QPushButton*>("Ok")->click();
  });
  Print("Изменить_банк", watch.Measure([&] { GridAction(grid, "Изменить банк")->trigger(); }));
  // Answers yes to any question, so the removal isn't held up waiting for a user; the earlier
  // handler is put back right after it.
  const QuestionHandler previous = SetQuestionHandler([](const std::string&) { return true; });
  grid.SelectAll();
  Print("Удалить_банки", watch.Measure([&] { GridAction(grid, "Удалить банки")->trigger(); }));
  SetQuestionHandler(previous);
  Print("Отменить", watch.Measure([&] { GridAction(grid, "Отменить")->trigger(); }));
  Print("Повторить", watch.Measure([&] { GridAction(grid, "Повторить")->trigger(); }));
  // The redo has removed the banks again; this second undo, untimed, brings them back for the
  // filter runs.
  GridAction(grid, "Отменить")->trigger();
}

// The filter through its dialog: each kind of condition, a column sort that
// filters again in the new order, and "Снять фильтр".
void MeasureFilter(TForm1& form, StringGrid& grid, TurnWatch& watch) {
  GridAction(grid, "Фильтр…")->trigger();
  auto* filter = form.findChild<QDialog*>("FilterDialog");
  auto* apply = filter->findChild<QPushButton*>("Apply");
  // Writes all three boxes on every run, so a condition from the run before can't linger in the
  // next one.
  const auto run = [&](const char* name, const char* status, const char* capital,
                       const char* label) {
    filter->findChild<QLineEdit*>("Name")->setText(QString::fromUtf8(name));
    filter->findChild<QLineEdit*>("Status")->setText(QString::fromUtf8(status));
    filter->findChild<QLineEdit*>("Capital")->setText(QString::fromUtf8(capital));
    Print(label, watch.Measure([&] { apply->click(); }));
  };
  run("ок", "", "", "Фильтр_название");
  run("", "=частный", "", "Фильтр_статус");
  run("", "", ">100000000", "Фильтр_капитал");
  run("ок", "=частный", ">100000000", "Фильтр_все_три");
  filter->hide();
  // A dialog shares its window's activation: the keys to come go where the
  // application's active window is.
  form.activateWindow();
  // Waits at most 200 × 10 ms, about two seconds, then goes on even if the window is not active.
  for (int wait = 0; QApplication::activeWindow() != &form && wait < 200; ++wait) QTest::qWait(10);
  grid.setFocus();
  grid.SetCurrentCell(5, 1);
  Print("Сортировка_под_фильтром",
        watch.Measure([&] { GridAction(grid, "Сортировать по убыванию")->trigger(); }));
  // Takes the sort back outside any measurement, before the filter's removal is timed.
  GridAction(grid, "Отменить")->trigger();
  Print("Снять_фильтр", watch.Measure([&] { GridAction(grid, "Снять фильтр")->trigger(); }));
}

}  // namespace

// Returns 0 only if the reloaded register and the saved file both have the expected size. `banks`
// must be the record count of `file`: it divides the memory figure and is what the final check
// compares with.
int RunEventGaps(const char* file, std::int32_t banks) {
  MessageRecorder messages;
  TForm1 form;
  form.show();
  form.activateWindow();
  if (!QTest::qWaitForWindowActive(&form)) std::fprintf(stderr, "window not active\n");
  auto edit = [&](const char* name) { return form.findChild<QLineEdit*>(name); };
  auto button = [&](const char* name) { return form.findChild<QPushButton*>(name); };
  auto* grid = form.findChild<StringGrid*>("StringGrid1");
  // Written beside the input file and deleted at the end, so that folder must be writable and hold
  // no Saved.txt worth keeping.
  const fs::path saved = fs::path(file).parent_path() / "Saved.txt";
  // Stands in for the save dialog and answers with the path at once. It captures `saved` by
  // reference, so the previous handler has to be restored before this function returns.
  const SaveFileDialogHandler previous = SetSaveFileDialogHandler([&](QWidget*, const QString&,
                                                                      const QString&,
                                                                      const QStringList&) {
    return std::optional<SaveFileChoice>(SaveFileChoice{QString::fromStdString(saved.string()), 0});
  });
  QAction* saveAs = nullptr;
  for (QAction* action : grid->actions())
    if (action->text() == QStringLiteral("Сохранить как…")) saveAs = action;

  TurnWatch watch;
  const auto click = [&](const char* name, const char* label) {
    QPushButton* b = button(name);
    Print(label, watch.Measure([&] { QTest::mouseClick(b, Qt::LeftButton); }));
  };
  edit("Edit5")->setText("1");
  click("Button2", "Создать");
  edit("Edit6")->setText(QString::fromLocal8Bit(file));
  click("Button3", "Загрузить");
  // Read before the sorts and edits can raise the peak. It counts the whole process, not the
  // register alone: 100,000 KB with 1,000,000 banks prints 102.4.
  const long registerKb = PeakKb();
  std::printf("bytes per_bank %.1f\n", registerKb * 1024.0 / banks);
  click("Button5", "Отсортировать_по_капиталу");
  // "Название" clicked, on banks spread by the capital sort.
  Print("Название_заголовок", watch.Measure([&] {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 0).center());
  }));
  click("Button6", "Наибольший_процент");
  // One bankrupt, last: the removal searches every bank, then exchanges.
  edit("Edit1")->setText("банкрот");
  edit("Edit2")->setText("нигде");
  edit("Edit3")->setText("частный");
  edit("Edit4")->setText("1");
  edit("Edit7")->setText("0");
  click("Button1", "Добавить_запись");
  // Takes the added bank out again. The final check expects exactly `banks` records, so the input
  // must hold no bankrupts of its own.
  click("Button7", "Удалить_банкротов");
  click("Button8", "Вывести_все_банки");
  MeasureEdits(form, *grid, watch);
  MeasureFilter(form, *grid, watch);
  // The progress dialogs took the activation with them.
  form.activateWindow();
  if (!QTest::qWaitForWindowActive(&form)) std::fprintf(stderr, "window not active\n");
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 1).center());
  QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
  // Emptied first, so text found on the clipboard afterwards can only come from this copy.
  QGuiApplication::clipboard()->clear();
  // A refusal is recognised by the message it raises: more messages after the copy than before it.
  const std::size_t messagesBefore = messages.Messages().size();
  // Every cell of the live banks, when they are within the limit; above it
  // the refusal.
  Print("Копировать",
        watch.Measure([&] { QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier); }));
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  const bool refused = messages.Messages().size() > messagesBefore;
  // Computed from the selection's size, not by counting the text; 64-bit, since a selection of all
  // cells can be large. Zero when no plain text arrived.
  std::printf("count copied_cells %lld\n",
              static_cast<long long>(copied && copied->hasFormat("text/plain")
                                         ? grid->Selection().width() *
                                               std::int64_t{grid->Selection().height()}
                                         : 0));
  std::printf("flag copy_refused %d\n", refused ? 1 : 0);
  QGuiApplication::clipboard()->clear();
  Print("Сохранить_как", watch.Measure([&] { saveAs->trigger(); }));
  edit("Edit6")->setText(QString::fromStdString(saved.string()));
  click("Button3", "Загрузить_сохранённый");
  // The file is expected to hold 68 bytes a record and nothing else: 1,000 banks make 68,000
  // bytes. The cast comes before the product, which would pass 32 bits at about 32 million banks.
  const bool ok = form.Register() && form.Register()->Count() == banks &&
                  fs::file_size(saved) == static_cast<std::uintmax_t>(banks) * 68;
  std::printf("kb peak %ld\nflag ok %d\n", PeakKb(), ok ? 1 : 0);
  // Sent to stderr, so stdout keeps nothing but figures.
  for (const auto& [text, kind] : messages.Messages())
    std::fprintf(stderr, "gaps: message %s\n", text.c_str());
  SetSaveFileDialogHandler(previous);
  fs::remove(saved);
  return ok ? 0 : 1;
}

void PrintEventGaps(const std::map<std::string, double>& figures, const char* what) {
  std::printf("\n== event gaps, %s (own process): longest time without an event-processing turn\n",
              what);
  std::printf("  %-30s %10s %12s %14s\n", "command", "ms", "longest gap", "dialog after");
  // A missing figure reads as -1, which no real time can be, so the checks below treat it as a
  // failure or as "no dialog".
  const auto get = [&](const std::string& key) {
    const auto it = figures.find(key);
    return it == figures.end() ? -1.0 : it->second;
  };
  bool met = true;
  // These names must equal the labels given to Print letter for letter; a mismatch shows as -1 and
  // misses the goal.
  for (const char* command : {"Создать",
                              "Загрузить",
                              "Отсортировать_по_капиталу",
                              "Название_заголовок",
                              "Наибольший_процент",
                              "Добавить_запись",
                              "Удалить_банкротов",
                              "Вывести_все_банки",
                              "Найти_нет",
                              "Найти_нет_с_регистром",
                              "Найти_на_первом_экране",
                              "Изменить_банк",
                              "Удалить_банки",
                              "Отменить",
                              "Повторить",
                              "Фильтр_название",
                              "Фильтр_статус",
                              "Фильтр_капитал",
                              "Фильтр_все_три",
                              "Сортировка_под_фильтром",
                              "Снять_фильтр",
                              "Копировать",
                              "Сохранить_как",
                              "Загрузить_сохранённый"}) {
    const double ms = get(std::string("ms ") + command), gap = get(std::string("gap ") + command),
                 dialog = get(std::string("dialog ") + command);
    // A dialog is demanded only of commands lasting 600 ms or more. A command of 450 ms with an 80
    // ms gap passes without one; at 2,000 ms it passes only if the dialog came within 600 ms.
    met = met && gap >= 0 && gap <= 100 && (ms < 600 || (dialog >= 0 && dialog <= 600));
    // Padded by hand because printf counts bytes and Cyrillic letters take two each in UTF-8:
    // "Создать" is 7 characters, so 23 spaces follow. Adding 0.5 rounds the dialog time to the
    // nearest millisecond.
    std::printf(
        "  %s%*s %10.1f %9.1f ms %11s\n", command,
        static_cast<int>(30 - QString::fromUtf8(command).size()), "", ms, gap,
        dialog < 0 ? "-" : (std::to_string(static_cast<int>(dialog + 0.5)) + " ms").c_str());
  }
  std::printf("  register after the load: %.1f bytes per bank; peak %.1f MB\n",
              get("bytes per_bank"), get("kb peak") * 1024 / 1e6);
  std::printf("  \"Сохранить как…\" / \"Загрузить\" of the saved file: %.1f / %.1f ms = %.2f\n",
              get("ms Сохранить_как"), get("ms Загрузить_сохранённый"),
              get("ms Сохранить_как") / get("ms Загрузить_сохранённый"));
  // Speed and correctness are reported apart: a run can meet the goals and still be marked FAILED,
  // as it also is when its ok flag is absent.
  std::printf("  goal: every gap <= 100 ms, dialog by 600 ms: %s%s\n", met ? "met" : "MISSED",
              get("flag ok") == 1 ? "" : "  (run FAILED)");
}
