#pragma once
// A bank's texts and numbers as the XML of a workbook's cells, written into
// a caller's buffer: both workbook writers put millions of them.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cell_out {

// The most bytes that one of the Put… functions writes for a text of
// `bytes` stored bytes, with room for the whole-word copies past the end.
constexpr std::size_t TextMost(std::size_t bytes) { return 18 * bytes + 16; }

// The text (Windows-1251, or UTF-8 when `utf8`) as UTF-8 element content of
// an .xlsx string: "&", "<" and ">" as entities, control characters (and
// CR, which XML would turn into LF) and U+FFFE and U+FFFF as Excel's
// _xHHHH_, and a "_" that could read as such an escape (one before
// "xHHHH") as _x005F_. Returns the end. A UTF-8 text must be valid UTF-8.
char* PutXlsxText(char* to, std::string_view text, bool utf8);
// Whether the text needs xml:space="preserve" to keep its blanks: a blank at
// either end, two together, a tab or a line end.
bool XlsxKeepsSpaces(std::string_view text);

// The text as the content of an .ods paragraph: a blank that a reader would
// drop or merge (at either end, after another, after a tab or a line end)
// as <text:s/>, runs as <text:s text:c="N"/>; tab as <text:tab/>, a line
// end (LF, CR or CR LF) as <text:line-break/>; other control characters
// and U+FFFE and U+FFFF, which XML cannot hold, are left out.
char* PutOdsText(char* to, std::string_view text, bool utf8);

// The most bytes PutXlsxText and PutOdsText write for this very text (a
// blank of .ods, a CR and a "_" taken as their longest forms), for a
// workbook's bound of its size.
std::uint64_t XlsxTextMost(std::string_view text, bool utf8);
std::uint64_t OdsTextMost(std::string_view text, bool utf8);

// The characters of the text, as the column's width counts them.
std::int32_t CharCount(std::string_view text, bool utf8);

char* PutNumber(char* to, std::int64_t value);
// The digits and sign PutNumber writes.
std::int32_t NumberWidth(std::int64_t value);

// Bytes copied to `to`; the end of what was written.
char* Put(char* to, std::string_view bytes);
// A UTF-8 text escaped for XML, as PutXlsxText writes it.
std::string Escaped(std::string_view utf8);

}  // namespace cell_out
