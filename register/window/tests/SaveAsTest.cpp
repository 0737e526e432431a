// "Сохранить как…" in the register window: the action, the file dialog and
// the question answered through their seams, the files written, and a load
// of the saved file giving back the same register and grid.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Announcer.h"
#include "BankFileWriter.h"
#include "Banks_main.h"
#include "FormControls.h"
#include "MessageRecorder.h"
#include "QuestionBox.h"
#include "SaveFileDialog.h"
#include "Storage.h"
#include "StringGrid.h"
#include "WorkbookWriter.h"

namespace {

// Drives the register window through Ctrl+Shift+S and Ctrl+S and compares the bytes left on disk
// with the expected ones. The fixture puts its own handlers in place of the file dialog and the
// yes/no question: they record what was asked and return choice_ and answer_, so a test sets these
// before it presses the key. The window is built after the handlers are in place and destroyed
// before the previous ones return. SaveTest adds recorders for the announcements and for the
// question asked on closing. The files go into a temporary directory that belongs to one test.
std::string ReadAll(const QString& file) {
  std::ifstream in(QFile::encodeName(file).toStdString(), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class SaveAsTest : public ::testing::Test, protected FormControls {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The setter hands back the handler it replaces, kept for TearDown. The lambda captures this,
    // so it must not stay installed after the fixture is gone.
    previousDialog_ =
        SetSaveFileDialogHandler([this](QWidget*, const QString& caption, const QString& suggested,
                                        const QStringList& types) {
          // Caption, proposed name and file types are joined with "|" into one string, so a test
          // can compare the whole call or just its start.
          dialogs_.push_back(caption + "|" + suggested + "|" + types.join("|"));
          // An empty choice_ plays the user cancelling the dialog.
          return choice_;
        });
    previousQuestion_ = SetQuestionHandler([this](const std::string& text) {
      questions_.push_back(text);
      return answer_;
    });
    form_ = std::make_unique<TForm1>();
    form_->show();
    form_->activateWindow();
    // A shortcut with window context fires only in the active window, so no key may be sent before
    // this wait succeeds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }
  void TearDown() override {
    // The window goes first, while the handlers it may call are still there.
    form_.reset();
    SetSaveFileDialogHandler(std::move(previousDialog_));
    SetQuestionHandler(std::move(previousQuestion_));
  }

  QWidget* Form() override { return form_.get(); }
  void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
  void SetText(const char* edit, const QString& text) { Find<QLineEdit>(edit)->setText(text); }

  // Searches the grid's own actions by their visible text. The result is null when none matches,
  // so callers check it before use.
  QAction* SaveAction() {
    QAction* found = nullptr;
    for (QAction* action : Grid()->actions())
      if (action->text() == "Сохранить как…") found = action;
    return found;
  }

  // Leaves one message in messages_, the confirmation of the creation. That is why later tests
  // expect a count of 1 and not 0 when nothing else was shown.
  void Create() {
    SetText("Edit5", "3");
    Click("Button2");
  }
  // Sets the texts directly, without key presses, then presses the add button. The window
  // capitalises the first letter of each text, so "вега" given here is "Вега" in the expected
  // files.
  void Add(const QString& name, const QString& address, const QString& status,
           const QString& percent, const QString& capital) {
    SetText("Edit1", name);
    SetText("Edit2", address);
    SetText("Edit3", status);
    SetText("Edit4", percent);
    SetText("Edit7", capital);
    Click("Button1");
  }
  // Ctrl+Shift+S, as the user presses it, with the file the dialog is to
  // choose.
  void SaveAs(const QString& file, int type) {
    // The type is an index into the dialog's list of types: 0 bank file, 1 CSV, 2 xlsx, 3 ods. The
    // choice stays set after the call, so a later dialog gets the same answer unless a test
    // changes it.
    choice_ = SaveFileChoice{file, type};
    QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  }

  // The header is row 0 of the result, so a changed title makes two snapshots differ as well.
  std::vector<std::vector<std::string>> GridCells() {
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < Grid()->RowCount(); ++row) {
      std::vector<std::string> cells;
      for (int col = 0; col < 6; ++col) cells.push_back(Grid()->Cells(col, row));
      rows.push_back(cells);
    }
    return rows;
  }
  // Walks the live banks only, up to Count(). Each text holds the five fields with "\r" between
  // them, as in "Вега\rЦентр\rЗао\r7\r1500".
  std::vector<std::string> RegisterTexts() {
    std::vector<std::string> texts;
    const BanksStorage& banks = *form_->Register();
    for (std::int32_t i = 0; i < banks.Count(); ++i) texts.push_back(banks.ItemText(i));
    return texts;
  }

  QTemporaryDir dir_;
  std::unique_ptr<TForm1> form_;
  // Constructed with the fixture, before SetUp builds the window, so the creation message is
  // caught too.
  MessageRecorder messages_;
  std::optional<SaveFileChoice> choice_;
  bool answer_ = false;
  std::vector<QString> dialogs_;
  std::vector<std::string> questions_;
  SaveFileDialogHandler previousDialog_;
  QuestionHandler previousQuestion_;
};

TEST_F(SaveAsTest, ActionSitsInTheGridAndTheWindowOnceTheRegisterExists) {
  QAction* action = SaveAction();
  ASSERT_NE(action, nullptr);
  EXPECT_TRUE(form_->actions().contains(action));
  EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
  EXPECT_FALSE(action->isEnabled());
  // The same keys on a disabled action must not get as far as the dialog.
  QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(dialogs_.empty());
  Create();
  EXPECT_TRUE(action->isEnabled());
  // Cancelling the dialog writes nothing and shows nothing more.
  choice_.reset();
  // The keys go to a text box this time: the shortcut has to work while a child of the window has
  // them.
  QTest::keyClick(Find<QLineEdit>("Edit1"), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0],
            "Сохранить как|Banks.txt|Файл банков (*.txt)|CSV (*.csv)|Книга Excel (*.xlsx)|Книга "
            "OpenDocument (*.ods)");
  EXPECT_EQ(messages_.Messages().size(), 1u);  // "Был создан массив" only
  EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

// Only the live banks in the register's order: not the placeholders, not
// the banks "Удалить банкротов" moved out. Loaded again, they give the same
// register and the same grid.
TEST_F(SaveAsTest, SavedBankFileLoadsBackToTheSameRegisterAndGrid) {
  Create();
  Add("вега", "ул. Садовая, 1", "частный", "5", "100");
  Add("банкрот", "нигде", "частный", "1", "0");
  // This capital and the one below are the two ends of the 32-bit range, so sorting, writing and
  // loading are all tried at the limits.
  Add("звезда", "центр", "-", "-7", "-2147483648");
  Add("а\"б,в", "x", "y", "9", "2147483647");
  Click("Button7");  // the bankrupt leaves the live region but stays behind it
  Click("Button5");  // sorted by capital
  ASSERT_EQ(form_->Register()->Count(), 3);
  // Four banks were added to a register created for three. Removing the one with capital 0 lowers
  // Count to 3, while Length still counts its place.
  ASSERT_EQ(form_->Register()->Length(), 4);
  // Both snapshots are taken before the save, so they can be compared with what the load brings
  // back.
  const auto grid = GridCells();
  const auto texts = RegisterTexts();

  const QString file = dir_.filePath("Saved.txt");
  SaveAs(file, 0);
  EXPECT_TRUE(questions_.empty());
  EXPECT_EQ(messages_.Messages().size(), 1u);
  // Highest capital first: 2147483647, 100, INT32_MIN. The quote and the comma in the first name
  // are plain characters in this format.
  EXPECT_EQ(ReadAll(file), BankFileBytes({{"А\"б,в", "X", "Y", 9, 2147483647},
                                          {"Вега", "Ул. Садовая, 1", "Частный", 5, 100},
                                          {"Звезда", "Центр", "-", -7, INT32_MIN}}));

  // One more bank makes the register differ from the file. Without it the comparisons below would
  // pass even if the load did nothing.
  Add("лишний", "банк", "есть", "1", "1");
  SetText("Edit6", file);
  Click("Button3");
  EXPECT_EQ(RegisterTexts(), texts);
  EXPECT_EQ(GridCells(), grid);
}

TEST_F(SaveAsTest, CsvTypeWritesCsvAndANameWithoutExtensionGetsOne) {
  Create();
  Add("вега, плюс", "ул. \"Садовая\"", "частный ✓", "5", "100");
  SaveAs(dir_.filePath("Banks"), 1);
  EXPECT_TRUE(questions_.empty());  // CSV holds every text as it is
  // A field with a comma or a quote is put in quotes and its inner quotes are doubled; "Частный ✓"
  // needs neither. The comparison covers the whole file, so extra bytes before the header would
  // fail it.
  EXPECT_EQ(ReadAll(dir_.filePath("Banks.csv")),
            "Название,Адрес,Статус,Проценты,Капитал\r\n"
            "\"Вега, плюс\",\"Ул. \"\"Садовая\"\"\",Частный ✓,5,100\r\n");
}

// A workbook holds every text as it is: no question, and the register's
// workbook on disk.
TEST_F(SaveAsTest, WorkbookTypesWriteWorkbooksAndANameWithoutExtensionGetsOne) {
  Create();
  // The name has 23 characters, more than the 20 a bank file holds, and the address has a sign
  // outside Windows-1251. Either would raise the question there.
  Add("межрегиональный банк №1", " центр  ✓", "частный", "5", "-100");
  for (const auto& [type, name] : {std::pair{2, "Banks.xlsx"}, std::pair{3, "Banks.ods"}}) {
    SaveAs(dir_.filePath("Banks"), type);
    std::string expected;
    // The expected bytes are built from the same register, piece by piece. The test shows that the
    // file equals the builder's output, which requires two builds of one register to give
    // identical bytes; it does not show that a spreadsheet program can open it.
    workbook::Build(*form_->Register(), FormatOfName(name), nullptr,
                    [&](std::string_view piece) { expected += piece; });
    // Comparing to a bool keeps a failure from printing two binary files; the name alone tells
    // which format differed.
    EXPECT_EQ(ReadAll(dir_.filePath(name)) == expected, true) << name;
  }
  EXPECT_TRUE(questions_.empty());
  EXPECT_EQ(messages_.Messages().size(), 1u);
}

// The name typed decides the file's type; the type chosen in the dialog
// only gives a name without an extension its extension.
TEST_F(SaveAsTest, TheNameDecidesTheType) {
  // What the user types, the type index chosen, the name expected on disk, and whether the content
  // is CSV or a bank file.
  struct Case {
    QString typed;
    int type;
    QString written;
    bool csv;
  };
  Create();
  Add("вега", "центр", "частный", "5", "100");
  const std::string csv = "Название,Адрес,Статус,Проценты,Капитал\r\nВега,Центр,Частный,5,100\r\n";
  const std::string bankFile = BankFileBytes({{"Вега", "Центр", "Частный", 5, 100}});
  // "saved.txt" with CSV chosen stays a bank file, because the name wins. An unknown extension
  // such as ".dat" is kept and also gives a bank file. "sheet" has no extension, so type 1 makes
  // it "sheet.csv".
  for (const Case& c :
       {Case{"saved.csv", 0, "saved.csv", true}, Case{"SAVED.CSV", 0, "SAVED.CSV", true},
        Case{"saved.txt", 1, "saved.txt", false}, Case{"saved.dat", 1, "saved.dat", false},
        Case{"plain", 0, "plain.txt", false}, Case{"sheet", 1, "sheet.csv", true}}) {
    SaveAs(dir_.filePath(c.typed), c.type);
    EXPECT_EQ(ReadAll(dir_.filePath(c.written)), c.csv ? csv : bankFile) << c.typed.toStdString();
  }
  // Six files for six cases: nothing was left beside them. "saved.csv" and "SAVED.CSV" count as
  // two, which needs a file system that tells case apart.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 6);
  EXPECT_TRUE(questions_.empty());
  EXPECT_EQ(messages_.Messages().size(), 1u);
}

// One question names the first text that does not fit and how many there
// are; "Нет" saves nothing, "Да" cuts them.
TEST_F(SaveAsTest, TextsThatDoNotFitAreCutOnlyWhenTheUserSaysYes) {
  Create();
  Add("вега", "центр", "частный", "1", "2");
  // Two of the three misfits are here: a name of 23 characters and an address whose "✓"
  // Windows-1251 lacks. The third is the status of 21 letters in the next bank.
  Add("межрегиональный банк №1", "центр ✓", "ок", "3", "4");
  Add("x", "y", QString(21, QChar(u'о')), "5", "6");
  const QString file = dir_.filePath("Banks.txt");
  // Known old content shows whether a refused save touched the file.
  WriteBytes(QFile::encodeName(file).toStdString(), "old");

  answer_ = false;
  SaveAs(file, 0);
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(
      questions_[0],
      "Не все тексты помещаются в файл банков.\n"
      "Первый: банк в строке 2, «Название»: 23 байта, а в файле место для 20.\n"
      "Всего таких текстов: 3.\n\n"
      "Обрезать их по месту в файле (знаки, которых нет в Windows-1251, станут «?») и сохранить?\n"
      "«Да» - обрезать и сохранить, «Нет» - ничего не сохранять.");
  EXPECT_EQ(ReadAll(file), "old");

  answer_ = true;
  SaveAs(file, 0);
  // The earlier "Нет" is not remembered: the second save asks again.
  EXPECT_EQ(questions_.size(), 2u);
  // The name keeps its first 20 characters and loses " №1". The status of 21 letters keeps 17, the
  // capital one and 16 more. "✓" becomes "?", while the texts that fit stay whole.
  EXPECT_EQ(ReadAll(file),
            BankFileBytes({{"Вега", "Центр", "Частный", 1, 2},
                           {"Межрегиональный банк", "Центр ?", "Ок", 3, 4},
                           {"X", "Y", "О" + QString(16, QChar(u'о')).toStdString(), 5, 6}}));
  EXPECT_EQ(messages_.Messages().size(), 1u);
}

TEST_F(SaveAsTest, WriteErrorShowsTheErrorBoxAndKeepsTheFile) {
  Create();
  // The places for name and status alone take 37 bytes a bank, so a hundred banks go well past the
  // limit of 1000 bytes set below.
  for (int i = 0; i < 100; ++i) Add("вега", "центр", "частный", "1", QString::number(i));
  // Drops the creation message, so the counts below start from zero.
  messages_.Reset();

  SaveAs(dir_.filePath("no/such/Banks.txt"), 0);
  ASSERT_EQ(messages_.Messages().size(), 1u);
  EXPECT_EQ(messages_.Messages()[0],
            (MessageRecorder::Message{"File not found.", MessageKind::Error}));

  // A file-size limit makes the write fail half-way, as a full disk would.
  const QString file = dir_.filePath("Banks.txt");
  WriteBytes(QFile::encodeName(file).toStdString(), "old");
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with EFBIG, 27 on Linux, the number in the expected message.
  const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered. With the hard limit untouched, the process may raise the soft
  // one again afterwards.
  small.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &small);
  SaveAs(file, 0);
  // Limit and signal handling are process-wide, so they are put back before any assertion can
  // leave the test.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousSignal);
  ASSERT_EQ(messages_.Messages().size(), 2u);
  EXPECT_EQ(messages_.Messages()[1],
            (MessageRecorder::Message{"I/O error 27.", MessageKind::Error}));
  EXPECT_EQ(ReadAll(file), "old");
  // Hidden entries are listed too, so a partly written temporary file left behind would show up.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Banks.txt"});
}

// A name as long as the folder takes (254 bytes: "Б" 125 times and ".txt"),
// new and over an older file: written, nothing beside it, no error.
TEST_F(SaveAsTest, LongestNameTheFolderTakesIsSaved) {
  Create();
  Add("вега", "центр", "частный", "5", "100");
  const QString name = QString(125, QChar(u'Б')) + ".txt";
  // Each "Б" takes two bytes in UTF-8: 125 * 2 + 4 = 254. With the usual limit of 255 bytes, a
  // temporary name made by adding a suffix to this one would not fit.
  ASSERT_EQ(QFile::encodeName(name).size(), 254);
  const QString file = dir_.filePath(name);
  const std::string expected = BankFileBytes({{"Вега", "Центр", "Частный", 5, 100}});
  SaveAs(file, 0);
  EXPECT_EQ(ReadAll(file), expected);
  WriteBytes(QFile::encodeName(file).toStdString(), "old");
  SaveAs(file, 0);
  EXPECT_EQ(ReadAll(file), expected);
  EXPECT_EQ(messages_.Messages().size(), 1u);  // "Был создан массив" only
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{name});
}

// The list lives as long as the program, so the watcher reaches it without capturing a fixture;
// SaveTest::SetUp empties it for each test.
std::vector<QString>& Heard() {
  static std::vector<QString> heard;
  return heard;
}

// "Сохранить" (Ctrl+S): the file last loaded or saved, in its own format,
// with no dialog; "Сохранить как…" then proposes that file. Each save is
// said.
class SaveTest : public SaveAsTest {
 protected:
  void SetUp() override {
    SaveAsTest::SetUp();
    Heard().clear();
    WatchAnnouncements([](QWidget*, const QString& text) { Heard().push_back(text); });
    // Records the question asked on closing and answers Cancel. A test that expects a silent close
    // checks that the list stayed empty.
    previousClose_ = SetYesNoCancelHandler([this](const std::string& text) {
      closeQuestions_.push_back(text);
      return Answer::Cancel;
    });
  }
  void TearDown() override {
    WatchAnnouncements(nullptr);
    SetYesNoCancelHandler(std::move(previousClose_));
    SaveAsTest::TearDown();
  }
  void Save() { QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier); }

  std::vector<std::string> closeQuestions_;
  ThreeAnswerHandler previousClose_;
};

TEST_F(SaveTest, WithoutAFileItAsksAsSaveAsThenWritesThere) {
  Create();
  Add("вега", "центр", "зао", "7", "1500");
  // First pass: the dialog is cancelled, so no file is written and none is remembered.
  choice_.reset();
  Save();
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_TRUE(dialogs_[0].startsWith("Сохранить как|Banks.txt|")) << dialogs_[0].toStdString();
  EXPECT_TRUE(QDir(dir_.path()).isEmpty());

  const QString file = dir_.filePath("Банки");
  choice_ = SaveFileChoice{file, 0};
  Save();
  EXPECT_EQ(ReadAll(file + ".txt"), BankFileBytes({{"Вега", "Центр", "Зао", 7, 1500}}));
  Add("альфа", "мира", "ооо", "3", "5");
  Save();
  // Still two dialogs after three saves: the third went straight to the file chosen in the second.
  // choice_ is still set, so only this count shows that nobody was asked.
  EXPECT_EQ(dialogs_.size(), 2u);
  EXPECT_EQ(ReadAll(file + ".txt"),
            BankFileBytes({{"Вега", "Центр", "Зао", 7, 1500}, {"Альфа", "Мира", "Ооо", 3, 5}}));
  EXPECT_EQ(Heard().back(), "Сохранено банков: 2 в «Банки.txt»");
  EXPECT_EQ(messages_.Messages().size(), 1u);  // "Был создан массив" only
}

TEST_F(SaveTest, ToTheLoadedFileInItsFormat) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const std::string csvHead = "Название,Адрес,Статус,Проценты,Капитал\r\n";
  for (const Case& c :
       {Case{"Банки.txt", BankFileBytes({{"Вега", "Центр", "Зао", 7, 1500}}),
             BankFileBytes({{"Вега", "Центр", "Зао", 7, 1500}, {"Альфа", "Мира", "Ооо", 3, 5}})},
        Case{"Банки.csv", csvHead + "Вега,Центр,Зао,7,1500\r\n",
             csvHead + "Вега,Центр,Зао,7,1500\r\nАльфа,Мира,Ооо,3,5\r\n"}}) {
    SCOPED_TRACE(c.name);
    // Each format gets a fresh window, so the file remembered in the pass before cannot help. The
    // new window is built before the assignment destroys the old one.
    form_ = std::make_unique<TForm1>();
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    Create();
    const QString file = dir_.filePath(c.name);
    WriteBytes(QFile::encodeName(file).toStdString(), c.before);
    SetText("Edit6", file);
    Click("Button3");
    ASSERT_EQ(form_->Register()->Count(), 1);
    Add("альфа", "мира", "ооо", "3", "5");
    // The pass before ended with a dialog of its own, which must not count here.
    dialogs_.clear();
    Save();
    EXPECT_TRUE(dialogs_.empty());
    EXPECT_EQ(ReadAll(file), c.after);
    EXPECT_EQ(Heard().back(), QString("Сохранено банков: 2 в «%1»").arg(c.name));
    // Saved: closing asks nothing.
    EXPECT_TRUE(form_->close());
    EXPECT_TRUE(closeQuestions_.empty());

    // "Сохранить как…" proposes the file and its folder.
    form_->show();
    // Closing hid the window but did not destroy it. It has to be shown and active again before
    // the shortcut can work.
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    choice_.reset();
    QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_TRUE(dialogs_[0].startsWith("Сохранить как|" + file + "|")) << dialogs_[0].toStdString();
  }
  EXPECT_TRUE(questions_.empty());
}

// A load undone: the banks are no longer the file's, and "Сохранить" asks
// rather than write over it.
TEST_F(SaveTest, AfterALoadIsUndoneItAsks) {
  Create();
  Add("вега", "центр", "зао", "7", "1500");
  const QString file = dir_.filePath("Банки.txt");
  // The file holds another bank than the register does, so a save over it would be noticed in the
  // last check.
  const std::string loaded = BankFileBytes({{"Альфа", "Мира", "Ооо", 3, 5}});
  WriteBytes(QFile::encodeName(file).toStdString(), loaded);
  SetText("Edit6", file);
  Click("Button3");
  ASSERT_EQ(form_->Register()->Count(), 1);
  QTest::keyClick(form_.get(), Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(RegisterTexts(), std::vector<std::string>{"Вега\rЦентр\rЗао\r7\r1500"});
  choice_.reset();
  Save();
  ASSERT_EQ(dialogs_.size(), 1u);
  // The proposal is back to the default name, not the path of the file whose load was undone.
  EXPECT_TRUE(dialogs_[0].startsWith("Сохранить как|Banks.txt|")) << dialogs_[0].toStdString();
  EXPECT_EQ(ReadAll(file), loaded);
}

}  // namespace
