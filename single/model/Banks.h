#pragma once
// The one bank object of Ledgeone. It keeps its values exactly as given and
// announces its creation and its deletion in a message box.
#include <cstdint>
#include <string>
#include <utility>

class Banks {
 public:
  // Stores the values, then shows "Объект "Банк" был создан".
  Banks(std::string name, std::string address, std::string status, std::int32_t percent);
  // Shows "Объект "Банк" был удален" while the values are still intact.
  ~Banks();
  Banks(const Banks&) = delete;
  Banks& operator=(const Banks&) = delete;

  const std::string& GetName() const { return Name; }
  const std::string& GetAddress() const { return Address; }
  const std::string& GetStatus() const { return Status; }
  std::int32_t GetPercent() const { return Percent; }

  void SetName(std::string name) { Name = std::move(name); }
  void SetAddress(std::string address) { Address = std::move(address); }
  void SetStatus(std::string status) { Status = std::move(status); }
  void SetPercent(std::int32_t percent) { Percent = percent; }

 private:
  std::string Name;
  std::string Address;
  std::string Status;
  std::int32_t Percent;
};
