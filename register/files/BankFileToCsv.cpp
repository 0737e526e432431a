#include "BankFileToCsv.h"

#include "BankCsvWriter.h"
#include "BankRecord.h"
#include "Text.h"

std::size_t BankFileToCsv(std::string_view bankFile, std::string& csv) {
  const std::size_t records = bankFile.size() / bank_record::kSize;
  // Rows are mostly shorter than their records; one growth at most.
  csv.reserve(csv.size() + records * bank_record::kSize + 64);
  AppendCsvHeader(csv);
  AppendRecordsAsCsv(bankFile.substr(0, records * bank_record::kSize), csv);
  return bankFile.size() % bank_record::kSize;
}

void AppendRecordsAsCsv(std::string_view records, std::string& csv) {
  for (std::size_t at = 0; at + bank_record::kSize <= records.size(); at += bank_record::kSize) {
    const bank_record::Fields bank = bank_record::Decode(records.data() + at);
    AppendCsvRow(csv, bank.Name, bank.Address, bank.Status, bank.Percent, bank.Capital);
  }
}
