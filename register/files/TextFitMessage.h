#pragma once
// What is wrong with a text that a bank file cannot hold, in the user's
// terms: "23 байта, а в файле место для 20".
#include <string>
#include <string_view>

#include "BankRecord.h"

std::string TextFitMessage(const bank_record::TextFit& fit, bank_record::TextArea area,
                           std::string_view utf8);
