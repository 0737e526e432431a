/*
 * Appends a header and one CSV row per whole bank record to the caller's string, and returns the
 * number of leftover bytes that gave no row.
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
  AppendRecordsAsCsv(bankFile.substr(0, records * bank_record::kSize), csv);
  return bankFile.size() % bank_record::kSize;
}

// Writes no header, so records may come in several batches; each must begin at a record's start,
// as a partial record at the end is dropped unreported.
void AppendRecordsAsCsv(std::string_view records, std::string& csv) {
  for (std::size_t at = 0; at + bank_record::kSize <= records.size(); at += bank_record::kSize) {
    const char* record = records.data() + at;
    AppendCsvRowCp1251(csv, bank_record::TextBytes(record, bank_record::kName),
                       bank_record::TextBytes(record, bank_record::kAddress),
                       bank_record::TextBytes(record, bank_record::kStatus),
                       bank_record::IntegerAt(record, bank_record::kPercentOffset),
                       bank_record::IntegerAt(record, bank_record::kCapitalOffset));
  }
}
