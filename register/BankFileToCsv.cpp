/*
 * Decodes each whole record where it lies and hands its fields to the CSV writer, holding one
 * decoded record at a time.
 */
#include "BankFileToCsv.h"

#include "BankCsvWriter.h"
#include "BankRecord.h"
#include "Text.h"

std::size_t BankFileToCsv(std::string_view bankFile, std::string& csv) {
  const std::size_t records = bankFile.size() / bank_record::kSize;
  // Rows are mostly shorter than their records; one growth at most.
  csv.reserve(csv.size() + records * bank_record::kSize + 64);
  AppendCsvHeader(csv);
  for (std::size_t k = 0; k < records; ++k) {
    const char* record = bankFile.data() + k * bank_record::kSize;
    const bank_record::Fields bank = bank_record::Decode(record);
    AppendCsvRow(csv, bank.Name, bank.Address, bank.Status, bank.Percent, bank.Capital);
  }
  // A file shorter than one record gives the header alone and its full size here.
  return bankFile.size() % bank_record::kSize;
}
