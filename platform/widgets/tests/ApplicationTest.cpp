/*
 * Checks the application title, the real modal dialogs, Qt's Russian texts and the look of
 * disabled controls. Showing a modal dialog blocks the test, so what reads and closes it is queued
 * on a timer beforehand and runs inside the dialog's own event loop. It writes what it saw into
 * the test's locals, which are compared once the dialog has returned. Handlers installed by one
 * test outlast it, which is why some tests clear or put them back at the end.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "Application.h"
#include "FocusReports.h"
#include "FormLook.h"
#include "MessageBox.h"
#include "MessageDialog.h"
#include "OpenFileDialog.h"
#include "ProgressDialog.h"
#include "QuestionBox.h"
#include "QuestionDialog.h"
#include "SaveFileDialog.h"
#include "StringGrid.h"

namespace {

TEST(ApplicationTitle, IsTheFileNameCutAtItsFirstDotAndLowerCasedAfterTheFirstChar) {
  // The first character keeps its case, so "bANK" gives "bank" and not "Bank". "LEDGER.ONE.EXE"
  // loses everything from the first dot, Cyrillic is lower-cased too, and a backslash ends a
  // folder just as a slash does.
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/BANKS.EXE", "Banks"},
      {"BANKS.EXE", "Banks"},
      {"Ledgerow", "Ledgerow"},
      {"/work/build/register/Ledgerow", "Ledgerow"},
      {"/x/LEDGER.ONE.EXE", "Ledger"},
      {"/x/bANK", "bank"},
      {"/x/БАНКИ.exe", "Банки"},
      {"C:\\Programs\\BANKS.EXE", "Banks"},
      {"/x/B", "B"},
  };
  for (auto [path, title] : cases)
    EXPECT_EQ(ApplicationTitle(path), QString::fromUtf8(title)) << path;
}

// What the real message box showed.
struct ShownBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  bool modal = false;
  QPoint centre;
};

// Shows a box through the installed handler, records it and closes it with OK. The timer must be
// set first, since ShowMessageBox returns only after the click; that also keeps `shown` alive
// while the lambda writes to it.
ShownBox ShowAndPressOk(const std::string& text, MessageKind kind) {
  ShownBox shown;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // ASSERT leaves only the lambda, not the test; it keeps the lines below from using a null box.
    ASSERT_NE(box, nullptr);
    shown.title = box->windowTitle();
    shown.text = box->text();
    shown.icon = box->icon();
    for (QAbstractButton* b : box->buttons()) shown.buttons << b->text();
    shown.modal = box->isModal();
    shown.centre = box->frameGeometry().center();
    // Comes last: the click ends the box, so everything has to be read before it.
    box->button(QMessageBox::Ok)->click();
  });
  ShowMessageBox(text, kind);
  return shown;
}

// Every dialog is heard in order: once it closes, the bus hears only where
// the focus settles, until the events then queued have run; and the command
// goes on as soon as its window has the focus back.
TEST(FocusReports, HeldFromADialogsCloseTillTheCommandHasRun) {
  InstallMessageDialogs("Banks");
  InstallQuestionDialog();
  QWidget window;
  window.resize(200, 100);
  window.show();
  window.activateWindow();
  // The loop below expects the focus to return to this window, so it must have been active to
  // begin with.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Queues the answer to a dialog that is not open yet; the delay in milliseconds gives it time to
  // appear. A message box is answered by its first listed button, whichever that is, and a file
  // dialog is closed without a choice.
  const auto answer = [](int delay) {
    QTimer::singleShot(delay, [] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      if (auto* box = qobject_cast<QMessageBox*>(dialog))
        box->buttons().front()->click();
      else
        dialog->close();
    });
  };
  QTemporaryDir dir;
  const std::pair<const char*, std::function<void()>> dialogs[] = {
      {"message", [] { ShowMessageBox("Готово", MessageKind::Information); }},
      {"question", [] { AskQuestion("Удалить?"); }},
      {"close question", [] { AskYesNoCancel("Сохранить изменения?"); }},
      {"open", [&] { AskOpenFileName(&window, "Открыть", dir.path(), {"CSV (*.csv)"}); }},
      {"save", [&] { AskSaveFileName(&window, "Сохранить как", "a.csv", {"CSV (*.csv)"}); }},
      {"progress",
       [&] {
         // SetDelay returns the delay it replaces, which is put back below. With zero the dialog
         // need not wait before it shows.
         const auto delay = ProgressDialog::SetDelay(std::chrono::milliseconds(0));
         {
           // The inner block destroys the dialog before the loop checks the reports: they must not
           // be held while it is open, but must be once it is gone.
           ProgressDialog progress(&window, "Загрузка банков…");
           progress.Report(1, 10);
           EXPECT_FALSE(FocusReportsHeld());
         }
         ProgressDialog::SetDelay(delay);
       }},
  };
  for (const auto& [name, show] : dialogs) {
    SCOPED_TRACE(name);
    // The progress dialog goes away with its scope and needs no answer; a timer left over from it
    // would find no modal dialog and fail. The name is made a std::string because comparing char
    // pointers would compare addresses.
    if (std::string(name) != "progress") answer(30);
    QElapsedTimer timer;
    timer.start();
    show();
    // The limit covers the 30 ms before the answer as well, leaving some 470 ms for showing,
    // closing and getting the focus back.
    EXPECT_LT(timer.elapsed(), 500);
    // The order matters: the reports are still held when the call returns, and only the
    // processEvents below lets the queued events run that release them.
    EXPECT_TRUE(FocusReportsHeld());
    QCoreApplication::processEvents();
    EXPECT_FALSE(FocusReportsHeld());
    EXPECT_EQ(QApplication::activeWindow(), &window);
  }
}

TEST(MessageDialogs, ShowTitleIconAndOneOkButtonByKind) {
  InstallMessageDialogs("Banks");
  struct Case {
    MessageKind kind;
    const char* title;
    QMessageBox::Icon icon;
  };
  // Only the error box bears the program's title, the one given to InstallMessageDialogs; the
  // other two are titled by their kind.
  const Case cases[] = {
      {MessageKind::Information, "Information", QMessageBox::Information},
      {MessageKind::Warning, "Warning", QMessageBox::Warning},
      {MessageKind::Error, "Banks", QMessageBox::Critical},
  };
  const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
  for (const Case& c : cases) {
    const ShownBox shown = ShowAndPressOk("Указанного файла нет", c.kind);
    EXPECT_EQ(shown.title, c.title);
    EXPECT_EQ(shown.text, QString::fromUtf8("Указанного файла нет"));
    EXPECT_EQ(shown.icon, c.icon);
    EXPECT_EQ(shown.buttons, QStringList{"OK"});
    EXPECT_TRUE(shown.modal);
    // Centres are whole pixels, so halving an odd size may shift them by one; two pixels in all,
    // across and down together, are allowed.
    EXPECT_LE((shown.centre - screenCentre).manhattanLength(), 2);
  }
  SetMessageBoxHandler({});
}

// The three-answer question: titled "Confirm", "Да", "Нет" and "Отмена", each
// giving its answer; Escape is "Отмена".
TEST(QuestionDialogs, ThreeAnswers) {
  // Called only for its return value, the handler in place so far; it has to be fetched before
  // InstallQuestionDialog replaces it.
  const ThreeAnswerHandler previous = SetYesNoCancelHandler({});
  InstallQuestionDialog();
  const std::pair<const char*, Answer> cases[] = {{"Да", Answer::Yes},
                                                  {"Нет", Answer::No},
                                                  {"Отмена", Answer::Cancel},
                                                  {"Escape", Answer::Cancel}};
  for (const auto& [press, answer] : cases) {
    QStringList buttons;
    QString title, text;
    // `press` is copied as a QString so that it can be compared with the button texts; the rest is
    // captured by reference and filled in while the box is open.
    QTimer::singleShot(0, [&, press = QString(press)] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      text = box->text();
      for (QAbstractButton* b : box->buttons()) buttons << b->text();
      // "Escape" is no button's text, so it goes to the box as a key press, and the return skips
      // the search for a button.
      if (press == "Escape") {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &escape);
        return;
      }
      for (QAbstractButton* b : box->buttons())
        if (b->text() == press) b->click();
    });
    EXPECT_EQ(AskYesNoCancel("Сохранить банки, добавленные вручную?"), answer) << press;
    EXPECT_EQ(title, "Confirm");
    EXPECT_EQ(text, "Сохранить банки, добавленные вручную?");
    buttons.sort();  // buttons() lists them by role, not as shown
    EXPECT_EQ(buttons, (QStringList{"Да", "Нет", "Отмена"}));
  }
  SetYesNoCancelHandler(previous);
}

// The real "open" dialog: Qt's own in Russian, the types given, starting in
// the folder given; what the user picks is the answer.
TEST(OpenFileDialogs, StartInTheFolderWithTheTypes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // An empty file, created and closed at once, so that the dialog has an existing file to choose.
  QFile(dir.filePath("Банки.csv")).open(QIODevice::WriteOnly);
  QStringList filters;
  QString folder;
  QString accept;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    filters = dialog->nameFilters();
    folder = dialog->directory().absolutePath();
    auto* button = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
    // A missing Open button leaves the text empty, and the comparison below then fails instead of
    // the test crashing.
    accept = button ? button->text() : QString();
    dialog->selectFile(dir.filePath("Банки.csv"));
    // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept();
  });
  const QStringList types = {"Файлы банков (*.txt)", "CSV (*.csv)", "Все файлы (*)"};
  const std::optional<QString> chosen = AskOpenFileName(nullptr, "Открыть", dir.path(), types);
  EXPECT_EQ(filters, types);
  EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
  EXPECT_EQ(accept, "&Открыть");
  EXPECT_EQ(chosen, std::optional<QString>(dir.filePath("Банки.csv")));
}

// Qt's own texts are Russian, like the rest of the programs; the message
// boxes keep their "OK" (above).
TEST(QtTexts, AreRussian) {
  QLineEdit edit;
  // The caller owns the menu that createStandardContextMenu returns, hence the unique_ptr.
  std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  QStringList texts;
  for (QAction* action : menu->actions()) {
    // Qt may put the shortcut after a tab in the text: "&Копировать\tCtrl+C" is cut to
    // "&Копировать".
    if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
  }
  EXPECT_EQ(texts, (QStringList{"&Отменить действие", "&Повторить действие", "&Вырезать",
                                "&Копировать", "В&ставить", "Удалить", "Выделить всё"}));
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Отмена");
}

// Exact comparison of every pixel; grab() draws a widget even when it is not shown on the screen.
bool SameImage(QWidget& w, QWidget& other) { return w.grab().toImage() == other.grab().toImage(); }

// A disabled group box with its controls, drawn once as it is and once with
// the enabled look kept.
TEST(KeepLookWhenDisabled, DisabledGroupAndGridLookEnabled) {
  // Three groups built alike, so that any difference in the pictures comes from disabling. The
  // edit and the button are children of the group and are deleted with it.
  auto makeGroup = [] {
    auto* group = new QGroupBox(QString::fromUtf8("Добавить банк"));
    group->resize(200, 120);
    auto* edit = new QLineEdit(QString::fromUtf8("Создайте массив"), group);
    edit->setGeometry(8, 24, 177, 24);
    auto* button = new QPushButton(QString::fromUtf8("Добавить запись"), group);
    button->setGeometry(8, 60, 177, 33);
    return std::unique_ptr<QGroupBox>(group);
  };
  auto enabled = makeGroup();
  auto plain = makeGroup();
  auto kept = makeGroup();
  plain->setEnabled(false);
  KeepLookWhenDisabled(kept.get());
  kept->setEnabled(false);
  // Guards the next check: if the style did not grey disabled controls, the pictures would match
  // without KeepLookWhenDisabled doing anything.
  EXPECT_FALSE(SameImage(*enabled, *plain)) << "Qt greys a disabled group by default";
  EXPECT_TRUE(SameImage(*enabled, *kept));
  kept->grab().save("/tmp/disabled-group.png");

  // The grid keeps its look by itself, scroll bars included.
  StringGrid on, off;
  for (StringGrid* g : {&on, &off}) {
    g->resize(200, 100);
    // Twenty rows do not fit into a height of 100, which brings up the vertical scroll bar that is
    // asserted below.
    g->SetRowCount(20);
    g->SetRowText(0, "№\rНазвание");
    g->SetRowText(1, "1\rБанк");
    g->show();
  }
  off.setEnabled(false);
  // Lets the pending show, layout and enable events run, so that both grids are drawn in their
  // final state.
  QApplication::processEvents();
  ASSERT_TRUE(off.verticalScrollBar()->isVisible());
  EXPECT_TRUE(SameImage(on, off));
}

}  // namespace
