#include "Bank_main.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <string>

#include "ButtonKeys.h"
#include "ErrorBox.h"
#include "FormLook.h"
#include "MessageBox.h"
#include "Numbers.h"
#include "ui_Bank_main.h"

namespace {

// What every edit box shows while no object exists.
const QString kPlaceholder = QStringLiteral("Создайте объект");

std::string ToText(const QString& text) { return text.toStdString(); }
QString ToQString(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>()) {
  // The boxes get their placeholder before the change handlers are
  // connected, so no handler runs while the window is built.
  ui->setupUi(this);
  ApplyPixelFonts(this);
  FitLabels(this);
  FrameThroughTitle(ui->GroupBox1);
  move(260, 170);
  // The layout is fixed: a smaller window would cut controls off.
  setMinimumSize(size());
  PressButtonsWithEnter(this);
}

TForm1::~TForm1() {
  // The program is ending. An object still alive is not deleted by the user,
  // so it shows no deletion notice: its memory is freed with the notice
  // silenced.
  if (Bank) {
    MessageBoxHandler shown = SetMessageBoxHandler([](const std::string&, MessageKind) {});
    Bank.reset();
    SetMessageBoxHandler(std::move(shown));
  }
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!shownOnce_) {
    shownOnce_ = true;
    FormShow();
  }
}

void TForm1::FormShow() {
  HandleErrors([&] {
    ui->StringGrid1->SetCells(1, 0, "Банк");
    ui->StringGrid1->SetCells(0, 1, "Название");
    ui->StringGrid1->SetCells(0, 2, "Адрес");
    ui->StringGrid1->SetCells(0, 3, "Статус");
    ui->StringGrid1->SetCells(0, 4, "Проценты");
  });
}

void TForm1::Button1Click() {
  HandleErrors([&] {
    // The creation notice shows inside the constructor, before anything in
    // the window changes.
    Bank = std::make_unique<Banks>("Название не указано", "Адрес не указан", "Статус не указан", 0);
    ui->Edit1->setEnabled(true);
    ui->Edit2->setEnabled(true);
    ui->Edit3->setEnabled(true);
    ui->Edit4->setEnabled(true);
    // Each box holds the placeholder, so each assignment runs its change
    // handler, which writes the value back and fills its cell.
    ui->Edit1->setText(ToQString(Bank->GetName()));
    ui->Edit2->setText(ToQString(Bank->GetAddress()));
    ui->Edit3->setText(ToQString(Bank->GetStatus()));
    ui->Edit4->setText(ToQString(FormatInteger(Bank->GetPercent())));
    ui->StringGrid1->SetCells(1, 1, Bank->GetName());
    ui->StringGrid1->SetCells(1, 2, Bank->GetAddress());
    ui->StringGrid1->SetCells(1, 3, Bank->GetStatus());
    ui->StringGrid1->SetCells(1, 4, FormatInteger(Bank->GetPercent()));
    ui->Button2->setEnabled(true);
    ui->Button1->setEnabled(false);
  });
}

void TForm1::Button2Click() {
  HandleErrors([&] {
    // The deletion notice shows while the boxes and the grid still hold the
    // values; the pointer is cleared with the delete.
    Bank.reset();
    ui->Edit1->setEnabled(false);
    ui->Edit2->setEnabled(false);
    ui->Edit3->setEnabled(false);
    ui->Edit4->setEnabled(false);
    // The change handlers see the placeholder (for Edit4 no number) and
    // leave the object alone.
    ui->Edit1->setText(kPlaceholder);
    ui->Edit2->setText(kPlaceholder);
    ui->Edit3->setText(kPlaceholder);
    ui->Edit4->setText(kPlaceholder);
    for (int row = 1; row <= 4; ++row) ui->StringGrid1->SetCells(1, row, "");
    ui->Button1->setEnabled(true);
    // Left to itself the focus would move on to "Закрыть", where the next
    // Space would end the program; it goes to the create button instead,
    // also while the window has not yet got the focus back from the box.
    const bool hadFocus = focusWidget() == ui->Button2;
    ui->Button2->setEnabled(false);
    if (hadFocus) ui->Button1->setFocus();
  });
}

// The three text boxes work alike: the box's text goes into its property
// and, read back, into its cell, unless it is the placeholder.
void TForm1::CopyText(const QLineEdit* box, void (Banks::*set)(std::string),
                      const std::string& (Banks::*get)() const, int row) {
  const QString text = box->text();
  if (text == kPlaceholder) return;
  (Bank.get()->*set)(ToText(text));
  ui->StringGrid1->SetCells(1, row, (Bank.get()->*get)());
}

void TForm1::Edit1Change() {
  HandleErrors([&] { CopyText(ui->Edit1, &Banks::SetName, &Banks::GetName, 1); });
}

void TForm1::Edit2Change() {
  HandleErrors([&] { CopyText(ui->Edit2, &Banks::SetAddress, &Banks::GetAddress, 2); });
}

void TForm1::Edit3Change() {
  HandleErrors([&] { CopyText(ui->Edit3, &Banks::SetStatus, &Banks::GetStatus, 3); });
}

void TForm1::Edit4Change() {
  HandleErrors([&] {
    const std::string text = ToText(ui->Edit4->text());
    const ParsedInteger parsed = ParseInteger(text);
    // Not a number (yet): the percent and its cell keep the last valid one.
    if (parsed.ErrorPos != 0) return;
    Bank->SetPercent(parsed.Value);
    // The cell shows the text as typed: 007 stays 007.
    ui->StringGrid1->SetCells(1, 4, text);
  });
}

void TForm1::Button6Click() {
  HandleErrors([&] { close(); });
}
