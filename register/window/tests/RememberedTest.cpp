// What the register window remembers between runs, each test under a
// settings folder of its own: the file dialogs' folder, the recent files,
// the window's place, and settings that cannot be read.
#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BankFileWriter.h"
#include "OpenFileDialog.h"
#include "QuestionBox.h"
#include "RegisterWindow.h"
#include "SaveFileDialog.h"
#include "ScratchSettings.h"
#include "WindowPlace.h"

namespace {

const QString kId = QStringLiteral("io.github.ledgerow.RememberedTest");

class RememberedTest : protected ScratchSettings, public RegisterWindow {
 public:
  RememberedTest() : ScratchSettings(kId) {}

 protected:
  void SetUp() override {
    ASSERT_TRUE(config_.isValid());
    ASSERT_TRUE(files_.isValid());
    previousOpen_ = SetOpenFileDialogHandler(
        [this](QWidget*, const QString&, const QString& folder, const QStringList&) {
          openFolders_.push_back(folder);
          return openChoice_;
        });
    previousSave_ = SetSaveFileDialogHandler(
        [this](QWidget*, const QString&, const QString& suggested, const QStringList&) {
          saveSuggestions_.push_back(suggested);
          return saveChoice_;
        });
    RegisterWindow::SetUp();
    Create("1");
  }
  void TearDown() override {
    SetOpenFileDialogHandler(std::move(previousOpen_));
    SetSaveFileDialogHandler(std::move(previousSave_));
  }

  // A bank file with one bank named `bank`, in the files' folder.
  QString BankFile(const QString& name, const std::string& bank = "вега") {
    const QString path = files_.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteBankFile(QFile::encodeName(path).toStdString(), {{bank, "центр", "зао", 7, 1500}});
    return path;
  }
  QAction* GridAction(QWidget& form, const QString& text) {
    for (QAction* action : form.findChild<StringGrid*>()->actions())
      if (action->text() == text) return action;
    return nullptr;
  }
  // The entries of "Недавние файлы" of `form`, as shown.
  QStringList Recent(QWidget& form) {
    QAction* recent = GridAction(form, QStringLiteral("Недавние файлы"));
    if (!recent || !recent->menu()) return {QStringLiteral("no submenu")};
    emit recent->menu()->aboutToShow();
    QStringList texts;
    for (QAction* entry : recent->menu()->actions()) texts << entry->text();
    return texts;
  }
  // Nothing chosen: the dialog cancelled.
  void OpenThroughDialog(QWidget& form, std::optional<QString> file) {
    openChoice_ = std::move(file);
    GridAction(form, QStringLiteral("Открыть…"))->trigger();
  }
  void SaveThroughDialog(QWidget& form, const std::optional<QString>& file) {
    saveChoice_.reset();
    if (file) saveChoice_ = SaveFileChoice{*file, 0};
    GridAction(form, QStringLiteral("Сохранить как…"))->trigger();
  }
  // The program run again: a new window, created as by "Создать".
  std::unique_ptr<TForm1> NextRun() {
    auto form = std::make_unique<TForm1>();
    form->findChild<QLineEdit*>("Edit5")->setText("1");
    form->Button2Click();
    messages_.Reset();
    return form;
  }

  QTemporaryDir files_;
  std::optional<QString> openChoice_;
  std::optional<SaveFileChoice> saveChoice_;
  std::vector<QString> openFolders_;
  std::vector<QString> saveSuggestions_;
  OpenFileDialogHandler previousOpen_;
  SaveFileDialogHandler previousSave_;
};

// Both dialogs start in the folder that either of them last used, in this
// run and the next; at first, where they always started.
TEST_F(RememberedTest, FileDialogsStartInTheFolderLastUsed) {
  OpenThroughDialog(form_, std::nullopt);
  SaveThroughDialog(form_, std::nullopt);
  ASSERT_EQ(openFolders_.size(), 1u);
  EXPECT_EQ(openFolders_[0], QDir::currentPath());
  EXPECT_EQ(saveSuggestions_, std::vector<QString>{"Banks.txt"});

  OpenThroughDialog(form_, BankFile("открытые/банки.txt"));
  EXPECT_EQ(Cells(1)[1], "Вега");
  {
    const auto next = NextRun();
    OpenThroughDialog(*next, std::nullopt);
    SaveThroughDialog(*next, std::nullopt);
    EXPECT_EQ(openFolders_.back(), files_.filePath("открытые"));
    EXPECT_EQ(saveSuggestions_.back(), files_.filePath("открытые/Banks.txt"));
  }
  QDir().mkpath(files_.filePath("сохранённые"));
  SaveThroughDialog(form_, files_.filePath("сохранённые/банки.csv"));
  EXPECT_TRUE(QFile::exists(files_.filePath("сохранённые/банки.csv")));
  const auto next = NextRun();
  OpenThroughDialog(*next, std::nullopt);
  EXPECT_EQ(openFolders_.back(), files_.filePath("сохранённые"));
  // A name with a folder in the file box still starts the dialog there.
  next->findChild<QLineEdit*>("Edit6")->setText(files_.filePath("открытые/банки.txt"));
  OpenThroughDialog(*next, std::nullopt);
  EXPECT_EQ(openFolders_.back(), files_.filePath("открытые"));
  // A remembered folder that is gone: the current folder, as at first.
  QDir(files_.filePath("сохранённые")).removeRecursively();
  SaveThroughDialog(*next, std::nullopt);
  EXPECT_EQ(saveSuggestions_.back(), "Banks.txt");
  EXPECT_TRUE(messages_.Messages().empty());
}

// Files loaded by any way in or saved go first in the list, once each, ten
// at most; the list outlives the run, and choosing an entry loads the file.
TEST_F(RememberedTest, RecentFilesNewestFirstTenAtMost) {
  EXPECT_EQ(Recent(form_), QStringList());
  EXPECT_FALSE(GridAction(form_, "Недавние файлы")->isEnabled());

  QStringList loaded;
  for (int i = 1; i <= 12; ++i) {
    loaded.prepend(BankFile(QStringLiteral("банки %1.txt").arg(i), "банк " + std::to_string(i)));
    Load(loaded.front().toStdString());
  }
  EXPECT_TRUE(GridAction(form_, "Недавние файлы")->isEnabled());
  EXPECT_EQ(Recent(form_), loaded.mid(0, 10));

  // Loaded again, through the dialog: first, and not twice.
  OpenThroughDialog(form_, loaded[5]);
  loaded.move(5, 0);
  EXPECT_EQ(Recent(form_), loaded.mid(0, 10));
  QDir().mkpath(files_.filePath("a&b"));
  SaveThroughDialog(form_, files_.filePath("a&b/сохранённые.csv"));
  loaded.prepend(files_.filePath("a&b/сохранённые.csv"));
  // "&" would mark a shortcut letter in a menu entry.
  QStringList shown = loaded.mid(0, 10);
  shown[0].replace("&", "&&");
  EXPECT_EQ(Recent(form_), shown);

  const auto next = NextRun();
  EXPECT_EQ(Recent(*next), shown);
  QAction* recent = GridAction(*next, "Недавние файлы");
  recent->menu()->actions().value(3)->trigger();
  EXPECT_EQ(next->findChild<QLineEdit*>("Edit6")->text(), loaded[3]);
  EXPECT_EQ(next->findChild<StringGrid*>()->Cells(1, 1), "Банк 11");
  loaded.move(3, 0);
  shown = loaded.mid(0, 10);
  shown[1].replace("&", "&&");
  EXPECT_EQ(Recent(*next), shown);
  EXPECT_TRUE(messages_.Messages().empty());
}

// Every save puts its file first: a bank file through the dialog, the plain
// save, and the save that the question at close makes.
TEST_F(RememberedTest, EverySavedFileGoesToRecentFiles) {
  const QString first = files_.filePath("первый.txt");
  SaveThroughDialog(form_, first);
  EXPECT_EQ(Recent(form_), QStringList{first});

  const QString loaded = BankFile("загружен.txt");
  Load(loaded.toStdString());
  Load(first.toStdString());
  OpenThroughDialog(form_, loaded);
  ASSERT_EQ(Recent(form_), (QStringList{loaded, first}));
  // Ctrl+S writes the file last loaded, which stays first.
  QTest::keyClick(&form_, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Recent(form_), (QStringList{loaded, first}));

  const auto next = NextRun();
  next->show();
  const QString atClose = files_.filePath("при закрытии.txt");
  saveChoice_ = SaveFileChoice{atClose, 0};
  const ThreeAnswerHandler previous =
      SetYesNoCancelHandler([](const std::string&) { return Answer::Yes; });
  next->findChild<QLineEdit*>("Edit1")->setText("вега");
  next->findChild<QLineEdit*>("Edit2")->setText("центр");
  next->findChild<QLineEdit*>("Edit3")->setText("зао");
  next->Button1Click();
  EXPECT_TRUE(next->close());
  SetYesNoCancelHandler(previous);
  EXPECT_TRUE(QFile::exists(atClose));
  EXPECT_EQ(Recent(form_), (QStringList{atClose, loaded, first}));
  EXPECT_TRUE(messages_.Messages().empty());
}

// A listed file that is gone is taken off the list when chosen, saying why;
// the register stays as it was.
TEST_F(RememberedTest, MissingRecentFileIsRemovedWithAWordOfWhy) {
  const QString kept = BankFile("остался.txt", "остался");
  const QString gone = BankFile("удалён.txt", "удалён");
  Load(kept.toStdString());
  Load(gone.toStdString());
  Load(kept.toStdString());
  ASSERT_EQ(Recent(form_), (QStringList{kept, gone}));
  QFile::remove(gone);

  GridAction(form_, "Недавние файлы")->menu()->actions().value(1)->trigger();
  EXPECT_EQ(
      messages_.Messages(),
      (Messages{
          {("Файл «" + gone + "» не найден. Он убран из списка недавних файлов.").toStdString(),
           MessageKind::Information}}));
  EXPECT_EQ(Recent(form_), QStringList{kept});
  EXPECT_EQ(Cells(1)[1], "Остался");
  EXPECT_EQ(Recent(*NextRun()), QStringList{kept});
}

// The window comes back where it was left, if that is on a screen; its size
// stays as designed.
TEST_F(RememberedTest, WindowPlaceComesBackWhenOnAScreen) {
  const QPoint designed = TForm1().pos();
  const QSize size = form_.size();
  {
    TForm1 first;
    RestoreWindowPlace(first);
    EXPECT_EQ(first.pos(), designed);
    first.move(120, 70);
    SaveWindowPlace(first);
  }
  TForm1 next;
  RestoreWindowPlace(next);
  EXPECT_EQ(next.pos(), QPoint(120, 70));
  EXPECT_EQ(next.size(), size);

  next.move(5000, 4000);
  SaveWindowPlace(next);
  TForm1 offScreen;
  RestoreWindowPlace(offScreen);
  EXPECT_EQ(offScreen.pos(), designed);
}

// Settings that cannot be read (bytes that are no settings, or a folder in
// the file's place): the program starts as on a first run, and leaves them
// as they are.
TEST_F(RememberedTest, UnreadableSettingsStartAsAtFirst) {
  const char kJunk[] =
      "\xff\xfe\0garbage\n[[[\n=\n[Files]\nFolder=/\n[Window]\nPosition=@Point(0 0)\n";
  const QByteArray junk(kJunk, sizeof kJunk - 1);
  const QString file = BankFile("банки.txt");
  for (const char* settings : {"bytes", "folder"}) {
    SCOPED_TRACE(settings);
    // Each case a program of its own, so that neither sees the other's file.
    QGuiApplication::setDesktopFileName(kId + QLatin1Char('.') + settings);
    const QString path = config_.filePath(QGuiApplication::desktopFileName() + ".conf");
    if (std::string(settings) == "bytes") {
      QFile out(path);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(junk);
    } else {
      ASSERT_TRUE(QDir().mkpath(path));
    }
    for (int run = 1; run <= 2; ++run) {
      const auto next = NextRun();
      const QPoint designed = next->pos();
      RestoreWindowPlace(*next);
      EXPECT_EQ(next->pos(), designed);
      OpenThroughDialog(*next, std::nullopt);
      EXPECT_EQ(openFolders_.back(), QDir::currentPath());
      SaveThroughDialog(*next, std::nullopt);
      EXPECT_EQ(saveSuggestions_.back(), "Banks.txt");
      OpenThroughDialog(*next, file);
      EXPECT_EQ(next->findChild<StringGrid*>()->Cells(1, 1), "Вега");
      EXPECT_EQ(Recent(*next), QStringList());
      next->move(10, 10);
      SaveWindowPlace(*next);
    }
    if (std::string(settings) == "bytes") {
      QFile left(path);
      ASSERT_TRUE(left.open(QIODevice::ReadOnly));
      EXPECT_EQ(left.readAll(), junk);
    } else {
      EXPECT_TRUE(QDir(path).isEmpty());
    }
  }
  EXPECT_TRUE(messages_.Messages().empty());
}

}  // namespace
