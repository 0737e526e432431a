#pragma once
// The two workbook formats read into a BookTable, streaming: an .xlsx
// (Office Open XML) and an .ods (OpenDocument) archive. Progress is
// reported by the inflated bytes, at least every few hundred kilobytes;
// Cancelled is thrown through it. A book that cannot be read is refused
// with BookRefusal.
#include <cstddef>

#include "BookBlocks.h"

class BookArchive;
class BookTable;
class Progress;

// Large parts are cut into blocks of about `blockBytes`.
void ReadXlsx(const BookArchive& archive, BookTable& table, Progress* progress = nullptr,
              std::size_t blockBytes = kBookBlockBytes);
void ReadOds(const BookArchive& archive, BookTable& table, Progress* progress = nullptr,
             std::size_t blockBytes = kBookBlockBytes);
