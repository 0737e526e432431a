// Closing the register window after banks were typed in and not saved: the
// question, its three answers, and when it is not asked.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BankFileWriter.h"
#include "QuestionBox.h"
#include "RegisterWindow.h"
#include "SaveFileDialog.h"

namespace {

// The wording for exactly one typed bank; tests comparing with it must add one bank and no more.
const char kQuestion[] =
    "Сохранить изменения банков? Без сохранения будут потеряны: 1 добавленный банк.";

struct Case {
  const char* name;
  Answer answer;
  std::optional<QString> saveTo;  // the save dialog's choice; none: cancelled
  bool closes;
  std::vector<MessageRecorder::Message> messages;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class CloseQuestion : public RegisterWindow {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    previousQuestion_ = SetYesNoCancelHandler([this](const std::string& text) {
      questions_.push_back(text);
      return answer_;
    });
    // Stands in for the save dialog: without saveTo_ it acts as cancelled, otherwise it returns a
    // path inside the temporary folder. The counter shows whether the dialog was opened at all.
    previousDialog_ = SetSaveFileDialogHandler(
        [this](QWidget*, const QString&, const QString&, const QStringList&) {
          ++saveDialogs_;
          return saveTo_ ? std::optional<SaveFileChoice>(SaveFileChoice{dir_.filePath(*saveTo_), 0})
                         : std::nullopt;
        });
    RegisterWindow::SetUp();
    Create("2");
  }
  // Both handlers capture this fixture and must be replaced before it goes away.
  void TearDown() override {
    SetYesNoCancelHandler(std::move(previousQuestion_));
    SetSaveFileDialogHandler(std::move(previousDialog_));
  }

  // Writes a file of two banks and returns its path, encoded for the file system, ready for
  // Load().
  std::string BankFile() {
    const std::string file = QFile::encodeName(dir_.filePath("Loaded.txt")).toStdString();
    WriteBankFile(file, {{"вега", "центр", "зао", 7, 0}, {"альфа", "мира", "ооо", 3, 5}});
    return file;
  }
  // Closes the window; true when it went.
  bool CloseWindow() { return form_.close(); }

  QTemporaryDir dir_;
  // By default the question is cancelled and so is the save dialog; a test that sets neither keeps
  // its window open if the question comes up.
  Answer answer_ = Answer::Cancel;
  std::optional<QString> saveTo_;
  int saveDialogs_ = 0;
  std::vector<std::string> questions_;
  ThreeAnswerHandler previousQuestion_;
  SaveFileDialogHandler previousDialog_;
};

class CloseAnswers : public CloseQuestion, public ::testing::WithParamInterface<Case> {};

TEST_P(CloseAnswers, AfterATypedBank) {
  const Case& c = GetParam();
  AddBank("вега", "центр", "зао", "7", "1500");
  answer_ = c.answer;
  saveTo_ = c.saveTo;
  EXPECT_EQ(CloseWindow(), c.closes);
  EXPECT_EQ(form_.isVisible(), !c.closes);
  EXPECT_EQ(questions_, std::vector<std::string>{kQuestion});
  // Only Yes leads to the save dialog, and it appears once even when the save then fails.
  EXPECT_EQ(saveDialogs_, c.answer == Answer::Yes ? 1 : 0);
  EXPECT_EQ(messages_.Messages(), c.messages);
  // Both parts are needed: a failed save has a path but doesn't close, and No closes without
  // having a path.
  const bool written = c.closes && c.saveTo;
  EXPECT_EQ(QFile::exists(dir_.filePath("Banks.txt")), written);
  if (written) {
    std::ifstream in(QFile::encodeName(dir_.filePath("Banks.txt")).toStdString(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The bank was typed in lower case; the file holds the names as the register keeps them, with
    // a capital first letter.
    EXPECT_EQ(bytes.str(), BankFileBytes({{"Вега", "Центр", "Зао", 7, 1500}}));
  }
}

// The failing path points into the folder "нет", which doesn't exist in the fresh temporary
// folder, so the file can't be created. The error is shown and the window stays, keeping the bank.
INSTANTIATE_TEST_SUITE_P(
    YesNoCancel, CloseAnswers,
    ::testing::Values(Case{"YesSaves", Answer::Yes, QString("Banks.txt"), true, {}},
                      Case{"YesButSaveCancelled", Answer::Yes, std::nullopt, false, {}},
                      Case{"YesButSaveFailed",
                           Answer::Yes,
                           QString("нет/Banks.txt"),
                           false,
                           {{"File not found.", MessageKind::Error}}},
                      Case{"No", Answer::No, std::nullopt, true, {}},
                      Case{"Cancel", Answer::Cancel, std::nullopt, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The button, the window manager's close (Alt+F4, the title bar) and a close
// from the program all ask; "Отмена" keeps the window each time.
TEST_F(CloseQuestion, EveryWayOfClosingAsks) {
  AddBank("вега", "центр", "зао", "7", "1500");
  answer_ = Answer::Cancel;
  Click(4);
  // Closes the native window behind the widget, a different route from QWidget::close() on the
  // next line.
  form_.windowHandle()->close();
  CloseWindow();
  // Three ways, three questions: none goes through unasked and none asks twice.
  EXPECT_EQ(questions_.size(), 3u);
  EXPECT_TRUE(form_.isVisible());
  EXPECT_TRUE(messages_.Messages().empty());
}

// Banks a file still holds ask nothing: loaded, sorted, removed; typed banks
// that were saved or replaced by a load ask nothing either.
enum class Session { LoadSortRemove, TypedThenSaved, TypedThenLoadedOver };

// The suite below also builds its test names from this text, so it may hold only letters, digits
// and underscores.
void PrintTo(Session session, std::ostream* out) {
  *out << (session == Session::LoadSortRemove   ? "LoadSortRemove"
           : session == Session::TypedThenSaved ? "TypedThenSaved"
                                                : "TypedThenLoadedOver");
}

class NoQuestion : public CloseQuestion, public ::testing::WithParamInterface<Session> {};

TEST_P(NoQuestion, WithoutUnsavedTypedBanks) {
  switch (GetParam()) {
    case Session::LoadSortRemove:
      Load(BankFile());
      for (int button : {5, 7, 8, 6}) Click(button);
      break;
    case Session::TypedThenSaved:
      AddBank("вега", "центр", "зао", "7", "1500");
      saveTo_ = QString("Saved.csv");
      QTest::keyClick(&form_, Qt::Key_S, Qt::ControlModifier);
      // Stops here if the save did not happen; the close below would then fail for another reason.
      ASSERT_TRUE(QFile::exists(dir_.filePath("Saved.csv")));
      // A sort after the save must not make the banks count as unsaved again.
      Click(5);
      break;
    case Session::TypedThenLoadedOver:
      AddBank("вега", "центр", "зао", "7", "1500");
      Load(BankFile());
      break;
  }
  // Loading and saving may report something of their own; only messages from the close matter
  // below.
  messages_.Reset();
  EXPECT_TRUE(CloseWindow());
  // The list is not cleared during the session, so this also shows that loading over a typed bank
  // asked nothing.
  EXPECT_TRUE(questions_.empty());
  EXPECT_TRUE(messages_.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Sessions, NoQuestion,
                         ::testing::Values(Session::LoadSortRemove, Session::TypedThenSaved,
                                           Session::TypedThenLoadedOver),
                         [](const auto& info) { return testing::PrintToString(info.param); });

// After a typed bank the failed load leaves in the register, the question
// still comes; "Нет" ends the event loop with exit code 0.
TEST_F(CloseQuestion, NoEndsTheProgramWithZero) {
  AddBank("вега", "центр", "зао", "7", "1500");
  Load(QFile::encodeName(dir_.filePath("нет.txt")).toStdString());
  messages_.Reset();
  answer_ = Answer::No;
  // Queued before exec() so that the click happens inside the running event loop; closing the last
  // window is what ends that loop.
  QTimer::singleShot(0, &form_, [&] { Click(4); });
  QTimer guard;
  guard.setSingleShot(true);
  // If the window fails to close, the loop ends after 5 seconds with 99, so the test fails instead
  // of hanging.
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  guard.start(5000);
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(form_.isVisible());
  EXPECT_EQ(questions_, std::vector<std::string>{kQuestion});
}

}  // namespace
