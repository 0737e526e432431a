// Number parsing on arbitrary text: plain decimal texts are checked against
// std::from_chars, every other text against the parsing rules themselves.
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "FuzzChecks.h"
#include "Numbers.h"

namespace {

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// ^[+-]?[0-9]+$
bool PlainDecimal(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return false;
  }
  return true;
}

// What FormatInteger must give back: no sign but "-", no leading zero, no
// "-0".
bool Canonical(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits[0] == '-') digits.remove_prefix(1);
  if (digits.empty() || (digits[0] == '0' && (digits.size() > 1 || text[0] == '-'))) return false;
  for (char ch : digits) {
    if (!IsDigit(ch)) return false;
  }
  return true;
}

void CheckDecimal(std::string_view text, const ParsedInteger& parsed) {
  std::string_view digits = text;
  if (digits[0] == '+') digits.remove_prefix(1);
  std::int32_t reference = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), reference);
  if (error == std::errc()) {
    FUZZ_CHECK(end == digits.data() + digits.size());
    FUZZ_CHECK(parsed.ErrorPos == 0);
    FUZZ_CHECK(parsed.Value == reference);
  } else {
    FUZZ_CHECK(error == std::errc::result_out_of_range);
    // Too large: refused at a digit that made it too large, or at the end.
    FUZZ_CHECK(parsed.ErrorPos >= 2);
    FUZZ_CHECK(parsed.ErrorPos <= static_cast<int>(text.size()) + 1);
    if (parsed.ErrorPos <= static_cast<int>(text.size()))
      FUZZ_CHECK(IsDigit(text[parsed.ErrorPos - 1]));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ParsedInteger parsed = ParseInteger(text);
  const int length = static_cast<int>(text.size());

  FUZZ_CHECK(parsed.ErrorPos >= 0 && parsed.ErrorPos <= length + 1);
  if (text.empty()) FUZZ_CHECK(parsed.ErrorPos == 1 && parsed.Value == 0);
  if (PlainDecimal(text)) CheckDecimal(text, parsed);

  // Blanks before the text change nothing but the error position.
  const ParsedInteger blank = ParseInteger(" " + text);
  FUZZ_CHECK(blank.Value == parsed.Value);
  FUZZ_CHECK(blank.ErrorPos == (parsed.ErrorPos == 0 ? 0 : parsed.ErrorPos + 1));

  if (parsed.ErrorPos == 0) {
    // A valid value is written and read back unchanged.
    const std::string formatted = FormatInteger(parsed.Value);
    const ParsedInteger again = ParseInteger(formatted);
    FUZZ_CHECK(again.ErrorPos == 0 && again.Value == parsed.Value);
    FUZZ_CHECK(formatted == std::to_string(parsed.Value));
    if (Canonical(text)) FUZZ_CHECK(formatted == text);

    // Anything after the digits breaks the form at that character, and the
    // value is then the magnitude read, without the sign.
    const ParsedInteger trailing = ParseInteger(text + "z");
    FUZZ_CHECK(trailing.ErrorPos == length + 1);
    const std::size_t first = text.find_first_not_of(' ');
    const bool negative = first != std::string::npos && text[first] == '-';
    const auto magnitude =
        static_cast<std::int32_t>(negative ? 0u - static_cast<std::uint32_t>(parsed.Value)
                                           : static_cast<std::uint32_t>(parsed.Value));
    FUZZ_CHECK(trailing.Value == magnitude);
  }
  return 0;
}
