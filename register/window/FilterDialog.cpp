/*
 * Holds the filter's five text boxes and passes their contents to the callbacks given at
 * construction; it parses nothing itself. The owner answers through SetBoxes, SetRefusal and
 * SetResult, and marked_ remembers which box carries the error frame so that it can be cleared
 * later.
 */
#include "FilterDialog.h"

#include <QPushButton>
#include <utility>

#include "ui_FilterDialog.h"

FilterDialog::FilterDialog(QWidget* parent, std::function<void(const Boxes&)> apply,
                           std::function<void()> reset)
    : QDialog(parent), ui(std::make_unique<Ui::FilterDialog>()) {
  ui->setupUi(this);
  setModal(false);
  ui->Refusal->hide();
  connect(ui->Close, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->Apply, &QPushButton::clicked, this, [this, apply = std::move(apply)] {
    Boxes boxes;
    for (int field = 0; field < 5; ++field) boxes[field] = Box(field)->text().toStdString();
    apply(boxes);
  });
  connect(ui->Reset, &QPushButton::clicked, this, [this, reset = std::move(reset)] {
    // Boxes and mark are cleared before the callback, so whatever the callback sets on the dialog
    // stays.
    SetBoxes({});
    SetRefusal(-1, QString());
    reset();
    Box(0)->setFocus();
  });
}

FilterDialog::~FilterDialog() = default;

// Fixes the field order, 0 for the name to 4 for the capital, that Boxes and the callers share.
// The index is not checked, so -1 must be filtered out before the call.
QLineEdit* FilterDialog::Box(int field) const {
  QLineEdit* const boxes[] = {ui->Name, ui->Address, ui->Status, ui->Percent, ui->Capital};
  return boxes[field];
}

void FilterDialog::SetBoxes(const Boxes& boxes) {
  // Equal texts are skipped because setText would move the cursor and drop the box's undo history.
  for (int field = 0; field < 5; ++field)
    if (Box(field)->text().toStdString() != boxes[field])
      Box(field)->setText(QString::fromStdString(boxes[field]));
}

void FilterDialog::SetRefusal(int field, const QString& line) {
  // Only what changes is touched: a screen reader hears every change of a
  // name or a description, shown or not.
  if (field != marked_ || line != ui->Refusal->text()) {
    // Going from box 1 to box 3 clears 1, then marks 3. With the same box twice, both passes mark
    // it; -1 on either side is skipped.
    for (const int f : {marked_, field}) {
      if (f < 0) continue;
      QLineEdit* box = Box(f);
      const bool marked = f == field;
      // A red frame for the eye, the reason for a screen reader.
      box->setStyleSheet(marked ? QStringLiteral("QLineEdit { border: 2px solid #c00000; }")
                                : QString());
      box->setAccessibleDescription(marked ? line : QString());
    }
    marked_ = field;
    ui->Refusal->setText(line);
    ui->Refusal->setAccessibleName(line.isEmpty() ? QStringLiteral("Ошибка в условии") : line);
    ui->Refusal->setVisible(!line.isEmpty());
  }
  // Outside the comparison above, so pressing "Применить" again with the same error still returns
  // the focus to the box.
  if (field >= 0) {
    Box(field)->setFocus();
    Box(field)->selectAll();
  }
}

void FilterDialog::SetResult(const QString& text) { ui->Result->setText(text); }

void FilterDialog::Open() {
  show();
  raise();
  activateWindow();
  Box(0)->setFocus();
  Box(0)->selectAll();
}
