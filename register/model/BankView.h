#pragma once
// A bank of the register as the register hands it out: its values read from
// the register's store, valid until the register next changes. The text
// getters give UTF-8 copies, as a Bankz's do.
#include <cstdint>
#include <string>

#include "BankTexts.h"

class BankView {
 public:
  BankView(const BankTexts::Stored& texts, std::int32_t percent, std::int32_t capital)
      : texts_(texts), percent_(percent), capital_(capital) {}

  std::string GetName() const { return Text(texts_.Name); }
  std::string GetAddress() const { return Text(texts_.Address); }
  std::string GetStatus() const { return Text(texts_.Status); }
  std::int32_t GetPercent() const { return percent_; }
  std::int32_t GetCapital() const { return capital_; }

  // The stored texts, for callers that append many banks' texts.
  const BankTexts::Stored& Texts() const { return texts_; }

 private:
  std::string Text(std::string_view stored) const {
    std::string text;
    BankTexts::AppendUtf8(text, stored, texts_.Utf8);
    return text;
  }

  BankTexts::Stored texts_;
  std::int32_t percent_;
  std::int32_t capital_;
};
