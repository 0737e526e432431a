#pragma once
// One bank of the register as a bank file's record or as a CSV row, for a
// save that builds its file in pieces.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "BankRecord.h"
#include "BankView.h"
#include "SaveRegister.h"

namespace bank_row_out {

// How a stored text fits its area, as EncodeText tells it of the text's
// UTF-8 (into `encoded`); Windows-1251 bytes only need their number checked.
bank_record::TextFit FitOf(std::string_view stored, bool utf8, bank_record::TextArea area,
                           std::string& encoded);

// Counts a text that does not fit as it is into `unfit`, keeping the first
// (`row` counted from 1).
void NoteUnfit(UnfitTexts& unfit, std::int32_t row, int field, const bank_record::TextFit& fit,
               std::string_view stored, bool utf8);

// One record, every byte written: a text kept in Windows-1251 copied as it
// is, texts cut at their room, characters the code page lacks as "?". With
// `unfit`, the texts that do not fit as they are are noted there. The bank
// comes from a BankRun, whose texts may be read BankRun::kSlack bytes past
// their end.
void PutRecord(char* record, const BankView& bank, std::string& encoded, UnfitTexts* unfit,
               std::int32_t row);

// CSV rows of a piece. Bytes only grows, so that its memory, kept from piece
// to piece, is cleared once; the rows are its first Used bytes.
struct CsvRows {
  std::string Bytes;
  std::size_t Used = 0;

  std::string_view Rows() const { return std::string_view(Bytes.data(), Used); }
  // Room for `most` more bytes at Bytes.data() + Used.
  char* Room(std::size_t most);
  void Append(std::string_view bytes);
};

void PutCsvRow(CsvRows& rows, const BankView& bank);

}  // namespace bank_row_out
