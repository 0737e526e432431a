// Files into the register window by every way in: "Загрузить" of a CSV
// name, "Открыть…" through the file dialog's seam, a file dropped on the
// window, and a file named on the command line.
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>
#include <string>
#include <vector>

#include "BankFileWriter.h"
#include "CsvRegisterLoad.h"
#include "OpenFileDialog.h"
#include "RegisterWindow.h"
#include "Storage.h"

namespace {

const std::vector<BankRecord> kBanks = {{"вега", "центр", "зао", 7, 1500},
                                        {"альфа", "мира, 1", "ооо", 3, 0}};
const std::vector<std::vector<std::string>> kBankRows = {
    {"№", "Название", "Адрес", "Статус", "Проценты", "Капитал"},
    {"1", "Вега", "Центр", "Зао", "7", "1500"},
    {"2", "Альфа", "Мира, 1", "Ооо", "3", "0"}};
const std::string kBanksCsv =
    "Название,Адрес,Статус,Проценты,Капитал\r\n"
    "Вега,Центр,Зао,7,1500\r\n"
    "Альфа,\"Мира, 1\",Ооо,3,0\r\n";

class OpenFileTest : public RegisterWindow {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    previousDialog_ = SetOpenFileDialogHandler(
        [this](QWidget*, const QString& caption, const QString& folder, const QStringList& types) {
          dialogs_.push_back(caption + "|" + folder + "|" + types.join("|"));
          return choice_;
        });
    RegisterWindow::SetUp();
  }
  void TearDown() override { SetOpenFileDialogHandler(std::move(previousDialog_)); }

  std::string Path(const QString& name) {
    return QFile::encodeName(dir_.filePath(name)).toStdString();
  }
  std::string BankFile(const QString& name) {
    WriteBankFile(Path(name), kBanks);
    return Path(name);
  }
  std::string File(const QString& name, const std::string& bytes) {
    WriteBytes(Path(name), bytes);
    return Path(name);
  }
  QAction* Action(const QString& text) {
    for (QAction* action : Grid()->actions())
      if (action->text() == text) return action;
    return nullptr;
  }
  // A drag of `urls` entering `target`, then dropped there; true when the
  // target took the drag.
  bool Drop(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
  }

  QTemporaryDir dir_;
  std::optional<QString> choice_;
  std::vector<QString> dialogs_;
  OpenFileDialogHandler previousDialog_;
};

// Names ending in ".csv" in any case are CSV; any other name is a bank file,
// whatever the bytes.
TEST_F(OpenFileTest, LoadReadsCsvByTheName) {
  Create("1");
  for (const char* name : {"Banks.csv", "BANKS.CSV", "Banks.Csv"}) {
    Load(File(name, kBanksCsv));
    EXPECT_EQ(AllCells(), kBankRows) << name;
  }
  Load(BankFile("Banks.csv.txt"));
  EXPECT_EQ(AllCells(), kBankRows);
  // CSV text under a bank file's name is read as 68-byte records: one
  // record's worth of its bytes makes one bank.
  Load(File("csv.txt", kBanksCsv.substr(0, 68)));
  EXPECT_EQ(Grid()->RowCount(), 2);
  EXPECT_TRUE(messages_.Messages().empty());
}

// A CSV with problems changes nothing and shows them in one Warning box.
TEST_F(OpenFileTest, CsvWithProblemsShowsOneWarningAndKeepsTheRegister) {
  Create("1");
  Load(BankFile("Banks.txt"));
  const auto texts = RegisterTexts();
  const std::string bad = File("bad.csv",
                               "Название,Адрес,Статус,Проценты,Капитал\n"
                               "Вега,Центр,Зао,семь,1500\n"
                               "Альфа,Мира,Ооо,3,1.5\n");
  BanksStorage scratch(0);
  const std::string expected = CsvProblemsMessage(bad, LoadFromCsvFile(scratch, bad));
  ASSERT_NE(expected.find("3"), std::string::npos) << "the message names the lines: " << expected;
  Load(bad);
  EXPECT_EQ(messages_.Messages(),
            (std::vector<MessageRecorder::Message>{{expected, MessageKind::Warning}}));
  EXPECT_EQ(RegisterTexts(), texts);
  EXPECT_EQ(AllCells(), kBankRows);
}

TEST_F(OpenFileTest, OpenActionIsAvailableWithLoadOnly) {
  QAction* open = Action("Открыть…");
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(form_.actions().contains(open));
  EXPECT_EQ(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
  // In the grid's context menu just before "Сохранить", the window's first
  // entries there.
  const QList<QAction*> actions = Grid()->actions();
  ASSERT_GE(actions.size(), 5);
  EXPECT_EQ(actions[0], open);
  EXPECT_EQ(actions[1]->text(), "Сохранить");
  EXPECT_EQ(actions[2]->text(), "Сохранить как…");
  EXPECT_EQ(actions[3]->text(), "Сохранить показанные…");
  EXPECT_EQ(actions[4]->text(), "Недавние файлы");

  EXPECT_FALSE(open->isEnabled());
  QTest::keyClick(&form_, Qt::Key_O, Qt::ControlModifier);
  EXPECT_TRUE(dialogs_.empty());
  Create("1");
  EXPECT_TRUE(open->isEnabled());
  EXPECT_EQ(open->isEnabled(), Button(3)->isEnabled() && GroupBox(3)->isEnabled());
}

// The dialog starts in the folder of the file box's name; the chosen name
// goes into the box and loads. Cancelling changes nothing.
TEST_F(OpenFileTest, OpenChoosesTheFileThroughTheDialog) {
  Create("1");
  ASSERT_TRUE(QDir(dir_.path()).mkdir("папка"));
  const std::string file = BankFile("папка/Банки.txt");
  Edit(6)->setText(dir_.filePath("папка/старый.txt"));
  choice_.reset();
  QTest::keyClick(Edit(1), Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0],
            "Открыть|" + dir_.filePath("папка") +
                "|Файлы банков, CSV и книги (*.txt *.csv *.xlsx *.ods)|Книги Excel и OpenDocument "
                "(*.xlsx *.ods)|Файлы банков (*.txt)|CSV (*.csv)|Все файлы (*)");
  EXPECT_EQ(Edit(6)->text(), dir_.filePath("папка/старый.txt"));
  EXPECT_EQ(Grid()->RowCount(), 2);

  choice_ = QString::fromStdString(file);
  QTest::keyClick(Grid(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(Edit(6)->text().toStdString(), file);
  EXPECT_EQ(AllCells(), kBankRows);

  // A name without a folder lies in the working folder.
  Edit(6)->setText("Banks.txt");
  choice_.reset();
  QTest::keyClick(&form_, Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(dialogs_.size(), 3u);
  EXPECT_TRUE(dialogs_[2].startsWith("Открыть|" + QDir::currentPath() + "|"));
  EXPECT_TRUE(messages_.Messages().empty());
}

// A dropped file loads once the register exists, on the window or on an
// edit box; before, the drop is refused and nothing happens.
TEST_F(OpenFileTest, DroppedFileLoadsOnceTheRegisterExists) {
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(BankFile("Банки.txt")));
  EXPECT_FALSE(Drop(&form_, {url}));
  EXPECT_FALSE(Drop(Edit(5), {url}));
  EXPECT_EQ(Edit(6)->text(), "Banks.txt");
  EXPECT_EQ(form_.Register(), nullptr);

  Create("1");
  EXPECT_FALSE(Drop(&form_, {QUrl("https://example.org/Banks.txt")}));
  EXPECT_TRUE(Drop(&form_, {QUrl("https://example.org/x.txt"), url}));
  EXPECT_EQ(Edit(6)->text().toStdString(), url.toLocalFile().toStdString());
  EXPECT_EQ(AllCells(), kBankRows);

  const QUrl csv = QUrl::fromLocalFile(QString::fromStdString(File("Banks.csv", kBanksCsv)));
  Load(File("один.csv", "Название,Адрес,Статус,Проценты,Капитал\nОдин,А,Б,1,2\n"));
  ASSERT_EQ(Grid()->RowCount(), 2);
  EXPECT_TRUE(Drop(Edit(1), {csv}));
  EXPECT_EQ(Edit(1)->text(), "");
  EXPECT_EQ(AllCells(), kBankRows);
  EXPECT_TRUE(messages_.Messages().empty());
}

// The file box completes names of the working folder as they are typed;
// taking a completion puts the name in the box and presses nothing.
TEST_F(OpenFileTest, FileBoxCompletesNames) {
  BankFile("Банки осень.txt");
  BankFile("Банки весна.csv");
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir_.path()));
  {
    TForm1 form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClicks(form.findChild<QLineEdit*>("Edit5"), "1");
    QTest::mouseClick(form.findChild<QPushButton*>("Button2"), Qt::LeftButton);
    messages_.Reset();
    auto* box = form.findChild<QLineEdit*>("Edit6");
    ASSERT_NE(box->completer(), nullptr);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // Typed as a user types, the folder being read meanwhile.
    for (const QChar c : QString("Банки о")) {
      TypeKeys(box, QString(c));
      QTest::qWait(20);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->completer()->completionCount() == 1; }, 5000));
    EXPECT_EQ(box->completer()->currentCompletion(), "Банки осень.txt");
    QAbstractItemView* popup = box->completer()->popup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 5000));
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(box->text(), "Банки осень.txt");
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(form.Register()->Count(), 0) << "Enter loads nothing by itself";
    EXPECT_TRUE(messages_.Messages().empty());
  }
  QDir::setCurrent(previous);
}

// `Ledgerow FILE`: the register created without its notice, the file loaded;
// an error's box stands over the created window, which stays so.
TEST_F(OpenFileTest, StartWithAFile) {
  form_.StartWithFile(QString::fromStdString(BankFile("Банки.txt")));
  EXPECT_TRUE(messages_.Messages().empty());
  EXPECT_FALSE(GroupBox(2)->isEnabled());
  EXPECT_TRUE(GroupBox(1)->isEnabled());
  EXPECT_EQ(AllCells(), kBankRows);
}

TEST_F(OpenFileTest, StartWithAFileThatFailsKeepsTheCreatedWindow) {
  struct Case {
    std::string file;
    std::string message;
  };
  const std::string bad = File("bad.csv", "Название;Адрес\nx;y\n");
  BanksStorage scratch(0);
  for (const Case& c : {Case{Path("нет.txt"), "Указанного файла нет"},
                        Case{bad, CsvProblemsMessage(bad, LoadFromCsvFile(scratch, bad))}}) {
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    std::vector<std::string> shown;
    const MessageBoxHandler previous =
        SetMessageBoxHandler([&](const std::string& text, MessageKind kind) {
          EXPECT_EQ(kind, MessageKind::Warning);
          EXPECT_NE(form.Register(), nullptr) << "the box comes after the register";
          EXPECT_TRUE(form.findChild<QGroupBox*>("GroupBox3")->isEnabled());
          shown.push_back(text);
        });
    form.StartWithFile(QString::fromStdString(c.file));
    SetMessageBoxHandler(previous);
    EXPECT_EQ(shown, std::vector<std::string>{c.message});
    ASSERT_NE(form.Register(), nullptr);
    EXPECT_EQ(form.Register()->Count(), 0);
    EXPECT_FALSE(form.findChild<QGroupBox*>("GroupBox2")->isEnabled());
  }
}

}  // namespace
