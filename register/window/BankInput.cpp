#include "BankInput.h"

#include "Numbers.h"

const char kBankInputFailed[] =
    "Произошла ошибка. Возможно, вы забыли заполнить одно из полей. "
    "Попробуйте еще раз.";

namespace {

// "Создайте массив" is the one text besides the empty one that counts as
// not filled.
bool Filled(const std::string& text) { return !text.empty() && text != "Создайте массив"; }

// An empty box means 0; any other text must be a whole valid integer, so that
// «-15%» or «3000000000» is refused instead of stored mangled.
bool NumberAccepted(const std::string& text, const ParsedInteger& parsed) {
  return text.empty() || parsed.ErrorPos == 0;
}

}  // namespace

std::optional<TypedBank> CheckTypedBank(const std::string& name, const std::string& address,
                                        const std::string& status, const std::string& percent,
                                        const std::string& capital) {
  const ParsedInteger capitalValue = ParseInteger(capital);
  const ParsedInteger percentValue = ParseInteger(percent);
  if (!Filled(name) || !Filled(address) || !Filled(status) ||
      !NumberAccepted(percent, percentValue) || !NumberAccepted(capital, capitalValue))
    return std::nullopt;
  return TypedBank{name, address, status, percentValue.Value, capitalValue.Value};
}
