#pragma once
// The .xlsx format (Office Open XML, SpreadsheetML) of a workbook: each
// sheet a part of its own, texts as inline strings (no shared strings to
// gather across all sheets, so that every core makes rows alone).
#include "WorkbookFormatWriter.h"

class XlsxFormat : public WorkbookFormatWriter {
 public:
  void Start(ZipWriter& zip, const BookShape& shape) const override;
  void StartSheet(ZipWriter& zip, const BookShape& shape, int sheet) const override;
  std::uint64_t RowMost(const BankTexts::Stored& texts) const override;
  void PutRows(const BankRun& banks, std::int64_t firstRow, SheetRows& rows) const override;
  void EndSheet(ZipWriter& zip, const BookShape& shape, int sheet) const override;
};
