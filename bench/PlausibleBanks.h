#pragma once
// The banks every benchmark is measured on, one after another: Cyrillic
// names, streets and statuses that repeat (7 to 16 characters, so most need
// heap room in UTF-8), percents 0..30 and capitals over the whole 32-bit
// range.
#include <cstdint>
#include <random>
#include <string>

#include "BankRecord.h"

class PlausibleBanks {
 public:
  bank_record::Fields Next() {
    static const char* const names[] = {"альфа",    "вега",     "звезда",   "центральный",
                                        "восток",   "северный", "меридиан", "капитал",
                                        "развитие", "народный"};
    static const char* const streets[] = {"ул. Садовая, ", "пр. Мира, ", "ул. Ленина, ",
                                          "наб. Невы, "};
    static const char* const statuses[] = {"частный", "государственный", "акционерный",
                                           "кооперативный"};
    bank_record::Fields bank;
    bank.Name = std::string(names[i_ % 10]) + " " + std::to_string(i_ % 1000);
    bank.Address = streets[i_ % 4] + std::to_string(i_ % 200);
    bank.Status = statuses[i_ % 4];
    bank.Capital = capital_(random_);
    bank.Percent = percent_(random_);
    ++i_;
    return bank;
  }

 private:
  std::int32_t i_ = 0;
  std::mt19937 random_{2024};
  std::uniform_int_distribution<std::int32_t> percent_{0, 30};
  std::uniform_int_distribution<std::int32_t> capital_{INT32_MIN, INT32_MAX};
};
