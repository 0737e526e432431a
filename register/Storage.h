#pragma once
// The register: the live banks first, then inactive entries (placeholders of
// a new register, or banks that RemoveBankrupts moved out).
#include <cstdint>
#include <string>
#include <vector>

#include "Bank_Z.h"

class Progress;

class BanksStorage {
 public:
  // size placeholders (none for size <= 0) and no live bank.
  explicit BanksStorage(std::int32_t size);

  void Clear();
  std::int32_t Count() const { return count_; }
  // Appends a bank behind the live ones, discarding every inactive entry.
  void Add(std::string name, std::string address, std::string status,
           std::int32_t percent, std::int32_t capital);
  // Name, address, status, percent, capital joined by CR.
  // 0 <= i < Length().
  std::string ItemText(std::int32_t i) const;
  // The same text appended to `out`, for callers that build many rows in
  // one buffer.
  void AppendItemText(std::string& out, std::int32_t i) const;
  // key 1: by capital, 0: by percent, descending and stable; others: no-op.
  // With a progress, Cancelled may be thrown, the order then unchanged.
  void Sort(std::uint8_t key, Progress* progress = nullptr);
  // switch 1 moves the bankrupts (capital 0) out of the live region;
  // "Никаких банкротов, сэр" when none moved. With a progress, Cancelled
  // may be thrown, the register then unchanged and no notice shown.
  void RemoveBankrupts(std::uint8_t sw, Progress* progress = nullptr);

  // The number of entries, inactive ones included.
  std::int64_t Length() const;
  // The bank at a position, 0 <= i < Length() (a placeholder included).
  const Bankz& Item(std::int32_t i) const;

  // Room for this many banks without reallocation; only a hint, so a
  // request that memory cannot meet is ignored.
  void Reserve(std::int64_t banks);

 private:
  std::vector<Bankz> items_;
  // Placeholders behind items_, made only when looked at.
  std::int32_t placeholders_ = 0;
  std::int32_t count_ = 0;
};
