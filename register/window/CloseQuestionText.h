#pragma once
// The question at close when banks would be lost, with what and how many.
#include <optional>
#include <string>

#include "History.h"

// None when closing loses no bank: nothing changed since the last save or
// load, or only the order (sorts) and bankrupts removed.
std::optional<std::string> CloseQuestionText(const History::Loss& loss, bool modified);
