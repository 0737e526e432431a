#pragma once
// Sorting the register by any column: a click on a column's title (first
// ascending, again descending), or "Сортировать по возрастанию" and
// "Сортировать по убыванию" in the grid's context menu, by the current
// cell's column. The title shows an arrow until the next change of order;
// the result is announced.
#include <QObject>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PackedOrder.h"

class BanksStorage;
class QAction;
class QWidget;
class StringGrid;

class ColumnSortCommand : public QObject {
 public:
  // `storage` gives the register (null before it exists); `orderChanged`
  // runs after each sort with the order applied (order[i]: the former
  // position of the bank now at i) and the step's name for the history
  // («сортировка по названию, по возрастанию»), and shows the banks.
  ColumnSortCommand(QWidget* window, StringGrid* grid, std::function<BanksStorage*()> storage,
                    std::function<void(PackedOrder order, std::string step)> orderChanged);

  // Sorts by a grid column (1 "Название" to 5 "Капитал").
  void Sort(int col, bool descending);
  // Another command changed the order: the arrow goes.
  void OrderChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void HeaderClicked(int col);
  void UpdateActions();

  QWidget* window_;
  StringGrid* grid_;
  std::function<BanksStorage*()> storage_;
  std::function<void(PackedOrder, std::string)> orderChanged_;
  QAction* ascending_;
  QAction* descending_;
};
