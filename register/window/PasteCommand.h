#pragma once
// "Вставить" (Ctrl+V, Shift+Insert in the grid, and the grid's context
// menu): rows copied in a spreadsheet or in this grid are added behind the
// last bank, after «Добавить банки из буфера обмена: N?», with the checks of
// a CSV load, all or none, as one step of the history.
#include "CommandTable.h"

struct RegisterContext;

Command PasteCommand(const RegisterContext& context);

// «Добавить банки из буфера обмена: N?»
QString PasteQuestion(long long banks);
