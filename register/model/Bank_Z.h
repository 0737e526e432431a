#pragma once
// One bank of the register. The constructor capitalises the first letter of
// the three texts when all three are filled; the setters store as given.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// A bank with any text missing keeps all three as typed; otherwise the
// first character of each is upper-cased. The register's compact store
// applies the same rule.
inline bool CapitalisesTexts(std::string_view name, std::string_view address,
                             std::string_view status) {
  return !name.empty() && !address.empty() && !status.empty();
}

class Bankz {
 public:
  Bankz(std::string name, std::string address, std::string status, std::int32_t percent,
        std::int32_t capital);

  const std::string& GetName() const { return name_; }
  const std::string& GetAddress() const { return address_; }
  const std::string& GetStatus() const { return status_; }
  std::int32_t GetPercent() const { return percent_; }
  std::int32_t GetCapital() const { return capital_; }

  void SetName(std::string name) { name_ = std::move(name); }
  void SetAddress(std::string address) { address_ = std::move(address); }
  void SetStatus(std::string status) { status_ = std::move(status); }
  void SetPercent(std::int32_t percent) { percent_ = percent; }
  void SetCapital(std::int32_t capital) { capital_ = capital; }

 private:
  std::string name_;
  std::string address_;
  std::string status_;
  std::int32_t percent_;
  std::int32_t capital_;
};
