/*
 * Reads bank records one by one into a separate store and moves that over the register's once the
 * source is closed. LoadFromFile only opens the file and hands it on, so replacing the banks
 * happens in one place.
 */
#include "CatchFile.h"

#include <cstdint>

#include "BankRecord.h"
#include "MessageBox.h"
#include "Progress.h"
#include "RecordFile.h"
#include "Storage.h"

namespace {

// Records between two progress reports: well under a millisecond of work.
constexpr std::int64_t kReportEvery = 16384;

}  // namespace

void LoadFromRecords(BanksStorage& storage, RecordSource& records, Progress* progress) {
  using bank_record::TextBytes;
  // Built aside, so that an error half-way leaves the register whole.
  BanksStorage loaded(0);
  const std::int64_t total = records.RecordsAhead();
  loaded.Reserve(total);
  bank_record::Bytes record;
  const char* r = record.data();
  std::int64_t done = 0;
  while (!records.Eof()) {
    // Zero counts as a multiple too, so the first report comes before any record is read.
    if (progress && done % kReportEvery == 0) ReportProgress(progress, done, total);
    ++done;
    // One buffer serves every record: the text views into it hold only until the next Read.
    records.Read(record.data());
    loaded.AddCp1251(TextBytes(r, bank_record::kName), TextBytes(r, bank_record::kAddress),
                     TextBytes(r, bank_record::kStatus),
                     bank_record::IntegerAt(r, bank_record::kPercentOffset),
                     bank_record::IntegerAt(r, bank_record::kCapitalOffset));
  }
  // Closed before the move, so that an error thrown here still finds the register untouched.
  records.Close();
  storage = std::move(loaded);
}

bool LoadFromFile(BanksStorage& storage, const std::filesystem::path& file, Progress* progress) {
  RecordFile records(kBankFileRecordSize);
  if (records.Open(file) != 0) {
    ShowMessageBox("Указанного файла нет", MessageKind::Warning);
    return false;
  }
  LoadFromRecords(storage, records, progress);
  return true;
}
