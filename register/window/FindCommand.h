#pragma once
// "Найти…" (Ctrl+F) opens the find dialog; "Найти далее" (F3) and "Найти
// ранее" (Shift+F3) repeat the last search, with or without the dialog. A
// hit becomes the grid's current and only selected cell and is announced;
// no hit anywhere says so in an Information box. Enabled once the register
// exists.
#include <vector>

#include "CommandTable.h"

struct RegisterContext;

std::vector<Command> FindCommands(const RegisterContext& context);
