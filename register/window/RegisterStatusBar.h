#pragma once
// The work layout's status bar: how many banks the grid shows, and for a
// selection of several cells the count of its banks, the sum and mean of
// their capitals and the mean of their percents; the last save. Each text
// stands in a label of its own, named for screen readers.
#include <QRect>
#include <QStatusBar>
#include <functional>

class BankGrid;
class BanksStorage;
class QLabel;
class StringGrid;

class RegisterStatusBar : public QStatusBar {
 public:
  RegisterStatusBar(QWidget* window, StringGrid* grid, const BankGrid* rows,
                    std::function<const BanksStorage*()> storage);

  // Every text as the register, the view and the selection are now. Does
  // nothing while the bar is hidden; showing it refreshes it.
  void Refresh();
  // «Сохранено банков: 12 в «Банки.csv»», until the register next changes.
  void ShowSaved(const QString& text);
  void ClearSaved();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The selection's part, when the selected cells have moved.
  void SelectionMoved();
  void RefreshSelection();

  StringGrid* grid_;
  const BankGrid* rows_;
  std::function<const BanksStorage*()> storage_;
  QLabel* banks_;
  QLabel* selection_;
  QLabel* saved_;
  QRect selected_;
};
