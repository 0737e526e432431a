#pragma once
// Texts are std::string in UTF-8 inside the programs. Bank files hold
// Windows-1251 bytes; these helpers translate and apply that code page's
// upper-casing rules.
#include <cstddef>
#include <string>
#include <string_view>

// Every byte becomes exactly one character (0x98, unassigned, becomes U+0098).
std::string DecodeCp1251(std::string_view bytes);

// The same decoding into a caller's buffer, for stores that keep many
// texts back to back: the size it takes, then the writing, which returns
// the end of what it wrote.
std::size_t Cp1251Utf8Size(std::string_view bytes);
char* DecodeCp1251To(std::string_view bytes, char* out);

// The reverse, for writers of bank files; a character outside the code page
// becomes '?'.
std::string EncodeCp1251(std::string_view utf8);

// The exact reverse of DecodeCp1251, appended to `out`: one byte per
// character. Stops at the first character that the code page lacks or at
// bytes that are no strict UTF-8 (overlong forms and surrogates included),
// and returns that byte offset in `utf8`; npos when every character was
// encoded.
std::size_t EncodeCp1251Exact(std::string_view utf8, std::string& out);
// The same into a caller's buffer with room for utf8.size() bytes: returns
// the end of what it wrote, and sets `stop` to where it stopped (npos when
// it did not).
char* EncodeCp1251ExactTo(std::string_view utf8, char* out, std::size_t& stop);

// One code point in UTF-8, appended to `out`.
void AppendUtf8(std::string& out, char32_t cp);

// The length of the strict UTF-8 character at utf8[pos], 0 when it is none.
std::size_t Utf8CharacterLength(std::string_view utf8, std::size_t pos);

// The text with its first character upper-cased as the Windows-1251 locale
// does it (Latin a-z, Cyrillic а-я, ё and the other Cyrillic lower-case
// letters of the code page); everything else stays as it is.
std::string UpperCaseFirst(std::string_view utf8);

// The upper-case form of one Windows-1251 character: the byte whose
// decoding is UpperCaseFirst of this one's.
char UpperCaseCp1251(char byte);

// The same in place. Every upper-case form has the UTF-8 length of its
// lower-case one, so the text keeps its size.
void UpperCaseFirstInPlace(char* utf8, std::size_t size);
