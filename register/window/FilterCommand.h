#pragma once
// The filter of the register window: "Фильтр…" (Ctrl+Shift+L) opens its
// dialog; "Отобрать по значению" adds the current cell's value as a
// condition of its column; "Снять фильтр" shows every bank again. The
// filter is no step of the history: it changes nothing to save.
#include <vector>

#include "CommandTable.h"

struct RegisterContext;

std::vector<Command> FilterCommands(const RegisterContext& context);

// "Сохранить показанные…": the banks the filter shows written as "Сохранить
// как…" writes a register of them; enabled while a filter holds.
Command SaveShownCommand(const RegisterContext& context);
