#pragma once
// "Рабочий вид" (Ctrl+Shift+E anywhere in the window, the grid's menu and
// the menu bar's "Вид"): the work layout on or off, as a switch.
#include "CommandTable.h"

struct RegisterContext;

Command WorkLayoutCommand(const RegisterContext& context);
