#include "BankInput.h"

#include <algorithm>

#include "CsvNumber.h"
#include "Numbers.h"

const char kBankInputFailed[] =
    "Произошла ошибка. Возможно, вы забыли заполнить одно из полей. "
    "Попробуйте еще раз.";

namespace {

// "Создайте массив" is the one text besides the empty one that counts as
// not filled.
bool Filled(const std::string& text) { return !text.empty() && text != "Создайте массив"; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// «1 500 000» as «1500000»: one to three digits, then groups of exactly
// three, each after one separator. Other texts are left as they are.
std::string Ungrouped(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::string digits = text.substr(0, i);
  std::string_view rest = std::string_view(text).substr(i);
  std::size_t lead = 0;
  while (lead < rest.size() && IsDigit(rest[lead])) ++lead;
  if (lead == 0 || lead > 3) return text;
  digits += rest.substr(0, lead);
  rest.remove_prefix(lead);
  bool grouped = false;
  while (!rest.empty()) {
    // The blanks a CSV load takes between thousands, apostrophes not.
    const std::size_t mark = DigitGroupSeparatorAt(rest, false);
    if (mark == 0 || rest.size() < mark + 3 ||
        !std::all_of(rest.begin() + mark, rest.begin() + mark + 3, IsDigit))
      return text;
    digits += rest.substr(mark, 3);
    rest.remove_prefix(mark + 3);
    grouped = true;
  }
  return grouped ? digits : text;
}

// The refusal of a number box's text, empty when it is taken; `value` gets
// its value. An empty box means 0; any other text must be a whole valid
// integer, so that «-15%» or «3000000000» is refused instead of stored
// mangled.
std::string NumberRefusal(const char* box, const std::string& text, std::int32_t& value) {
  value = 0;
  if (text.empty()) return {};
  const std::string plain = Ungrouped(text);
  const ParsedInteger parsed = ParseInteger(plain);
  if (parsed.ErrorPos == 0) {
    value = parsed.Value;
    return {};
  }
  // Decimal digits alone that ParseInteger refuses are too many.
  std::size_t i = plain.find_first_not_of(' ');
  if (i != std::string::npos && (plain[i] == '+' || plain[i] == '-')) ++i;
  const bool digits =
      i < plain.size() &&
      std::all_of(plain.begin() + static_cast<std::ptrdiff_t>(i), plain.end(), IsDigit);
  return std::string(box) + ": «" + text + "» — " +
         (digits ? "нужно целое число от -2147483648 до 2147483647" : "нужно целое число");
}

}  // namespace

std::optional<TypedBank> CheckTypedBank(const std::string& name, const std::string& address,
                                        const std::string& status, const std::string& percent,
                                        const std::string& capital, std::string* refusal) {
  std::string why;
  TypedBank bank{name, address, status, 0, 0};
  if (!Filled(name) || !Filled(address) || !Filled(status)) {
    why = kBankInputFailed;
  } else if (why = NumberRefusal("Проценты", percent, bank.Percent); why.empty()) {
    why = NumberRefusal("Капитал", capital, bank.Capital);
  }
  if (refusal) *refusal = why;
  if (!why.empty()) return std::nullopt;
  return bank;
}
