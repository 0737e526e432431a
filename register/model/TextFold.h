#pragma once
// Letters in any case, as find and the filter compare them: Latin and
// Cyrillic (Ё with ё, apart from е) folded to lower case, in Windows-1251 or
// UTF-8. Both cases of a folded letter take as many bytes, so a folded text
// holds a folded needle exactly where the text holds it in any case.
#include <array>
#include <cstddef>
#include <string>

namespace text_fold {

extern const std::array<unsigned char, 256> kCp1251Lower;
extern const std::array<unsigned char, 256> kCp1251Upper;

void FoldCp1251(char* p, std::size_t n);
void FoldUtf8(char* p, std::size_t n);
// The upper-case form of a folded text, byte for byte.
std::string UpperCp1251(std::string text);
std::string UpperUtf8(std::string text);

}  // namespace text_fold
