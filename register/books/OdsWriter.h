#pragma once
// The .ods format (OpenDocument spreadsheet) of a workbook: the mimetype
// entry first and stored, as the format wants it; all sheets in one
// content part; the frozen header in the settings part.
#include "WorkbookFormatWriter.h"

class OdsFormat : public WorkbookFormatWriter {
 public:
  void Start(ZipWriter& zip, const BookShape& shape) const override;
  void StartSheet(ZipWriter& zip, const BookShape& shape, int sheet) const override;
  std::uint64_t RowMost(const BankTexts::Stored& texts) const override;
  void PutRows(const BankRun& banks, std::int64_t firstRow, SheetRows& rows) const override;
  void EndSheet(ZipWriter& zip, const BookShape& shape, int sheet) const override;
};
