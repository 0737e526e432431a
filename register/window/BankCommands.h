#pragma once
// Commands on the banks the grid shows: "Изменить банк…" (F2, Enter, a
// double click on a data row) and "Удалить банки…" (Delete), both in the
// grid's context menu and done as steps of the register's history.
#include <QString>
#include <functional>

class BanksStorage;
class QAction;
class QWidget;
class RegisterHistory;
class StringGrid;

// What the commands need of the window: its register (null before
// "Создать"), its history, and the display of all banks.
struct BankCommandsContext {
  QWidget* Window;
  StringGrid* Grid;
  RegisterHistory* History;
  std::function<BanksStorage*()> Storage;
  std::function<void()> ShowAll;
};

QAction* AddEditBankAction(const BankCommandsContext& context);
QAction* AddRemoveBanksAction(const BankCommandsContext& context);

// "Удалить выбранные банки (N)?"
QString RemoveQuestion(long long banks);
