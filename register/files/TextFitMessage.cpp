/*
 * Turns the result of fitting a text into the Russian reason shown to the user, taking the
 * offending character from the UTF-8 text by its byte offset.
 */
#include "TextFitMessage.h"

#include <cstdio>

#include "RussianCount.h"
#include "Text.h"

std::string TextFitMessage(const bank_record::TextFit& fit, bank_record::TextArea area,
                           std::string_view utf8) {
  switch (fit.Problem) {
    case bank_record::TextFit::Fits:
      return {};
    case bank_record::TextFit::TooLong:
      return BytesCount(static_cast<std::int64_t>(fit.Bytes)) + ", а в файле место для " +
             std::to_string(area.Room);
    case bank_record::TextFit::NotInCodePage: {
      const std::string_view character = utf8.substr(fit.At, Utf8CharacterLength(utf8, fit.At));
      std::string text = "знака «" + std::string(character) + "»";
      // The code too, for characters that look like others or not at all.
      char32_t cp = 0;
      // Six bits are taken from the lead byte too, so its length marks come along until the mask
      // below drops them: € (E2 82 AC) gathers to 0x220AC, and keeping 12 + 4 bits leaves U+20AC.
      for (const char c : character) cp = (cp << 6) | (static_cast<unsigned char>(c) & 0x3F);
      const unsigned leadBits = character.size() == 2 ? 5 : character.size() == 3 ? 4 : 3;
      cp &= (char32_t{1} << (6 * (character.size() - 1) + leadBits)) - 1;
      char code[16];
      std::snprintf(code, sizeof code, " (U+%04X)", static_cast<unsigned>(cp));
      return text + code + " нет в кодировке Windows-1251";
    }
    case bank_record::TextFit::NotUtf8:
      return "текст не в кодировке UTF-8 (байт " + std::to_string(fit.At + 1) + ")";
  }
  return {};
}
