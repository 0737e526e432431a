#pragma once
// Finding a cell of the register's banks by the text it shows, cell by cell
// in the grid's order (name, address, status, percent, capital of a bank,
// then the next bank), going on from the other end.
#include <cstdint>
#include <optional>
#include <string>

class BanksStorage;
class Progress;

struct CellSearch {
  std::string Text;  // UTF-8, not empty
  bool WholeCell = false;
  bool MatchCase = false;
  int Field = -1;  // 0 name … 4 capital; -1 every field
};

struct BankCell {
  std::int32_t Bank = 0;
  int Field = 0;  // -1: before the bank's first field
  bool operator==(const BankCell&) const = default;
};

struct CellFound {
  std::optional<BankCell> Hit;
  bool Wrapped = false;  // went on from the other end to find it
};

// Searches the banks of the first `banks` rows from the cell after `from`
// (before it, going up), ending with `from` itself. Row r shows the bank at
// places[r], or at place r without places; BankCell::Bank counts rows.
// Letters match whatever their case unless MatchCase, Cyrillic included.
// With a progress, Cancelled may be thrown.
CellFound FindCell(const BanksStorage& storage, std::int32_t banks, const CellSearch& search,
                   BankCell from, bool down, Progress* progress = nullptr,
                   const std::int32_t* places = nullptr);
