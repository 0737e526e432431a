#pragma once
// What the register window's grid says when a copy is too large for it: the
// cells selected, the limit, and what keeps any number of banks instead.
#include <cstdint>
#include <string>

std::string CopyLimitText(std::int64_t cells, std::int64_t limit);
