#pragma once
// What a step of the history did, told by its values rather than by the
// banks it keeps: enough to do it again on the same register. A journal of
// the changes is written from this.
#include <cstdint>
#include <filesystem>
#include <span>

#include "BankView.h"

class BanksStorage;

class StepDescriber {
 public:
  virtual ~StepDescriber() = default;
  // A bank as the register holds it, appended behind the live ones.
  virtual void AddBank(const BankView& bank) = 0;
  // The live banks of `banks` appended in their order (a paste).
  virtual void AddBanks(const BanksStorage& banks) = 0;
  // The bank at `place` now holds `bank`.
  virtual void ChangeBank(std::int32_t place, const BankView& bank) = 0;
  // The live banks at `places` (ascending) taken out.
  virtual void RemoveBanks(std::span<const std::int32_t> places) = 0;
  virtual void RemoveBankrupts() = 0;
  // Sort(key).
  virtual void Sort(std::uint8_t key) = 0;
  // The sort by a column's title (0: the name … 4: the capital).
  virtual void ColumnSort(std::uint8_t column, bool descending) = 0;
  // The register replaced by the file's banks.
  virtual void Load(const std::filesystem::path& file) = 0;
  // A step that cannot say what it did.
  virtual void Unknown() = 0;
};
