#pragma once
// "Изменить банк": the five values of one bank in boxes labelled as in the
// "Добавить банк" group, "ОК" and "Отмена". "ОК" checks the values as
// "Добавить запись" does; a failed check keeps the dialog open with what was
// typed.
#include <QDialog>
#include <memory>
#include <optional>

#include "BankInput.h"

namespace Ui {
class EditBankDialog;
}

class EditBankDialog : public QDialog {
 public:
  EditBankDialog(QWidget* parent, const TypedBank& bank);
  ~EditBankDialog() override;

  // The checked values once "ОК" was pressed.
  const std::optional<TypedBank>& Result() const { return result_; }

 private:
  void Check();

  std::unique_ptr<Ui::EditBankDialog> ui;
  std::optional<TypedBank> result_;
};

// Shows the dialog; the values when the user pressed "ОК" with valid ones.
std::optional<TypedBank> AskChangedBank(QWidget* parent, const TypedBank& bank);
