#pragma once
// A run of the register's banks, in order, with their texts copied side by
// side. After a sort a bank's texts lie anywhere in the store: a pass that
// works on each bank where its texts lie waits for memory at every bank,
// since its stores hold up the reads asked for ahead. Gathered first in a
// loop that does little else, the reads overlap, and the work then runs
// from memory close at hand.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BankView.h"

class BanksStorage;

class BankRun {
 public:
  // Copies the banks first .. end - 1 (live ones); the memory of an earlier
  // run is kept for the next.
  void Gather(const BanksStorage& storage, std::int32_t first, std::int32_t end);

  std::int32_t First() const { return first_; }
  std::int32_t Count() const { return static_cast<std::int32_t>(banks_.size()); }
  // The run's k-th bank, as the register's Item(First() + k) gives it.
  BankView Item(std::int32_t k) const {
    const Bank& bank = banks_[static_cast<std::size_t>(k)];
    return BankView(BankTexts::Read(bytes_.data() + bank.At), bank.Percent, bank.Capital);
  }
  // Bytes that may be read past the end of any of the run's texts.
  static constexpr std::size_t kSlack = 64;

 private:
  struct Bank {
    std::size_t At;
    std::int32_t Percent;
    std::int32_t Capital;
  };
  std::int32_t first_ = 0;
  std::string bytes_;
  std::vector<Bank> banks_;
};
