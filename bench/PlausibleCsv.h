#pragma once
// A CSV of `banks` plausible banks, for the benchmarks that time peers on
// the same file; `vary` may change the i-th bank before it is written.
#include <cstdint>
#include <filesystem>
#include <functional>

#include "PlausibleBanks.h"
#include "SaveRegister.h"
#include "Storage.h"

inline void WritePlausibleCsv(const std::filesystem::path& csv, std::int32_t banks,
                              const std::function<void(std::int32_t, bank_record::Fields&)>& vary) {
  PlausibleBanks plausible;
  BanksStorage storage(0);
  storage.Reserve(banks);
  for (std::int32_t i = 0; i < banks; ++i) {
    bank_record::Fields bank = plausible.Next();
    vary(i, bank);
    storage.Add(bank.Name, bank.Address, bank.Status, bank.Percent, bank.Capital);
  }
  SaveRegister(storage, csv, RegisterFormat::Csv);
}
