#pragma once
// The five fields of a bank as the user sees them named: the grid's column
// titles, the CSV header and every message about a field.
#include <array>
#include <string_view>

#include "BankRecord.h"

namespace bank_fields {

enum Field { Name, Address, Status, Percent, Capital };

inline constexpr std::array<std::string_view, 5> kTitles = {"Название", "Адрес", "Статус",
                                                            "Проценты", "Капитал"};

inline constexpr std::array<bank_record::TextArea, 3> kAreas = {
    bank_record::kName, bank_record::kAddress, bank_record::kStatus};

}  // namespace bank_fields
