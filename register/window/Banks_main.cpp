#include "Banks_main.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <filesystem>
#include <string>

#include "Announcer.h"
#include "AnyRegisterFile.h"
#include "BankFields.h"
#include "BankGrid.h"
#include "BankInput.h"
#include "ButtonKeys.h"
#include "CloseQuestionText.h"
#include "CommandTable.h"
#include "CopyLimitText.h"
#include "ErrorBox.h"
#include "FileNameCompleter.h"
#include "FormLook.h"
#include "Journal.h"
#include "MessageBox.h"
#include "Numbers.h"
#include "OpenCommand.h"
#include "ProgressDialog.h"
#include "QuestionBox.h"
#include "RecentFilesMenu.h"
#include "RecoveryStart.h"
#include "RegisterCommands.h"
#include "RegisterContext.h"
#include "RegisterHistory.h"
#include "RegisterMenuBar.h"
#include "RegisterStatusBar.h"
#include "RegisterSteps.h"
#include "RussianCount.h"
#include "SaveCommand.h"
#include "StringGrid.h"
#include "WorkLayout.h"
#include "ui_Banks_main.h"

namespace {

std::string TextOf(const QLineEdit* edit) { return edit->text().toStdString(); }

QString Grouped(std::int64_t n) { return QString::fromStdString(GroupedCount(n)); }

// What "Наибольший процент" shows, in words.
QString HighestPercentResult(const BanksStorage& banks) {
  if (banks.Count() < 1) return "Банков нет";
  const BankView top = banks.Item(0);
  return QString("Наибольший процент: %1, %2")
      .arg(top.GetPercent())
      .arg(QString::fromStdString(top.GetName()));
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()), loader_(LoadAnyRegisterFile) {
  ui->setupUi(this);

  ApplyPixelFonts(this);
  FitLabels(this);

  // Disabled group boxes, their contents and the grid look as when enabled;
  // only the buttons below the grid are greyed.
  for (QWidget* control :
       {static_cast<QWidget*>(ui->GroupBox1), static_cast<QWidget*>(ui->GroupBox2),
        static_cast<QWidget*>(ui->GroupBox3), static_cast<QWidget*>(ui->StringGrid1)})
    KeepLookWhenDisabled(control);

  for (QGroupBox* box : {ui->GroupBox1, ui->GroupBox2, ui->GroupBox3}) FrameThroughTitle(box);

  move(246, 261);
  // The layout is fixed: a smaller window would cut controls off.
  setMinimumSize(size());
  PressButtonsWithEnter(this);

  CompleteFileNames(ui->Edit6);
  rows_ = std::make_unique<BankGrid>(ui->StringGrid1);
  history_ = new RegisterHistory(this);
  journal_ = std::make_unique<Journal>(RegisterStateFolder());
  history_->SetJournal(journal_.get(), [this] { return BanksArray.get(); });
  commands_ = new CommandTable(this);
  // Takes the controls' places as the form gives them, before the bars come.
  workLayout_ = new WorkLayout(this, ui->StringGrid1);
  statusBar_ = new RegisterStatusBar(this, ui->StringGrid1, rows_.get(),
                                     [this] { return BanksArray.get(); });
  const RegisterContext context{this,
                                ui->StringGrid1,
                                rows_.get(),
                                history_,
                                [this] { return BanksArray.get(); },
                                [this](const QString& file) { OpenFile(file); },
                                [this] { return ui->Edit6->text(); },
                                [this] { return currentFile_; },
                                [this](const SavedFile& saved) { Saved(saved); },
                                workLayout_};
  AddRegisterCommands(*commands_, context);
  commands_->PutInMenu(ui->StringGrid1);
  workLayout_->SetBars(MakeRegisterMenuBar(this, *commands_), statusBar_);
  AcceptFileDrops(
      this, [this] { return BanksArray != nullptr; },
      [this](const QString& file) { OpenFile(file); });
  ui->StringGrid1->SetCopyLimitText(CopyLimitText);
  connect(history_, &RegisterHistory::Changed, this,
          [this](const RegisterChange& change) { RegisterChanged(change); });
  // What the commands look at: the register, its history, the current cell
  // and whether the grid is enabled.
  connect(history_, &RegisterHistory::Updated, commands_, &CommandTable::Refresh);
  rows_->SetShownListener([this] {
    commands_->Refresh();
    statusBar_->Refresh();
  });
  connect(ui->StringGrid1, &StringGrid::CurrentCellChanged, commands_, &CommandTable::Refresh);
  commands_->Refresh();

  FormCreate();
  workLayout_->Restore();
  commands_->Refresh();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
  HandleErrors([&] { rows_->ShowHeader(); });
}

void TForm1::RegisterChanged(const RegisterChange& change) {
  ui->StringGrid1->SetSortIndicator(-1, Qt::AscendingOrder);
  rows_->Apply(change);
  // A load undone or redone leaves banks that no file is known to hold:
  // "Сохранить" asks rather than write over the file of that load.
  if (change.What == RegisterChange::Kind::Replaced && change.Replayed) currentFile_.clear();
  statusBar_->ClearSaved();
}

void TForm1::Show_Grid1(BanksStorage& storage, int n) {
  // Every caller passes the register, shown through the view; another
  // storage's rows are written out.
  if (&storage == BanksArray.get()) {
    rows_->View().ShowAll();
    rows_->Show();
    return;
  }
  StringGrid& grid = *ui->StringGrid1;
  BankGrid::SetDataRows(grid, n);
  std::string row;
  for (std::int32_t i = 0; i < storage.Count(); ++i) {
    row.assign(FormatInteger(i + 1));
    row += '\r';
    storage.AppendItemText(row, i);
    grid.SetRowText(i + 1, row);
  }
}

void TForm1::Show_Grid2(BanksStorage& storage, int /*n*/) {
  if (&storage == BanksArray.get()) {
    rows_->View().ShowFirst();
    rows_->Show();
    return;
  }
  StringGrid& grid = *ui->StringGrid1;
  grid.SetRowCount(2);
  if (storage.Count() >= 1) {
    grid.SetRowText(1, "1\r" + storage.ItemText(0));
  } else {
    // No live bank: an empty row rather than a placeholder or a removed bank.
    for (int col = 0; col < grid.ColCount(); ++col) grid.SetCells(col, 1, "");
  }
}

// "Добавить запись"
void TForm1::Button1Click() {
  HandleErrors([&] {
    std::string refusal;
    const std::optional<TypedBank> bank =
        CheckTypedBank(TextOf(ui->Edit1), TextOf(ui->Edit2), TextOf(ui->Edit3), TextOf(ui->Edit4),
                       TextOf(ui->Edit7), &refusal);
    if (!bank) {
      ShowMessageBox(refusal, MessageKind::Information);
      return;
    }
    history_->Do(AddBankStep(*BanksArray, bank->Name, bank->Address, bank->Status, bank->Percent,
                             bank->Capital),
                 QString());
    Show_Grid1(*BanksArray, BanksArray->Count());
    Announce(this, QString("Банк добавлен, всего %1").arg(Grouped(BanksArray->Count())));
  });
}

// "Создать"
void TForm1::Button2Click() {
  HandleErrors([&] {
    const ParsedInteger size = ParseInteger(TextOf(ui->Edit5));
    if (size.ErrorPos != 0 || size.Value < 1) {
      ShowMessageBox("Введите размер массива", MessageKind::Information);
      return;
    }
    CreateRegister(size.Value);
    ShowMessageBox("Был создан массив \"Банки города\"", MessageKind::Information);
  });
}

void TForm1::CreateRegister(std::int32_t size) {
  auto storage = std::make_shared<BanksStorage>(size);
  // The grid is sized before anything else changes, so that a size the
  // memory cannot hold leaves the window in its first state. Sizing either
  // throws before it changes anything or succeeds.
  BankGrid::SetDataRows(*ui->StringGrid1, size);
  ui->GroupBox1->setEnabled(true);
  ui->GroupBox3->setEnabled(true);
  ui->Button5->setEnabled(true);
  ui->Button6->setEnabled(true);
  ui->Button7->setEnabled(true);
  ui->Button8->setEnabled(true);
  ui->GroupBox2->setEnabled(false);
  ui->StringGrid1->setEnabled(true);
  storage->KeepTexts();
  journal_->Created(size);
  BanksArray = std::move(storage);
  rows_->SetRegister(BanksArray);
  commands_->Refresh();
  statusBar_->Refresh();
}

// "Отсортировать по капиталу"
void TForm1::Button5Click() {
  HandleErrors([&] {
    history_->Do(SortStep(*BanksArray, 1), "Сортировка банков…");
    Show_Grid1(*BanksArray, BanksArray->Count());
    Announce(this, "Банки отсортированы по капиталу");
  });
}

// "Наибольший процент"
void TForm1::Button6Click() {
  HandleErrors([&] {
    history_->Do(SortStep(*BanksArray, 0), "Поиск наибольшего процента…");
    Show_Grid2(*BanksArray, BanksArray->Count());
    Announce(this, HighestPercentResult(*BanksArray));
  });
}

// "Вывести все банки"
void TForm1::Button8Click() {
  HandleErrors([&] {
    Show_Grid1(*BanksArray, BanksArray->Count());
    Announce(this, QString("Показано банков: %1").arg(Grouped(BanksArray->Count())));
  });
}

// "Удалить банкротов"
void TForm1::Button7Click() {
  HandleErrors([&] {
    const std::int32_t before = BanksArray->Count();
    history_->Do(RemoveBankruptsStep(*BanksArray), "Удаление банкротов…");
    Show_Grid1(*BanksArray, BanksArray->Count());
    // None removed: the model has said so in a message box.
    if (BanksArray->Count() < before)
      Announce(this, QString("Удалено банкротов: %1").arg(Grouped(before - BanksArray->Count())));
  });
}

// "Загрузить". A load that throws ends here, so the grid keeps showing the
// register, which the loader left as it was.
void TForm1::Button3Click() {
  HandleErrors([&] {
    const std::filesystem::path file = QFile::encodeName(ui->Edit6->text()).toStdString();
    // Loaded beside the register, which then goes into the history whole.
    BanksStorage loaded(0);
    bool replaced = false;
    {
      ProgressDialog progress(this, "Загрузка банков…");
      replaced = loader_(loaded, file, &progress);
    }
    if (replaced) {
      loaded.KeepTexts();
      BanksStorage before = std::move(*BanksArray);
      *BanksArray = std::move(loaded);
      history_->Push(LoadStep(*BanksArray, std::move(before), file));
      SetCurrentFile(ui->Edit6->text());
    }
    Show_Grid1(*BanksArray, BanksArray->Count());
    // A load that replaced nothing has said why in a message box.
    if (replaced) Announce(this, QString("Загружено банков: %1").arg(Grouped(BanksArray->Count())));
  });
}

// "Закрыть приложение"
void TForm1::Button4Click() {
  HandleErrors([&] { close(); });
}

void TForm1::OpenFile(const QString& file) {
  ui->Edit6->setText(file);
  Button3Click();
}

void TForm1::SetCurrentFile(const QString& file) {
  currentFile_ = QFileInfo(file).absoluteFilePath();
  AddRecentFile(this, currentFile_);
}

void TForm1::Saved(const SavedFile& saved) {
  const QString& file = saved.File;
  history_->Saved(QFile::encodeName(file).toStdString(), saved.Whole);
  SetCurrentFile(file);
  const QString said = QString("Сохранено банков: %1 в «%2»")
                           .arg(Grouped(BanksArray->Count()), QFileInfo(file).fileName());
  statusBar_->ShowSaved(said);
  Announce(this, said);
}

void TForm1::StartWithFile(const QString& file) {
  // A register recovered at start takes the file as "Загрузить" would.
  if (!BanksArray)
    HandleErrors([&] {
      // The size box is empty at start: the smallest register "Создать" takes.
      // The load replaces its placeholder.
      const ParsedInteger size = ParseInteger(TextOf(ui->Edit5));
      CreateRegister(size.ErrorPos == 0 && size.Value >= 1 ? size.Value : 1);
    });
  if (BanksArray) OpenFile(file);
}

bool TForm1::StartRecovered(BanksStorage banks, const std::vector<journal::Record>& records) {
  if (!BanksArray) HandleErrors([&] { CreateRegister(1); });
  if (!BanksArray) return false;
  banks.KeepTexts();
  *BanksArray = std::move(banks);
  history_->MarkUnsaved();
  journal_->Recovered(records);
  Show_Grid1(*BanksArray, BanksArray->Count());
  commands_->Refresh();
  return !journal_->Failed();
}

void TForm1::closeEvent(QCloseEvent* event) {
  const std::optional<std::string> question =
      BanksArray ? CloseQuestionText(history_->Unsaved(), history_->Modified()) : std::nullopt;
  if (question) {
    switch (AskYesNoCancel(*question)) {
      case Answer::Yes:
        // As "Сохранить". A cancelled or failed save keeps the window, and the
        // banks, open.
        if (const std::optional<SavedFile> saved = SaveRegister(this, *BanksArray, currentFile_)) {
          Saved(*saved);
        } else {
          event->ignore();
          return;
        }
        break;
      case Answer::No:
        break;
      case Answer::Cancel:
        event->ignore();
        return;
    }
  }
  // Whichever the answer, nothing is left to recover.
  journal_->End();
  event->accept();
}
