#pragma once
// "Найти": what to find, "Только ячейка целиком", "С учётом регистра",
// "Где:", the direction, "Найти далее" (the default button) and "Отмена".
// Modeless: the window stays usable while it is open.
#include <QDialog>
#include <functional>
#include <memory>

#include "BankSearch.h"

namespace Ui {
class FindDialog;
}

class FindDialog : public QDialog {
 public:
  // `find` runs a search going down (true) or up.
  FindDialog(QWidget* parent, std::function<void(const CellSearch&, bool down)> find);
  ~FindDialog() override;

  // Shows what the last search found, or where it went on from.
  void SetResult(const QString& text);
  void Open();
  // Moves out of the way of `area` (global coordinates) when it covers it:
  // below it, else above, else beside, as far as the screen has room.
  void KeepClearOf(const QRect& area);

 private:
  std::unique_ptr<Ui::FindDialog> ui;
};
