#pragma once
// How many banks a filter shows, in words: «Показано банков: 1 234 из
// 10 000 000» when it is said, «Показано: 1 234 из 10 000 000» in a status
// bar.
#include <cstdint>
#include <string>

std::string ShownBanksText(std::int64_t shown, std::int64_t all);
// The status bar's form, for any view but every bank.
std::string ShownShortText(std::int64_t shown, std::int64_t all);
