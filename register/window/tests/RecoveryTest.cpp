// After a crash: the journal left behind is offered back at the next start
// ("Восстановление"), rebuilt into the grid and unsaved, or set aside and
// never offered again; a base gone or bytes of no journal are said so.
#include <QCloseEvent>
#include <fstream>

#include "AnyRegisterFile.h"
#include "FileBytes.h"
#include "QuestionBox.h"
#include "RecoveryStart.h"
#include "RegisterWindow.h"

namespace fs = std::filesystem;

namespace {

// Recovery after a crash, played out with several windows in one process. The fixture empties the
// state folder and replaces the choice question with a handler that records it in asked_ and
// returns answer_. A test changes banks in form_, copies its live journal with CrashCopy, then
// calls OfferRecovery on a second TForm1. The outcome is read from that window's cells, the
// questions and messages recorded, and the journals left in the state folder or its "aside"
// subfolder.
class Recovery : public RegisterWindow {
 protected:
  void SetUp() override {
    // Comes before the base SetUp, so that journals of an earlier test are neither counted nor
    // offered here.
    fs::remove_all(RegisterStateFolder());
    // answer_ is read when the question is asked, so a test may set it at any time before
    // OfferRecovery.
    previous_ = SetChoiceHandler([this](const Choice& choice) {
      asked_.push_back(choice);
      return answer_;
    });
    RegisterWindow::SetUp();
  }
  void TearDown() override { SetChoiceHandler(std::move(previous_)); }

  // Looks at the folder itself, not below it, so journals in "aside" are not counted with those of
  // the state folder. A folder that does not exist gives an empty list. The order is whatever the
  // file system gives.
  std::vector<fs::path> Journals(const fs::path& folder) const {
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
      if (entry.path().extension() == ".ledgerow-journal") found.push_back(entry.path());
    return found;
  }
  // What a crash of form_ now would leave: its journal, no longer locked.
  void CrashCopy() {
    // Works once per test: the copy is itself a journal, so a second call would find two and fail.
    const std::vector<fs::path> journals = Journals(RegisterStateFolder());
    ASSERT_EQ(journals.size(), 1u);
    WriteFileReplacing(RegisterStateFolder() / "journal-left.ledgerow-journal",
                       ReadFileBytes(journals[0]));
  }
  // Row 0, the headings, is included, which makes the result comparable with AllCells().
  std::vector<Row> CellsOf(TForm1& form) {
    auto* grid = form.findChild<StringGrid*>("StringGrid1");
    std::vector<Row> rows;
    for (int row = 0; row < grid->RowCount(); ++row) {
      Row cells;
      for (int col = 0; col < grid->ColCount(); ++col) cells.push_back(grid->Cells(col, row));
      rows.push_back(cells);
    }
    return rows;
  }
  // The close question a window asks, answered "Нет".
  std::vector<std::string> CloseAnswered(TForm1& form) {
    // The size of the result tells how many times the window asked; empty means it closed without
    // a question.
    std::vector<std::string> asked;
    ThreeAnswerHandler before = SetYesNoCancelHandler([&](const std::string& text) {
      asked.push_back(text);
      return Answer::No;
    });
    form.close();
    SetYesNoCancelHandler(std::move(before));
    return asked;
  }

  // Index of the button pressed: 0 is "Восстановить", 1 is "Не восстанавливать".
  int answer_ = 0;
  std::vector<Choice> asked_;
  ChoiceHandler previous_;
};

TEST_F(Recovery, RestoreRebuildsTheRegisterUnsavedAndItsJournalGoesOn) {
  Create("2");
  AddBank("Альфа", "Центр", "Частный", "5", "100");
  AddBank("Бета", "Север", "Городской", "9", "0");
  AddBank("Гамма", "Юг", "Частный", "7", "50");
  Click(5);  // "Отсортировать по капиталу"
  Click(7);  // "Удалить банкротов"
  ASSERT_TRUE(messages_.Messages().empty());
  // Noted while form_'s journal is the only one, to tell it from next's journal later.
  const fs::path own = Journals(RegisterStateFolder()).at(0);
  CrashCopy();
  const std::vector<Row> shown = AllCells();

  TForm1 next;
  next.show();
  OfferRecovery(next);
  // form_ is still open and its own journal lies in the same folder, yet only the copy is offered.
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].Title, "Восстановление");
  // Three additions, the sort and the removal make 5 changes. The time that follows varies, so
  // only the text on both sides of it is compared.
  EXPECT_TRUE(asked_[0].Text.starts_with(
      "Ledgerow был закрыт, не сохранив изменения банков (5 изменений, последнее в "))
      << asked_[0].Text;
  EXPECT_TRUE(asked_[0].Text.ends_with("). Восстановить их?"));
  EXPECT_EQ(asked_[0].Buttons, (std::vector<std::string>{"Восстановить", "Не восстанавливать"}));
  EXPECT_EQ(CellsOf(next), shown);
  EXPECT_FALSE(next.findChild<QGroupBox*>("GroupBox2")->isEnabled());
  EXPECT_TRUE(messages_.Messages().empty());
  EXPECT_FALSE(fs::exists(RegisterStateFolder() / "journal-left.ledgerow-journal"));

  // Its own journal starts from what it recovered: a crash now comes back
  // the same, the change made since included.
  asked_.clear();
  next.findChild<QLineEdit*>("Edit1")->setText("Дельта");
  next.findChild<QLineEdit*>("Edit2")->setText("Запад");
  next.findChild<QLineEdit*>("Edit3")->setText("Частный");
  next.findChild<QPushButton*>("Button1")->click();
  std::vector<fs::path> journals = Journals(RegisterStateFolder());
  ASSERT_EQ(journals.size(), 2u);  // form_'s and next's
  // With form_'s journal taken out, front() is next's, whatever order the folder was listed in.
  std::erase(journals, own);
  WriteFileReplacing(RegisterStateFolder() / "journal-left.ledgerow-journal",
                     ReadFileBytes(journals.front()));
  TForm1 third;
  OfferRecovery(third);
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(CellsOf(third), CellsOf(next));
  // The question at close shows that the recovered banks count as unsaved.
  EXPECT_EQ(CloseAnswered(third).size(), 1u);

  const std::vector<std::string> question = CloseAnswered(next);
  ASSERT_EQ(question.size(), 1u);
  EXPECT_EQ(question[0],
            "Сохранить изменения банков? Без сохранения будут потеряны изменения после "
            "последнего сохранения.");
}

TEST_F(Recovery, NotRestoringSetsItAsideNeverToBeOfferedAgain) {
  Create("1");
  AddBank("Альфа", "Центр", "Частный", "5", "100");
  CrashCopy();
  answer_ = 1;
  TForm1 next;
  OfferRecovery(next);
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(next.Register(), nullptr);
  const std::vector<fs::path> aside = Journals(RegisterStateFolder() / "aside");
  ASSERT_EQ(aside.size(), 1u);
  // The 16 bytes are the journal's opening signature: the file set aside still has its contents.
  EXPECT_EQ(ReadFileBytes(aside[0]).substr(0, 16), "LEDGEROW-JOURNAL");
  asked_.clear();
  OfferRecovery(next);
  EXPECT_TRUE(asked_.empty());
}

// A base gone and bytes of no journal: a Warning each, nothing rebuilt, the
// journal set aside.
TEST_F(Recovery, WhatCannotBeRestoredIsSaidAndKeptAside) {
  // Beside the state folder, not in it, so the base file is apart from the journals.
  const fs::path file = RegisterStateFolder().parent_path() / "banks.csv";
  {
    BanksStorage banks(0);
    banks.Add("Первый", "Адрес", "Статус", 1, 2);
    SaveAnyRegister(banks, file, RegisterFormat::Csv);
  }
  Create("1");
  // Loading first makes the file the base that the journaled addition refers to.
  Load(file.string());
  AddBank("Альфа", "Центр", "Частный", "5", "100");
  CrashCopy();
  fs::remove(file);
  fs::remove_all(RegisterStateFolder() / "files");  // the copy kept of it

  TForm1 next;
  OfferRecovery(next);
  EXPECT_EQ(asked_.size(), 1u);
  ASSERT_EQ(messages_.Messages().size(), 1u);
  EXPECT_TRUE(messages_.Messages()[0].first.starts_with(
      "Изменения банков нельзя восстановить: файла «" + file.string() +
      "», к которому они относятся, больше нет.\nЖурнал изменений отложен: " +
      (RegisterStateFolder() / "aside").string()))
      << messages_.Messages()[0].first;
  EXPECT_EQ(messages_.Messages()[0].second, MessageKind::Warning);
  EXPECT_EQ(next.Register(), nullptr);
  EXPECT_EQ(Journals(RegisterStateFolder() / "aside").size(), 1u);

  messages_.Reset();
  WriteFileReplacing(RegisterStateFolder() / "journal-bad.ledgerow-journal", "не журнал");
  OfferRecovery(next);
  // Still the one question from the first offer, as asked_ was not cleared: bytes of no journal
  // bring a warning without a question.
  EXPECT_EQ(asked_.size(), 1u);
  ASSERT_EQ(messages_.Messages().size(), 1u);
  EXPECT_NE(messages_.Messages()[0].first.find("— не журнал изменений Ledgerow."),
            std::string::npos)
      << messages_.Messages()[0].first;
  // The journal whose base is gone and the unreadable one.
  EXPECT_EQ(Journals(RegisterStateFolder() / "aside").size(), 2u);
}

// A normal close ends the journal, whatever the close question's answer.
TEST_F(Recovery, ANormalCloseLeavesNothingToRecover) {
  Create("1");
  AddBank("Альфа", "Центр", "Частный", "5", "100");
  // Shows that a journal exists while the window is open, so its absence below is due to the
  // close.
  EXPECT_EQ(Journals(RegisterStateFolder()).size(), 1u);
  EXPECT_EQ(CloseAnswered(form_).size(), 1u);
  EXPECT_TRUE(Journals(RegisterStateFolder()).empty());
  TForm1 next;
  OfferRecovery(next);
  EXPECT_TRUE(asked_.empty());
}

}  // namespace
