#pragma once
// A number with its noun in the right Russian form: "1 байт", "23 байта",
// "25 байт", "11 записей".
#include <cstdint>
#include <string>
#include <string_view>

// A count as Russian writing has it: digits in groups of three parted by a
// narrow no-break space (U+202F), "1 000 000"; "-" for negatives.
std::string GroupedCount(std::int64_t n);

std::string RussianCount(std::int64_t n, std::string_view one, std::string_view few,
                         std::string_view many);

inline std::string BytesCount(std::int64_t n) { return RussianCount(n, "байт", "байта", "байт"); }
