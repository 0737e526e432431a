// Long commands of the register window: a slow one shows a window-modal
// progress dialog naming its work while the window keeps painting, a fast
// one shows none, and "Отмена" leaves the register and the grid as they were.
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BankFileWriter.h"
#include "CatchFile.h"
#include "FileBytes.h"
#include "ProgressDialog.h"
#include "RecordFile.h"
#include "RegisterWindow.h"
#include "SaveFileDialog.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::vector<BankRecord> ManyBanks(int n) {
  std::vector<BankRecord> records;
  for (int i = 0; i < n; ++i) records.push_back({"банк", "центр", "частный", i % 30, i});
  return records;
}

// Records from memory, read slowly: about a millisecond for every 32.
class SlowRecords final : public RecordSource {
 public:
  explicit SlowRecords(const std::vector<BankRecord>& records) : bytes_(BankFileBytes(records)) {}
  bool Eof() override { return at_ + kBankRecordBytes > bytes_.size(); }
  void Read(char* record) override {
    if (++reads_ % 32 == 0) std::this_thread::sleep_for(1ms);
    std::memcpy(record, bytes_.data() + at_, kBankRecordBytes);
    at_ += kBankRecordBytes;
  }
  void Close() override {}
  std::int64_t RecordsAhead() override {
    return static_cast<std::int64_t>((bytes_.size() - at_) / kBankRecordBytes);
  }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
  int reads_ = 0;
};

// Watches for progress dialogs: what they said and showed, whether the window
// painted while one was up, and, when asked, presses "Отмена" at once.
class DialogWatch : public QObject {
 public:
  struct Seen {
    QString Label;
    Qt::WindowModality Modality;
    QWidget* Window;
    std::vector<QString> Buttons;
  };

  // `only`: "Отмена" pressed in the dialogs of that label alone.
  DialogWatch(QWidget* window, bool cancel, QString only = QString())
      : window_(window), cancel_(cancel), only_(std::move(only)) {
    qApp->installEventFilter(this);
  }
  ~DialogWatch() override { qApp->removeEventFilter(this); }

  const std::vector<Seen>& Dialogs() const { return seen_; }
  int PaintsWhileShown() const { return paints_; }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* dialog = qobject_cast<QProgressDialog*>(object);
    if (dialog && event->type() == QEvent::Show) {
      Seen seen{dialog->labelText(), dialog->windowModality(), dialog->parentWidget(), {}};
      for (QPushButton* button : dialog->findChildren<QPushButton*>())
        seen.Buttons.push_back(button->text());
      seen_.push_back(seen);
      shown_ = dialog;
      // The window behind is asked to repaint while the dialog is up.
      QMetaObject::invokeMethod(
          window_, [w = window_] { w->update(); }, Qt::QueuedConnection);
      if (cancel_ && (only_.isEmpty() || dialog->labelText() == only_)) {
        QMetaObject::invokeMethod(
            dialog,
            [dialog] {
              for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == "Отмена") QTest::mouseClick(button, Qt::LeftButton);
            },
            Qt::QueuedConnection);
      }
    }
    if (event->type() == QEvent::Paint && shown_ && shown_->isVisible() && object->isWidgetType() &&
        static_cast<QWidget*>(object)->window() == window_)
      ++paints_;
    return false;
  }

 private:
  QWidget* window_;
  bool cancel_;
  QString only_;
  QPointer<QProgressDialog> shown_;
  std::vector<Seen> seen_;
  int paints_ = 0;
};

class LongCommands : public RegisterWindow {
 protected:
  void SetUp() override {
    RegisterWindow::SetUp();
    dir_ = fs::temp_directory_path() / ("ledger_long_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    Create("1");
    AddBank("вега", "центр", "частный", "5", "100");
    AddBank("альфа", "пр. Мира", "государственный", "9", "0");
    AddBank("звезда", "наб. Невы", "акционерный", "7", "300");
    gridBefore_ = AllCells();
    registerBefore_ = RegisterTexts();
    ASSERT_EQ(gridBefore_.size(), 4u);
    ASSERT_TRUE(messages_.Messages().empty());
  }
  void TearDown() override {
    ProgressDialog::SetDelay(500ms);
    fs::remove_all(dir_);
  }
  void SlowLoad(int records) {
    form_.SetLoader([records](BanksStorage& storage, const fs::path&, Progress* progress) {
      SlowRecords source(ManyBanks(records));
      LoadFromRecords(storage, source, progress);
      return true;
    });
  }
  void ExpectUnchanged() {
    EXPECT_EQ(AllCells(), gridBefore_);
    EXPECT_EQ(RegisterTexts(), registerBefore_);
    EXPECT_TRUE(messages_.Messages().empty());
    EXPECT_TRUE(form_.findChildren<QProgressDialog*>().empty());
  }

  fs::path dir_;
  std::vector<Row> gridBefore_;
  std::vector<std::string> registerBefore_;
};

TEST_F(LongCommands, SlowLoadShowsAModalDialogNamingItsWorkWhileTheWindowPaints) {
  SlowLoad(60000);  // about two seconds
  DialogWatch watch(&form_, false);
  Click(3);
  ASSERT_EQ(watch.Dialogs().size(), 1u);
  const DialogWatch::Seen& seen = watch.Dialogs()[0];
  EXPECT_EQ(seen.Label, "Загрузка банков…");
  EXPECT_EQ(seen.Modality, Qt::WindowModal);
  EXPECT_EQ(seen.Window, &form_);
  EXPECT_EQ(seen.Buttons, std::vector<QString>{"Отмена"});
  EXPECT_GT(watch.PaintsWhileShown(), 0);
  // The load then ends as without a dialog, which is gone.
  EXPECT_EQ(Grid()->RowCount(), 60001);
  EXPECT_EQ(Cells(60000), (Row{"60000", "Банк", "Центр", "Частный", "29", "59999"}));
  EXPECT_TRUE(messages_.Messages().empty());
  EXPECT_TRUE(form_.findChildren<QProgressDialog*>().empty());
}

TEST_F(LongCommands, FastCommandsShowNoDialogAndWorkAsBefore) {
  const fs::path file = dir_ / "Banks.txt";
  WriteBankFile(file, ManyBanks(5));
  DialogWatch watch(&form_, false);
  Load(file.string());
  EXPECT_EQ(Grid()->RowCount(), 6);
  Click(5);
  EXPECT_EQ(Cells(1), (Row{"1", "Банк", "Центр", "Частный", "4", "4"}));
  Click(7);  // removes the bank with capital 0
  EXPECT_EQ(Grid()->RowCount(), 5);
  Click(6);
  EXPECT_EQ(AllCells().size(), 2u);
  Click(8);
  EXPECT_EQ(Grid()->RowCount(), 5);
  Click(7);
  EXPECT_EQ(messages_.Messages(), (Messages{{"Никаких банкротов, сэр", MessageKind::Information}}));
  EXPECT_TRUE(watch.Dialogs().empty());
}

TEST_F(LongCommands, CancelledLoadChangesNothing) {
  SlowLoad(60000);
  DialogWatch watch(&form_, true);
  Click(3);
  ASSERT_EQ(watch.Dialogs().size(), 1u);
  ExpectUnchanged();
}

// Sorts and removals of a few banks are fast, so the dialog is asked for at
// once; "Отмена" is pressed as soon as it shows.
TEST_F(LongCommands, CancelledSortsAndRemovalChangeNothing) {
  struct Case {
    int button;
    QString label;
  };
  const Case cases[] = {
      {5, "Сортировка банков…"}, {6, "Поиск наибольшего процента…"}, {7, "Удаление банкротов…"}};
  ProgressDialog::SetDelay(0ms);
  for (const Case& c : cases) {
    DialogWatch watch(&form_, true);
    Click(c.button);
    ASSERT_EQ(watch.Dialogs().size(), 1u) << c.button;
    EXPECT_EQ(watch.Dialogs()[0].Label, c.label);
    ExpectUnchanged();
  }
  // Not cancelled, the same commands go through, the dialog or not.
  ProgressDialog::SetDelay(0ms);
  Click(5);
  EXPECT_EQ(Cells(1)[1], "Звезда");
  Click(7);
  EXPECT_EQ(Grid()->RowCount(), 3);
  EXPECT_TRUE(messages_.Messages().empty());
}

// A click on a title sorts as the buttons do, "Отмена" included.
TEST_F(LongCommands, CancelledColumnSortChangesNothing) {
  ProgressDialog::SetDelay(0ms);
  auto* grid = Grid();
  const QPoint title = grid->CellRect(1, 0).center();
  {
    DialogWatch watch(&form_, true);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, title);
    ASSERT_EQ(watch.Dialogs().size(), 1u);
    EXPECT_EQ(watch.Dialogs()[0].Label, "Сортировка банков…");
    ExpectUnchanged();
    EXPECT_EQ(grid->SortIndicatorCol(), -1);
  }
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, title);
  EXPECT_EQ(Cells(1)[1], "Альфа");
  EXPECT_EQ(grid->SortIndicatorCol(), 1);
}

// A notice of the work stands alone, as it does without a dialog: the
// dialog is gone when "Никаких банкротов, сэр" shows, and the grid is redrawn
// after it.
TEST_F(LongCommands, NoticeDuringLongWorkShowsWithoutTheDialog) {
  ProgressDialog::SetDelay(0ms);
  Click(7);  // removes "Альфа", whose capital is 0
  ASSERT_EQ(Grid()->RowCount(), 3);
  struct Notice {
    std::string Text;
    bool DialogVisible;
    int GridRows;
  };
  std::vector<Notice> notices;
  const MessageBoxHandler previous =
      SetMessageBoxHandler([&](const std::string& text, MessageKind) {
        bool visible = false;
        for (QProgressDialog* dialog : form_.findChildren<QProgressDialog*>())
          visible |= dialog->isVisible();
        notices.push_back({text, visible, Grid()->RowCount()});
      });
  DialogWatch watch(&form_, false);
  Click(7);
  SetMessageBoxHandler(previous);
  ASSERT_EQ(watch.Dialogs().size(), 1u);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].Text, "Никаких банкротов, сэр");
  EXPECT_FALSE(notices[0].DialogVisible);
  EXPECT_EQ(notices[0].GridRows, 3);
  EXPECT_EQ(Cells(1), (Row{"1", "Вега", "Центр", "Частный", "5", "100"}));
  EXPECT_EQ(Cells(2), (Row{"2", "Звезда", "Наб. Невы", "Акционерный", "7", "300"}));
}

// "Сохранить как…" names its work in the dialog. "Отмена" leaves the old
// file as it was and nothing beside it; without it, the one pass that checks
// the texts as it writes them shows the dialog, and the file is written.
TEST_F(LongCommands, CancelledSaveKeepsTheOldFile) {
  const std::vector<BankRecord> banks = ManyBanks(60000);
  WriteBankFile(dir_ / "Many.txt", banks);
  Load((dir_ / "Many.txt").string());
  ASSERT_EQ(form_.Register()->Count(), 60000);
  const fs::path file = dir_ / "Banks.txt";
  WriteBytes(file, "old");
  int type = 1;  // CSV
  const SaveFileDialogHandler previous =
      SetSaveFileDialogHandler([&](QWidget*, const QString&, const QString&, const QStringList&) {
        return std::optional<SaveFileChoice>(
            SaveFileChoice{QString::fromStdString(file.string()), type});
      });
  QAction* save = nullptr;
  for (QAction* action : Grid()->actions())
    if (action->text() == "Сохранить как…") save = action;
  ASSERT_NE(save, nullptr);
  ProgressDialog::SetDelay(0ms);
  for (const int cancelType : {1, 0}) {
    SCOPED_TRACE(cancelType);
    type = cancelType;
    DialogWatch watch(&form_, true);
    save->trigger();
    ASSERT_EQ(watch.Dialogs().size(), 1u);
    EXPECT_EQ(watch.Dialogs()[0].Label, "Сохранение банков…");
    EXPECT_EQ(watch.Dialogs()[0].Buttons, std::vector<QString>{"Отмена"});
    EXPECT_EQ(ReadFileBytes(file), "old");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Banks.txt", "Many.txt"}));
  }
  type = 0;
  DialogWatch watch(&form_, false);
  save->trigger();
  SetSaveFileDialogHandler(previous);
  EXPECT_EQ(watch.Dialogs().size(), 1u);
  std::vector<BankRecord> saved;
  for (const BankRecord& bank : banks)
    saved.push_back({"Банк", "Центр", "Частный", bank.Percent, bank.Capital});
  EXPECT_TRUE(ReadFileBytes(file) == BankFileBytes(saved));
  EXPECT_TRUE(messages_.Messages().empty());
}

// The filter names its work; "Отмена" leaves the view as it was. Applied
// again after a column sort, "Отмена" ends it: every bank in the new order.
TEST_F(LongCommands, CancelledFilterLeavesTheViewAndEndsItAfterASort) {
  ProgressDialog::SetDelay(0ms);
  QTest::keyClick(&form_, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
  auto* dialog = form_.findChild<QDialog*>("FilterDialog");
  ASSERT_NE(dialog, nullptr);
  dialog->findChild<QLineEdit*>("Capital")->setText(">0");
  {
    DialogWatch watch(&form_, true);
    QTest::mouseClick(dialog->findChild<QPushButton*>("Apply"), Qt::LeftButton);
    ASSERT_EQ(watch.Dialogs().size(), 1u);
    EXPECT_EQ(watch.Dialogs()[0].Label, "Отбор банков…");
    EXPECT_EQ(watch.Dialogs()[0].Buttons, std::vector<QString>{"Отмена"});
    ExpectUnchanged();
  }
  {
    DialogWatch watch(&form_, false);
    QTest::mouseClick(dialog->findChild<QPushButton*>("Apply"), Qt::LeftButton);
    EXPECT_EQ(watch.Dialogs().size(), 1u);
  }
  ASSERT_EQ(Grid()->RowCount(), 3);
  EXPECT_EQ(Cells(2)[1], "Звезда");
  dialog->close();
  Grid()->SetCurrentCell(5, 1);
  for (QAction* action : Grid()->actions())
    if (action->text() == "Сортировать по убыванию") {
      // The sort's dialog goes through; the filter's, after it, is cancelled.
      DialogWatch watch(&form_, true, "Отбор банков…");
      action->trigger();
      ASSERT_EQ(watch.Dialogs().size(), 2u);
      EXPECT_EQ(watch.Dialogs()[1].Label, "Отбор банков…");
    }
  EXPECT_EQ(Grid()->RowCount(), 4);
  EXPECT_EQ(Cells(1)[1], "Звезда");
  EXPECT_EQ(Cells(0)[5], "Капитал");
}

}  // namespace
