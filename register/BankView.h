#pragma once
// A bank of the register as the register hands it out: its values read in
// place, valid until the register next changes.
#include <cstdint>
#include <string_view>

class BankView {
 public:
  BankView(std::string_view name, std::string_view address, std::string_view status,
           std::int32_t percent, std::int32_t capital)
      : name_(name), address_(address), status_(status), percent_(percent), capital_(capital) {}

  std::string_view GetName() const { return name_; }
  std::string_view GetAddress() const { return address_; }
  std::string_view GetStatus() const { return status_; }
  std::int32_t GetPercent() const { return percent_; }
  std::int32_t GetCapital() const { return capital_; }

 private:
  std::string_view name_;
  std::string_view address_;
  std::string_view status_;
  std::int32_t percent_;
  std::int32_t capital_;
};
