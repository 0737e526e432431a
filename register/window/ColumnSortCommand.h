#pragma once
// Sorting the register by any column: a click on a column's title (first
// ascending, again descending), or "Сортировать по возрастанию" and
// "Сортировать по убыванию" in the grid's context menu, by the current
// cell's column. The title shows an arrow until the next change of the
// register; the result is announced.
#include <vector>

#include "CommandTable.h"

struct RegisterContext;

// The two commands; the title clicks are taken from here on.
std::vector<Command> ColumnSortCommands(const RegisterContext& context);
