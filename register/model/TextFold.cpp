#include "TextFold.h"

namespace text_fold {

namespace {

// Lower case of a Windows-1251 byte: Latin, Cyrillic А-Я, Ё and the other
// capitals of the code page that have a small letter.
std::array<unsigned char, 256> Cp1251Lower() {
  std::array<unsigned char, 256> lower{};
  for (int b = 0; b < 256; ++b) lower[b] = static_cast<unsigned char>(b);
  for (int b = 'A'; b <= 'Z'; ++b) lower[b] = static_cast<unsigned char>(b + 32);
  for (int b = 0xC0; b <= 0xDF; ++b) lower[b] = static_cast<unsigned char>(b + 32);
  lower[0xA8] = 0xB8;  // Ё
  lower[0x80] = 0x90;  // Ђ
  lower[0x81] = 0x83;  // Ѓ
  lower[0x8A] = 0x9A;  // Љ
  lower[0x8C] = 0x9C;  // Њ
  lower[0x8D] = 0x9D;  // Ќ
  lower[0x8E] = 0x9E;  // Ћ
  lower[0x8F] = 0x9F;  // Џ
  lower[0xA1] = 0xA2;  // Ў
  lower[0xA3] = 0xBC;  // Ј
  lower[0xA5] = 0xB4;  // Ґ
  lower[0xAA] = 0xBA;  // Є
  lower[0xAF] = 0xBF;  // Ї
  lower[0xB2] = 0xB3;  // І
  lower[0xBD] = 0xBE;  // Ѕ
  return lower;
}

}  // namespace

const std::array<unsigned char, 256> kCp1251Lower = Cp1251Lower();

namespace {

std::array<unsigned char, 256> Cp1251Upper() {
  std::array<unsigned char, 256> upper{};
  for (int b = 0; b < 256; ++b) upper[b] = static_cast<unsigned char>(b);
  for (int b = 0; b < 256; ++b)
    if (kCp1251Lower[b] != b) upper[kCp1251Lower[b]] = static_cast<unsigned char>(b);
  return upper;
}

}  // namespace

const std::array<unsigned char, 256> kCp1251Upper = Cp1251Upper();

// The upper-case form of a folded text, byte for byte.
std::string UpperCp1251(std::string text) {
  for (char& c : text) c = static_cast<char>(kCp1251Upper[static_cast<unsigned char>(c)]);
  return text;
}

std::string UpperUtf8(std::string text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      if (b >= 'a' && b <= 'z') text[i] = static_cast<char>(b - 32);
    } else if ((b == 0xD0 || b == 0xD1) && i + 1 < text.size()) {
      const auto c = static_cast<unsigned char>(text[i + 1]);
      if (b == 0xD0 && c >= 0xB0 && c <= 0xBF) {  // а-п
        text[i + 1] = static_cast<char>(c - 0x20);
      } else if (b == 0xD1 && c >= 0x80 && c <= 0x8F) {  // р-я
        text[i] = static_cast<char>(0xD0);
        text[i + 1] = static_cast<char>(c + 0x20);
      } else if (b == 0xD1 && c >= 0x90 && c <= 0x9F) {  // ѐ-џ
        text[i] = static_cast<char>(0xD0);
        text[i + 1] = static_cast<char>(c - 0x10);
      }
      ++i;
    }
  }
  return text;
}

// Lower case, byte for byte: both forms of the letters folded take as many
// bytes, so a folded text matches a folded needle exactly where the text
// matches it in any case.
void FoldCp1251(char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    p[i] = static_cast<char>(kCp1251Lower[static_cast<unsigned char>(p[i])]);
}

// UTF-8: Latin, and Cyrillic U+0400-U+042F to U+0450-U+044F.
void FoldUtf8(char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(p[i]);
    if (b < 0x80) {
      if (b >= 'A' && b <= 'Z') p[i] = static_cast<char>(b + 32);
    } else if (b == 0xD0 && i + 1 < n) {
      const auto c = static_cast<unsigned char>(p[i + 1]);
      if (c >= 0x90 && c <= 0x9F) {  // А-П
        p[i + 1] = static_cast<char>(c + 0x20);
      } else if (c >= 0xA0 && c <= 0xAF) {  // Р-Я
        p[i] = static_cast<char>(0xD1);
        p[i + 1] = static_cast<char>(c - 0x20);
      } else if (c >= 0x80 && c <= 0x8F) {  // Ѐ-Џ
        p[i] = static_cast<char>(0xD1);
        p[i + 1] = static_cast<char>(c + 0x10);
      }
      ++i;
    }
  }
}

}  // namespace text_fold
