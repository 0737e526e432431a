#pragma once
// Percent and capital as spreadsheets show them in CSV: decimal only, with
// the forms whose meaning is clear («150 000», «150000,00», «7%»,
// «150 000,00 ₽») and a refusal, saying why, of those whose meaning is not.
// Hexadecimal, which the add boxes take, is no number here: "$150000" is a
// currency format in a spreadsheet.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class CsvNumberField { Percent, Capital };

struct CsvNumber {
  std::int32_t Value = 0;
  std::string Problem;  // empty when the text is a number
};

// Surrounding blanks are ignored and an empty text is 0. Accepted: one sign;
// digits, or groups of three digits after a first group of one to three,
// the groups separated by a space, a no-break space (U+00A0, U+202F) or an
// apostrophe; a fraction of one or two zeros after "," or "."; a trailing
// "%" for the percent; a trailing "₽", "р." or "руб." for the capital.
[[nodiscard]] CsvNumber ParseCsvNumber(std::string_view text, CsvNumberField field);

// The length of a separator between groups of digits at the front of
// `text`: a space, U+00A0 or U+202F, and with `apostrophes` also ' and
// U+2019; 0 when there is none.
[[nodiscard]] std::size_t DigitGroupSeparatorAt(std::string_view text, bool apostrophes);
