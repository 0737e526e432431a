#pragma once
// "О программе" of the menu bar's "Справка": the program's name, version and
// licence.
#include <string>

#include "CommandTable.h"

struct RegisterContext;

Command AboutCommand(const RegisterContext& context);

// What the box says.
std::string AboutText();
