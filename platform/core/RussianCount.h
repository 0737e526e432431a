#pragma once
// A number with its noun in the right Russian form: "1 байт", "23 байта",
// "25 байт", "11 записей".
#include <cstdint>
#include <string>
#include <string_view>

std::string RussianCount(std::int64_t n, std::string_view one, std::string_view few,
                         std::string_view many);

inline std::string BytesCount(std::int64_t n) { return RussianCount(n, "байт", "байта", "байт"); }
