/*
 * Collects a search from the boxes and passes it to the callback given at construction, with the
 * direction. The dialog stays open afterwards, shows the result line it is given, and can move
 * itself off the cell that was found.
 */
#include "FindDialog.h"

#include <QPushButton>
#include <QScreen>
#include <utility>

#include "ui_FindDialog.h"

FindDialog::FindDialog(QWidget* parent, std::function<void(const CellSearch&, bool down)> find)
    : QDialog(parent), ui(std::make_unique<Ui::FindDialog>()) {
  ui->setupUi(this);
  setModal(false);
  connect(ui->Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->FindNext, &QPushButton::clicked, this, [this, find = std::move(find)] {
    // An empty text starts no search, so the owner's last search is kept.
    if (ui->What->text().isEmpty()) return;
    CellSearch search;
    search.Text = ui->What->text().toStdString();
    search.WholeCell = ui->WholeCell->isChecked();
    search.MatchCase = ui->MatchCase->isChecked();
    // The list's first entry, index 0, becomes -1; index 1 becomes field 0, the first column.
    search.Field = ui->Where->currentIndex() - 1;
    find(search, ui->Down->isChecked());
  });
}

FindDialog::~FindDialog() = default;

void FindDialog::SetResult(const QString& text) { ui->Result->setText(text); }

void FindDialog::Open() {
  show();
  raise();
  activateWindow();
  ui->What->setFocus();
  ui->What->selectAll();
}

void FindDialog::KeepClearOf(const QRect& area) {
  const QRect frame = frameGeometry();
  if (!frame.intersects(area)) return;
  const QRect room = screen() ? screen()->availableGeometry() : QRect();
  constexpr int kGap = 8;
  QPoint to = frame.topLeft();
  // Below, above and right are tried in turn, each only if the frame fits; left is what remains.
  // With the area's bottom at 500 and a frame 200 high, 708 must not pass the room's bottom, and
  // the dialog goes to 508.
  if (area.bottom() + kGap + frame.height() <= room.bottom()) {
    to.setY(area.bottom() + kGap);
  } else if (area.top() - kGap - frame.height() >= room.top()) {
    to.setY(area.top() - kGap - frame.height());
  } else if (area.right() + kGap + frame.width() <= room.right()) {
    to.setX(area.right() + kGap);
  } else {
    to.setX(area.left() - kGap - frame.width());
  }
  move(to);
}
