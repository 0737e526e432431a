/*
 * Turns the text of one percent or capital cell into a 32-bit integer, or into a message saying
 * why it is refused. ParseCsvNumber trims the blanks and tries plain digits at once; failing that,
 * it takes a unit off the end, then a sign, digit groups and a fraction off the front, and refuses
 * the text if anything is left over. A number read either way must still pass InRange. Refusals
 * quote the whole trimmed text, not the part still unread.
 */
#include "CsvNumber.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";            // U+00A0
constexpr std::string_view kNarrowNoBreakSpace = "\xE2\x80\xAF";  // U+202F
constexpr std::string_view kRightQuote = "\xE2\x80\x99";  // U+2019, an apostrophe as typed in Word

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of a blank at the front of `text`, 0 when there is none.
std::size_t BlankAt(std::string_view text) {
  if (text.empty()) return 0;
  if (text[0] == ' ' || text[0] == '\t') return 1;
  for (const std::string_view blank : {kNoBreakSpace, kNarrowNoBreakSpace}) {
    if (text.substr(0, blank.size()) == blank) return blank.size();
  }
  return 0;
}

// The length of a blank at the end of `text`, 0 when there is none.
std::size_t BlankBefore(std::string_view text) {
  if (text.empty()) return 0;
  if (text.back() == ' ' || text.back() == '\t') return 1;
  for (const std::string_view blank : {kNoBreakSpace, kNarrowNoBreakSpace}) {
    if (text.size() >= blank.size() && text.substr(text.size() - blank.size()) == blank)
      return blank.size();
  }
  return 0;
}

std::string_view Trimmed(std::string_view text) {
  while (const std::size_t n = BlankAt(text)) text.remove_prefix(n);
  while (const std::size_t n = BlankBefore(text)) text.remove_suffix(n);
  return text;
}

// Changes `text` only on a match, and then trims it again, so that "7 %" leaves "7" without the
// blank.
bool RemoveSuffix(std::string_view& text, std::string_view suffix) {
  if (text.size() < suffix.size() || text.substr(text.size() - suffix.size()) != suffix)
    return false;
  text.remove_suffix(suffix.size());
  text = Trimmed(text);
  return true;
}

std::string Quoted(std::string_view text) { return "«" + std::string(text) + "»"; }

CsvNumber Refused(std::string problem) { return {0, std::move(problem)}; }

CsvNumber NotANumber(std::string_view text) {
  if (!text.empty() && (text[0] == '$' || text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X"))
    return Refused(Quoted(text) + " не целое число: в CSV числа только десятичные");
  return Refused(Quoted(text) + " не целое число");
}

CsvNumber InRange(std::string_view text, bool negative, std::uint64_t magnitude) {
  // The negative side reaches one further: 2147483648 passes with a minus and is refused without.
  // The sign is applied in 64 bits, since that magnitude does not fit a signed 32-bit integer.
  if (magnitude > (negative ? std::uint64_t{2147483648} : std::uint64_t{2147483647}))
    return Refused(Quoted(text) + " вне диапазона от -2147483648 до 2147483647");
  return {static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                             : static_cast<std::int64_t>(magnitude)),
          {}};
}

}  // namespace

CsvNumber ParseCsvNumber(std::string_view text, CsvNumberField field) {
  const std::string_view whole = Trimmed(text);
  std::string_view rest = whole;
  // A cell of nothing but blanks is the number 0, not a problem; returning here also keeps rest[0]
  // below valid.
  if (rest.empty()) return {};
  // The common case first: plain digits, perhaps signed.
  {
    const bool negative = rest[0] == '-';
    const std::string_view digits = rest.substr(rest[0] == '-' || rest[0] == '+' ? 1 : 0);
    // Eighteen digits cannot overflow 64 bits; longer runs go to the saturating loop below.
    if (!digits.empty() && digits.size() <= 18) {
      std::uint64_t magnitude = 0;
      const auto [end, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
      if (error == std::errc() && end == digits.data() + digits.size())
        return InRange(whole, negative, magnitude);
    }
  }

  if (field == CsvNumberField::Percent) {
    RemoveSuffix(rest, "%");
  } else {
    RemoveSuffix(rest, "₽") || RemoveSuffix(rest, "руб.") || RemoveSuffix(rest, "р.");
  }
  bool negative = false;
  if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  // Digits, in groups or not; the magnitude saturates well above the range.
  std::uint64_t magnitude = 0;
  const auto takeDigits = [&](std::size_t& count) {
    count = 0;
    while (count < rest.size() && IsDigit(rest[count])) {
      // Held at 2^40, so that the next multiplication by ten cannot overflow, while the value
      // stays above the range and InRange refuses it however many digits follow.
      magnitude = std::min<std::uint64_t>(
          magnitude * 10 + static_cast<std::uint64_t>(rest[count] - '0'), std::uint64_t{1} << 40);
      ++count;
    }
    rest.remove_prefix(count);
  };
  std::size_t count = 0;
  takeDigits(count);
  if (count == 0) return NotANumber(whole);
  bool grouped = false;
  while (const std::size_t mark = DigitGroupSeparatorAt(rest, true)) {
    // A first group of more than three digits may not be followed by a separator: "1234 567" is
    // refused, "1 234 567" gives 1234567.
    if (count > 3 && !grouped) return NotANumber(whole);
    // The separator stays in `rest`, so the check for leftovers after the fraction refuses the
    // text.
    if (rest.size() <= mark || !IsDigit(rest[mark])) break;
    rest.remove_prefix(mark);
    takeDigits(count);
    if (count != 3) return NotANumber(whole);
    grouped = true;
  }
  if (!rest.empty() && (rest[0] == ',' || rest[0] == '.')) {
    const std::string_view fraction = rest.substr(1);
    std::size_t digits = 0;
    bool zero = true;
    for (; digits < fraction.size() && IsDigit(fraction[digits]); ++digits)
      zero = zero && fraction[digits] == '0';
    if (digits == 0 || digits != fraction.size()) return NotANumber(whole);
    // Tested before the zero check, so that "1,500" and "1,000" are both called ambiguous;
    // "150000,00" has two digits, both zero, and passes.
    if (digits == 3)
      return Refused(Quoted(whole) +
                     " неоднозначно: тысячи это или дробная часть? Запишите число без " +
                     (rest[0] == ',' ? "запятой" : "точки"));
    if (!zero) return Refused(Quoted(whole) + " не целое число: дробная часть не нулевая");
    if (digits > 2) return NotANumber(whole);
    rest = {};
  }
  if (!rest.empty()) return NotANumber(whole);
  return InRange(whole, negative, magnitude);
}

std::size_t DigitGroupSeparatorAt(std::string_view text, bool apostrophes) {
  if (text.empty()) return 0;
  // A tab does not separate groups, though Trimmed drops it at the ends.
  if (text[0] == ' ' || (apostrophes && text[0] == '\'')) return 1;
  for (const std::string_view mark : {kNoBreakSpace, kNarrowNoBreakSpace}) {
    if (text.substr(0, mark.size()) == mark) return mark.size();
  }
  if (apostrophes && text.substr(0, kRightQuote.size()) == kRightQuote) return kRightQuote.size();
  return 0;
}
