#pragma once
// The texts of the work layout's status bar: how many banks the grid shows,
// and what a selection of several cells covers.
#include <cstdint>
#include <string>

#include "RegisterView.h"
#include "SelectionTotals.h"

// «Банков: 1 000 000» for every bank; «Показано: 1 234 из 1 000 000» for a
// view of some.
std::string BanksCountText(RegisterView::Kind kind, std::int64_t shown, std::int64_t all);

// «Выделено банков: 3 · Капитал: сумма 1 500 000, среднее 500 000 ·
// Проценты: среднее 7»; without banks, «Выделено банков: 0».
std::string SelectionText(const SelectionTotals& totals);

// A mean with digit groups and at most two decimals after a comma, as
// Russian writing has it: «500 000», «6,5», «-0,33».
std::string MeanText(std::int64_t sum, std::int64_t count);
