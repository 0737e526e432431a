#pragma once
// Commands on the banks the grid shows: "Изменить банк…" (F2, Enter, a
// double click on a data row) and "Удалить банки…" (Delete), both in the
// grid's context menu and done as steps of the register's history. Their
// keys work in the grid alone.
#include <QString>

#include "CommandTable.h"

struct RegisterContext;

Command EditBankCommand(const RegisterContext& context);
Command RemoveBanksCommand(const RegisterContext& context);

// "Удалить выбранные банки (N)?"
QString RemoveQuestion(long long banks);
