/*
 * Lets the user edit the five values of one bank in a modal dialog. AskChangedBank fills the boxes
 * from the given bank and runs the dialog; Check parses the texts on "ОК" and accepts only when
 * they are valid, so an accepted dialog holds a result.
 */
#include "EditBankDialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "MessageBox.h"
#include "ui_EditBankDialog.h"

EditBankDialog::EditBankDialog(QWidget* parent, const TypedBank& bank)
    : QDialog(parent), ui(std::make_unique<Ui::EditBankDialog>()) {
  ui->setupUi(this);
  ui->Name->setText(QString::fromStdString(bank.Name));
  ui->Address->setText(QString::fromStdString(bank.Address));
  ui->Status->setText(QString::fromStdString(bank.Status));
  ui->Percent->setText(QString::number(bank.Percent));
  ui->Capital->setText(QString::number(bank.Capital));
  connect(ui->Ok, &QPushButton::clicked, this, [this] { Check(); });
  connect(ui->Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where Ui::EditBankDialog is complete, because the unique_ptr must be able to
// delete it.
EditBankDialog::~EditBankDialog() = default;

void EditBankDialog::Check() {
  std::string refusal;
  // A failed check also overwrites result_ with nothing, so no earlier values linger.
  result_ = CheckTypedBank(ui->Name->text().toStdString(), ui->Address->text().toStdString(),
                           ui->Status->text().toStdString(), ui->Percent->text().toStdString(),
                           ui->Capital->text().toStdString(), &refusal);
  if (!result_) {
    ShowMessageBox(refusal, MessageKind::Information);
    return;
  }
  accept();
}

std::optional<TypedBank> AskChangedBank(QWidget* parent, const TypedBank& bank) {
  EditBankDialog dialog(parent, bank);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // Result() refers to a member of the local dialog; the return type makes a copy before the
  // dialog is destroyed.
  return dialog.Result();
}
