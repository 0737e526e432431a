#pragma once
// The bytes of a CSV file as UTF-8 text, whatever spreadsheets saved them
// in: UTF-8 with or without a byte-order mark, UTF-16 with one (Excel's
// "Текст Юникод"), or else, when the bytes are no UTF-8, Windows-1251.
#include <string>
#include <string_view>

enum class CsvEncoding { Utf8, Utf16, Cp1251 };

class CsvText {
 public:
  // Valid UTF-8 stays where it is (no copy of a large file); the other
  // encodings are converted into a buffer of the object's own.
  explicit CsvText(std::string_view bytes);
  CsvText(const CsvText&) = delete;
  CsvText& operator=(const CsvText&) = delete;

  std::string_view Utf8() const { return text_; }
  CsvEncoding Encoding() const { return encoding_; }

 private:
  std::string converted_;
  std::string_view text_;
  CsvEncoding encoding_ = CsvEncoding::Utf8;
};

// What a spreadsheet program's own file is, when the bytes are one rather
// than text: «книга .xlsx или .ods (архив ZIP)»; empty for anything else.
std::string_view WorkbookKind(std::string_view bytes);

// The offset of the first byte that is no strict UTF-8; npos when none is.
std::size_t FirstNonUtf8(std::string_view bytes);
