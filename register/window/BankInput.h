#pragma once
// A bank typed into five boxes, checked as "Добавить запись" checks it.
#include <cstdint>
#include <optional>
#include <string>

// The message of a failed check.
extern const char kBankInputFailed[];

struct TypedBank {
  std::string Name, Address, Status;
  std::int32_t Percent = 0, Capital = 0;
};

// The values, or none when a text is empty or "Создайте массив", or a number
// box holds other than a whole valid integer (empty meaning 0).
std::optional<TypedBank> CheckTypedBank(const std::string& name, const std::string& address,
                                        const std::string& status, const std::string& percent,
                                        const std::string& capital);
