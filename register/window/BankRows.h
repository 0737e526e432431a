#pragma once
// The grid rows of the register's live banks, made when the grid reads them:
// the row number, a carriage return and the bank's ItemText. The grid may
// paint while a long command runs (its progress lets events through); the
// register's work changes nothing before its last report, so the rows read
// then are still those of the last display.
#include <memory>
#include <string>

#include "GridRowStore.h"
#include "Numbers.h"
#include "Storage.h"

class BankRows final : public grid::RowSource {
 public:
  explicit BankRows(std::shared_ptr<const BanksStorage> storage) : storage_(std::move(storage)) {}

  void AppendRowText(std::string& out, int index) const override {
    out += FormatInteger(index + 1);
    out += '\r';
    storage_->AppendItemText(out, index);
  }

 private:
  // Shared, so that the grid can never read a register that is gone.
  std::shared_ptr<const BanksStorage> storage_;
};
