#pragma once
// "Отменить" (Ctrl+Z) and "Повторить" (Ctrl+Y, Ctrl+Shift+Z), named after
// the step they would undo or redo, greyed when there is none.
#include <vector>

#include "CommandTable.h"

struct RegisterContext;

std::vector<Command> UndoRedoCommands(const RegisterContext& context);
