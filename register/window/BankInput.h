#pragma once
// A bank typed into five boxes, checked as "Добавить запись" checks it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The message of a text box left empty.
extern const char kBankInputFailed[];

struct TypedBank {
  std::string Name, Address, Status;
  std::int32_t Percent = 0, Capital = 0;
};

// The values, or none when a text is empty or "Создайте массив", or a number
// box holds other than a whole valid integer (empty meaning 0). Integers are
// taken as ParseInteger takes them, and also in groups of three digits split
// by a space or a no-break space («1 500 000»), as a CSV load takes them.
// `refusal`, when given, gets the message to show: kBankInputFailed for an
// empty text, else the number box's name and the reason («Капитал: «7,5» —
// нужно целое число»).
std::optional<TypedBank> CheckTypedBank(const std::string& name, const std::string& address,
                                        const std::string& status, const std::string& percent,
                                        const std::string& capital, std::string* refusal = nullptr);
