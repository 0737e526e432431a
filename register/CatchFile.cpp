/*
 * Turns the records of a source into banks of a fresh register, which replaces the caller's only
 * after the source is read to its end and closed. LoadFromFile opens the file and passes it on to
 * the same loop that other record sources can use.
 */
#include "CatchFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "BankRecord.h"
#include "MessageBox.h"
#include "Progress.h"
#include "RecordFile.h"
#include "Storage.h"

using Record = bank_record::Bytes;

void LoadFromRecords(BanksStorage& storage, RecordSource& records, Progress* progress) {
  // Built aside, so that an error half-way leaves the register whole.
  BanksStorage loaded(0);
  const std::int64_t total = records.RecordsAhead();
  loaded.Reserve(total);
  Record record;
  std::int64_t done = 0;
  while (!records.Eof()) {
    // Reports before reading records 0, 16384, 32768 and so on; a null progress skips it.
    if (progress && done % 16384 == 0) ReportProgress(progress, done, total);
    ++done;
    records.Read(record.data());
    bank_record::Fields bank = bank_record::Decode(record.data());
    loaded.Add(std::move(bank.Name), std::move(bank.Address), std::move(bank.Status), bank.Percent, bank.Capital);
  }
  records.Close();
  storage = std::move(loaded);
}

void LoadFromFile(BanksStorage& storage, const std::filesystem::path& file, Progress* progress) {
  RecordFile records(kBankFileRecordSize);
  if (records.Open(file) != 0) {
    ShowMessageBox("Указанного файла нет", MessageKind::Warning);
    return;
  }
  LoadFromRecords(storage, records, progress);
}
