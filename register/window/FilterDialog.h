#pragma once
// "Фильтр": a box for each of the five columns, labelled with its title, a
// line that says why a box cannot be read, what the filter shows, and
// "Применить" (the default button), "Сбросить" and "Закрыть". Modeless: the
// window stays usable while it is open.
#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <string>

namespace Ui {
class FilterDialog;
}
class QLineEdit;

class FilterDialog : public QDialog {
 public:
  using Boxes = std::array<std::string, 5>;
  // `apply` gets the boxes' texts (UTF-8); `reset` runs once they are
  // emptied.
  FilterDialog(QWidget* parent, std::function<void(const Boxes&)> apply,
               std::function<void()> reset);
  ~FilterDialog() override;

  void SetBoxes(const Boxes& boxes);
  // The box of `field` marked and `line` shown below the boxes; field -1
  // clears every mark and the line.
  void SetRefusal(int field, const QString& line);
  // What the filter shows now.
  void SetResult(const QString& text);
  // Shown and raised, the focus in the first box.
  void Open();

 private:
  QLineEdit* Box(int field) const;

  std::unique_ptr<Ui::FilterDialog> ui;
  int marked_ = -1;  // the box marked, -1: none
};
