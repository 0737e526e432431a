#pragma once
// What the crash sessions do, in a form both sides share: banks made from
// numbers (so that a register of a million is small in the model, and every
// order of texts is the order of the numbers), the files a session loads,
// the lines a session writes for each step before and after the window
// did it, and a plain model of the register with its undo and redo.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace crash {

struct Bank {
  std::uint32_t Name = 0;
  std::uint32_t Address = 0;
  std::uint8_t Status = 0;
  std::int32_t Percent = 0;
  std::int32_t Capital = 0;
  bool operator==(const Bank&) const = default;
};

inline const char* const kStatuses[] = {"Городской", "Кооперативный", "Частный"};

inline std::string NameText(std::uint32_t n) {
  char text[32];
  std::snprintf(text, sizeof text, "Банк %07u", n % 10000000);
  return text;
}
inline std::string AddressText(std::uint32_t n) {
  char text[32];
  std::snprintf(text, sizeof text, "Адрес %06u", n % 1000000);
  return text;
}
// As the register's ItemText gives it.
inline std::string ItemText(const Bank& bank) {
  return NameText(bank.Name) + "\r" + AddressText(bank.Address) + "\r" +
         kStatuses[bank.Status % 3] + "\r" + std::to_string(bank.Percent) + "\r" +
         std::to_string(bank.Capital);
}

// The banks of the files a session loads: file k holds kFileBanks[k].
inline constexpr std::int32_t kFileBanks[] = {0, 7, 300, 5000, 1000000};
inline Bank FileBank(int file, std::int32_t i) {
  const auto u = static_cast<std::uint32_t>(i);
  return Bank{u * 7919u % 9999991u, u * 31u + static_cast<std::uint32_t>(file),
              static_cast<std::uint8_t>(u % 3), static_cast<std::int32_t>(u * 13 % 40),
              static_cast<std::int32_t>(u % 11 == 0 ? 0 : u * 37 % 5000)};
}
inline std::vector<Bank> FileBanks(int file) {
  std::vector<Bank> banks;
  banks.reserve(static_cast<std::size_t>(kFileBanks[file]));
  for (std::int32_t i = 0; i < kFileBanks[file]; ++i) banks.push_back(FileBank(file, i));
  return banks;
}

// The register and its history as the window's: at most 100 steps kept.
class Model {
 public:
  const std::vector<Bank>& Banks() const { return states_[at_]; }
  bool CanUndo() const { return at_ > 0; }
  bool CanRedo() const { return at_ + 1 < states_.size(); }
  void Undo() { --at_; }
  void Redo() { ++at_; }
  // A step: the register after it, made from the one before.
  template <class Change>
  void Do(Change change) {
    std::vector<Bank> next = Banks();
    change(next);
    states_.resize(at_ + 1);
    states_.push_back(std::move(next));
    ++at_;
    if (states_.size() > 101) {
      states_.erase(states_.begin());
      --at_;
    }
  }

  static void RemoveBankrupts(std::vector<Bank>& banks) {
    // Each bankrupt changes places with the last live bank, from the end.
    std::size_t count = banks.size();
    for (std::size_t i = banks.size(); i-- > 0;) {
      if (banks[i].Capital != 0) continue;
      std::swap(banks[i], banks[count - 1]);
      --count;
    }
    banks.resize(count);
  }
  // key 1: capital, 0: percent, descending, stable.
  static void Sort(std::vector<Bank>& banks, int key) {
    std::stable_sort(banks.begin(), banks.end(), [key](const Bank& a, const Bank& b) {
      return key == 1 ? a.Capital > b.Capital : a.Percent > b.Percent;
    });
  }
  static void ColumnSort(std::vector<Bank>& banks, int column, bool descending) {
    const auto key = [column](const Bank& bank) -> std::int64_t {
      switch (column) {
        case 0:
          return bank.Name % 10000000;
        case 1:
          return bank.Address % 1000000;
        case 2:
          return bank.Status % 3;
        case 3:
          return bank.Percent;
        default:
          return bank.Capital;
      }
    };
    std::stable_sort(banks.begin(), banks.end(), [&](const Bank& a, const Bank& b) {
      return descending ? key(a) > key(b) : key(a) < key(b);
    });
  }

 private:
  std::vector<std::vector<Bank>> states_{{}};
  std::size_t at_ = 0;
};

}  // namespace crash
