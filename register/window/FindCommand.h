#pragma once
// "Найти…" (Ctrl+F) opens the find dialog; "Найти далее" (F3) and "Найти
// ранее" (Shift+F3) repeat the last search, with or without the dialog. A
// hit becomes the grid's current and only selected cell and is announced;
// no hit anywhere says so in an Information box.
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "BankSearch.h"

class BanksStorage;
class FindDialog;
class QAction;
class QWidget;
class StringGrid;

class FindCommand : public QObject {
 public:
  FindCommand(QWidget* window, StringGrid* grid, std::function<const BanksStorage*()> storage);

  // The three actions follow the register: off until it exists.
  void SetEnabled(bool on);
  void Find(const CellSearch& search, bool down);

 private:
  void Again(bool down);

  QWidget* window_;
  StringGrid* grid_;
  std::function<const BanksStorage*()> storage_;
  QPointer<FindDialog> dialog_;
  std::optional<CellSearch> last_;
  QList<QAction*> actions_;
};
