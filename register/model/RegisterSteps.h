#pragma once
// The steps of the register that can be undone. Each step keeps only what it
// needs to go back and forth: an added bank, the bank a change replaced or
// put in, the removed banks' entries and places, a sort's order, the
// register a load replaced.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "History.h"
#include "PackedOrder.h"

class BanksStorage;

// Made just before History::Do does them, from the register as it is then;
// the storage must outlive the history.
std::unique_ptr<HistoryStep> AddBankStep(BanksStorage& storage, std::string_view name,
                                         std::string_view address, std::string_view status,
                                         std::int32_t percent, std::int32_t capital);
// The live banks of `banks` appended behind the register's, in their order
// (a paste); with none, no step.
std::unique_ptr<HistoryStep> AddBanksStep(BanksStorage& storage, BanksStorage banks);
std::unique_ptr<HistoryStep> ChangeBankStep(BanksStorage& storage, std::int32_t place,
                                            std::string_view name, std::string_view address,
                                            std::string_view status, std::int32_t percent,
                                            std::int32_t capital);
// `places` ascending and distinct, of live banks.
std::unique_ptr<HistoryStep> RemoveBanksStep(BanksStorage& storage,
                                             std::vector<std::int32_t> places);
// The same for `count` banks from `first` on.
std::unique_ptr<HistoryStep> RemoveBankRunStep(BanksStorage& storage, std::int32_t first,
                                               std::int32_t count);
// "Удалить банкротов"; finding none, it says so and is no step.
std::unique_ptr<HistoryStep> RemoveBankruptsStep(BanksStorage& storage);
// Sort(key) as a step, its order made as it is first done, under its
// progress; with fewer than two banks no step.
std::unique_ptr<HistoryStep> SortStep(BanksStorage& storage, std::uint8_t key);
// The sort by a column's title that made an order (0: the name … 4: the
// capital), for a step to say what it did.
struct ColumnSorted {
  std::uint8_t Column = 0;
  bool Descending = false;
};
// Any reordering of the live banks, as BanksStorage::Reorder takes it.
std::unique_ptr<HistoryStep> ReorderStep(BanksStorage& storage, std::string name, PackedOrder order,
                                         std::optional<ColumnSorted> sorted = std::nullopt);
// A load already done (History::Push): `replaced` is the register before it,
// `file` what was loaded.
std::unique_ptr<HistoryStep> LoadStep(BanksStorage& storage, BanksStorage replaced,
                                      std::filesystem::path file = {});

// "удаление 3 банков"
std::string RemovalName(std::int64_t banks);
