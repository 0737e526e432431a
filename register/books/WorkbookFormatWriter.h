#pragma once
// What the workbook writer asks of one format (.xlsx or .ods): the parts
// around the sheets, and each sheet's rows. The writer makes the rows in
// pieces on every core and hands them to the format's entries in order.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "BankTexts.h"

class BankRun;
class ZipWriter;

// The workbook as a whole, known before any row is written.
struct BookShape {
  std::int64_t Banks = 0;
  std::int32_t BanksPerSheet = 0;
  int Sheets = 1;
  // Each column's width in characters: the widest of its title and cells.
  std::array<std::int32_t, 5> Widths{};
  // Whether a sheet's XML, or all the sheets' together, may reach 4 GiB.
  bool Large = false;
  bool LargeBook = false;

  std::int64_t SheetBanks(int sheet) const;
};

// Rows of a piece, grown as needed and kept from piece to piece; the rows
// are the first Used bytes.
struct SheetRows {
  std::string Bytes;
  std::size_t Used = 0;
  // Room for `most` more bytes at At().
  char* Room(std::size_t most);
  char* At() { return Bytes.data() + Used; }
  void Advance(char* end) { Used = static_cast<std::size_t>(end - Bytes.data()); }
};

class WorkbookFormatWriter {
 public:
  virtual ~WorkbookFormatWriter() = default;
  // The entries before the sheets.
  virtual void Start(ZipWriter& zip, const BookShape& shape) const = 0;
  virtual void StartSheet(ZipWriter& zip, const BookShape& shape, int sheet) const = 0;
  // The most bytes a bank's row takes, for the bound of a sheet's size.
  virtual std::uint64_t RowMost(const BankTexts::Stored& texts) const = 0;
  // The rows of banks, the first of them on the sheet's row `firstRow`
  // (counted from 1, the header being row 1). Called on any thread.
  virtual void PutRows(const BankRun& banks, std::int64_t firstRow, SheetRows& rows) const = 0;
  // The sheet's end.
  virtual void EndSheet(ZipWriter& zip, const BookShape& shape, int sheet) const = 0;
};
