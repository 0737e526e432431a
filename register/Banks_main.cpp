#include "Banks_main.h"

#include <QAction>
#include <QFile>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <new>
#include <string>

#include "ButtonKeys.h"
#include "FormLook.h"
#include "CatchFile.h"
#include "ErrorBox.h"
#include "MessageBox.h"
#include "Numbers.h"
#include "SaveAsCommand.h"
#include "StringGrid.h"
#include "ui_Banks_main.h"

namespace {

const char kAddFailed[] =
    "Произошла ошибка. Возможно, вы забыли заполнить одно из полей. "
    "Попробуйте еще раз.";

std::string TextOf(const QLineEdit* edit) { return edit->text().toStdString(); }

// "Создайте массив" is the one text besides the empty one that counts as
// not filled.
bool Filled(const std::string& text) {
  return !text.empty() && text != "Создайте массив";
}

// An empty box means 0; any other text must be a whole valid integer, so that
// «-15%» or «3000000000» is refused instead of stored mangled.
bool NumberAccepted(const std::string& text, const ParsedInteger& parsed) {
  return text.empty() || parsed.ErrorPos == 0;
}

// The header and n data rows. A row count the grid cannot hold is reported
// like any other lack of memory.
void SetDataRows(StringGrid& grid, std::int64_t n) {
  if (n + 1 > INT_MAX) throw std::bad_alloc();
  grid.SetRowCount(static_cast<int>(n + 1));
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()) {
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

  SaveAs = AddSaveAsAction(this, ui->StringGrid1, [this] { return BanksArray.get(); });

  FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
  HandleErrors([&] {
    const char* const titles[] = {"№",      "Название", "Адрес",
                                  "Статус", "Проценты", "Капитал"};
    for (int col = 0; col < 6; ++col) ui->StringGrid1->SetCells(col, 0, titles[col]);
  });
}

void TForm1::Show_Grid1(BanksStorage& storage, int n) {
  StringGrid& grid = *ui->StringGrid1;
  SetDataRows(grid, n);
  // One buffer for every row: a million banks must redraw at once.
  std::string row;
  row.reserve(128);
  const std::int32_t count = storage.Count();
  for (std::int32_t i = 0; i < count; ++i) {
    row.assign(FormatInteger(i + 1));
    row += '\r';
    storage.AppendItemText(row, i);
    grid.SetRowText(i + 1, row);
  }
}

void TForm1::Show_Grid2(BanksStorage& storage, int /*n*/) {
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
    const std::string capitalText = TextOf(ui->Edit7);
    const ParsedInteger capital = ParseInteger(capitalText);
    const std::string percentText = TextOf(ui->Edit4);
    const ParsedInteger percent = ParseInteger(percentText);
    const std::string name = TextOf(ui->Edit1);
    const std::string address = TextOf(ui->Edit2);
    const std::string status = TextOf(ui->Edit3);
    if (!Filled(name) || !Filled(address) || !Filled(status) ||
        !NumberAccepted(percentText, percent) ||
        !NumberAccepted(capitalText, capital)) {
      ShowMessageBox(kAddFailed, MessageKind::Information);
      return;
    }
    BanksArray->Add(name, address, status, percent.Value, capital.Value);
    Show_Grid1(*BanksArray, BanksArray->Count());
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
    auto storage = std::make_unique<BanksStorage>(size.Value);
    // The grid is sized before anything else changes, so that a size the
    // memory cannot hold leaves the window in its first state. Sizing either
    // throws before it changes anything or succeeds.
    SetDataRows(*ui->StringGrid1, size.Value);
    ui->GroupBox1->setEnabled(true);
    ui->GroupBox3->setEnabled(true);
    ui->Button5->setEnabled(true);
    ui->Button6->setEnabled(true);
    ui->Button7->setEnabled(true);
    ui->Button8->setEnabled(true);
    ui->GroupBox2->setEnabled(false);
    ui->StringGrid1->setEnabled(true);
    BanksArray = std::move(storage);
    SaveAs->setEnabled(true);
    ShowMessageBox("Был создан массив \"Банки города\"", MessageKind::Information);
  });
}

// "Отсортировать по капиталу"
void TForm1::Button5Click() {
  HandleErrors([&] {
    BanksArray->Sort(1);
    Show_Grid1(*BanksArray, BanksArray->Count());
  });
}

// "Наибольший процент"
void TForm1::Button6Click() {
  HandleErrors([&] {
    BanksArray->Sort(0);
    Show_Grid2(*BanksArray, BanksArray->Count());
  });
}

// "Вывести все банки"
void TForm1::Button8Click() {
  HandleErrors([&] { Show_Grid1(*BanksArray, BanksArray->Count()); });
}

// "Удалить банкротов"
void TForm1::Button7Click() {
  HandleErrors([&] {
    BanksArray->RemoveBankrupts(1);
    Show_Grid1(*BanksArray, BanksArray->Count());
  });
}

// "Загрузить". A load that throws ends here, so the grid keeps showing the
// register, which the loader left as it was.
void TForm1::Button3Click() {
  HandleErrors([&] {
    const std::filesystem::path file =
        QFile::encodeName(ui->Edit6->text()).toStdString();
    LoadFromFile(*BanksArray, file);
    Show_Grid1(*BanksArray, BanksArray->Count());
  });
}

// "Закрыть приложение"
void TForm1::Button4Click() {
  HandleErrors([&] { close(); });
}
