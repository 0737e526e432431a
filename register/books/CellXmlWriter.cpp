#include "CellXmlWriter.h"

#include <array>
#include <cstring>
#include <string>

#include "Text.h"

namespace cell_out {

namespace {

// What each byte becomes, as up to eight bytes copied whole and a length;
// kSpecial marks the bytes that need a look around them or more room.
struct Form {
  char Bytes[8] = {};
  std::uint8_t Length = 0;
};
constexpr std::uint8_t kSpecial = 0xFF;

struct Forms {
  std::array<Form, 256> Cp1251;
  std::array<Form, 256> Utf8;
};

void Set(Form& form, std::string_view bytes) {
  std::memcpy(form.Bytes, bytes.data(), bytes.size());
  form.Length = static_cast<std::uint8_t>(bytes.size());
}

std::string Escape(unsigned char byte) {
  static const char kHex[] = "0123456789ABCDEF";
  return std::string("_x00") + kHex[byte >> 4] + kHex[byte & 15] + "_";
}

Forms MakeForms(bool ods) {
  Forms forms;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const char c = static_cast<char>(b);
    Set(forms.Cp1251[b], DecodeCp1251(std::string_view(&c, 1)));
    Set(forms.Utf8[b], std::string_view(&c, 1));
    std::string special;
    bool changed = true;
    if (c == '&') {
      special = "&amp;";
    } else if (c == '<') {
      special = "&lt;";
    } else if (c == '>') {
      special = "&gt;";
    } else if (ods && (c == '\t' || c == '\n' || c == '\r' || c == ' ')) {
      forms.Cp1251[b].Length = forms.Utf8[b].Length = kSpecial;
      continue;
    } else if (!ods && (c == '\r' || c == '_')) {
      forms.Cp1251[b].Length = forms.Utf8[b].Length = kSpecial;
      continue;
    } else if (byte < 0x20 && c != '\t' && c != '\n') {
      special = ods ? std::string() : Escape(byte);
    } else {
      changed = false;
    }
    if (changed) {
      Set(forms.Cp1251[b], special);
      Set(forms.Utf8[b], special);
    }
  }
  // The lead byte of U+F000 .. U+FFFF, among them U+FFFE and U+FFFF, which
  // XML cannot hold.
  forms.Utf8[0xEF].Length = kSpecial;
  return forms;
}

// Made at first use: the code page's own table is a static of another file.
const Forms& XlsxForms() {
  static const Forms forms = MakeForms(false);
  return forms;
}
const Forms& OdsForms() {
  static const Forms forms = MakeForms(true);
  return forms;
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// U+FFFE or U+FFFF at text[i] (UTF-8): no XML character.
bool IsNonCharacter(std::string_view text, std::size_t i) {
  return text.size() - i >= 3 && text[i + 1] == '\xBF' &&
         (text[i + 2] == '\xBE' || text[i + 2] == '\xBF');
}

// Whether text[i] is there and becomes text of the paragraph's own, which
// a blank before it needs to be kept: no tab or line end, nothing left out.
bool KeptAsText(std::string_view text, std::size_t i, bool utf8) {
  if (i >= text.size()) return false;
  const auto c = static_cast<unsigned char>(text[i]);
  return c >= 0x20 && !(utf8 && c == 0xEF && IsNonCharacter(text, i));
}

// "_xHHHH" at text[i]: with a "_" after it, which the next character's own
// escape may bring, a reader would take it for an escape.
bool LooksEscaped(std::string_view text, std::size_t i) {
  if (text.size() - i < 6 || text[i + 1] != 'x') return false;
  for (std::size_t k = 2; k < 6; ++k)
    if (!IsHex(text[i + k])) return false;
  return true;
}

}  // namespace

char* PutXlsxText(char* to, std::string_view text, bool utf8) {
  const std::array<Form, 256>& forms = utf8 ? XlsxForms().Utf8 : XlsxForms().Cp1251;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Form& form = forms[static_cast<unsigned char>(text[i])];
    if (form.Length != kSpecial) {
      std::memcpy(to, form.Bytes, sizeof form.Bytes);
      to += form.Length;
    } else if (text[i] == '\r') {
      to = Put(to, "_x000D_");
    } else if (text[i] == '\xEF') {
      if (IsNonCharacter(text, i)) {
        to = Put(to, text[i + 2] == '\xBE' ? "_xFFFE_" : "_xFFFF_");
        i += 2;
      } else {
        *to++ = text[i];
      }
    } else {
      to = LooksEscaped(text, i) ? Put(to, "_x005F_") : Put(to, "_");
    }
  }
  return to;
}

bool XlsxKeepsSpaces(std::string_view text) {
  if (text.empty()) return false;
  if (text.front() == ' ' || text.back() == ' ') return true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\t' || c == '\n' || c == '\r') return true;
    if (c == ' ' && text[i + 1] == ' ') return true;  // the last is no blank
  }
  return false;
}

char* PutOdsText(char* to, std::string_view text, bool utf8) {
  const std::array<Form, 256>& forms = utf8 ? OdsForms().Utf8 : OdsForms().Cp1251;
  // Whether a blank here would be kept as it is: after a character that is
  // no blank, tab or line end (and before one, KeptAsText).
  bool afterText = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const Form& form = forms[static_cast<unsigned char>(c)];
    if (form.Length != kSpecial) {
      std::memcpy(to, form.Bytes, sizeof form.Bytes);
      to += form.Length;
      afterText = form.Length != 0;
      continue;
    }
    if (c == '\xEF') {
      if (IsNonCharacter(text, i)) {
        i += 2;
      } else {
        *to++ = c;
        afterText = true;
      }
      continue;
    }
    if (c == '\t') {
      to = Put(to, "<text:tab/>");
      afterText = false;
      continue;
    }
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      to = Put(to, "<text:line-break/>");
      afterText = false;
      continue;
    }
    std::size_t run = 1;
    while (i + run < text.size() && text[i + run] == ' ') ++run;
    std::size_t coded = run;
    if (afterText && KeptAsText(text, i + run, utf8)) {
      *to++ = ' ';
      --coded;
    }
    if (coded == 1) {
      to = Put(to, "<text:s/>");
    } else if (coded > 1) {
      to = Put(to, "<text:s text:c=\"");
      to = PutNumber(to, static_cast<std::int64_t>(coded));
      to = Put(to, "\"/>");
    }
    i += run - 1;
    afterText = false;
  }
  return to;
}

namespace {

// `special`: the longest form of each byte the tables leave to a look
// around it.
template <class Special>
std::uint64_t MostOf(std::string_view text, const std::array<Form, 256>& forms, Special special) {
  std::uint64_t most = 0;
  for (const char c : text) {
    const std::uint8_t length = forms[static_cast<unsigned char>(c)].Length;
    most += length != kSpecial ? length : special(c);
  }
  return most;
}

}  // namespace

std::uint64_t XlsxTextMost(std::string_view text, bool utf8) {
  // "_x000D_" for a CR, "_x005F_" for a "_".
  return MostOf(text, utf8 ? XlsxForms().Utf8 : XlsxForms().Cp1251, [](char) { return 7; });
}

std::uint64_t OdsTextMost(std::string_view text, bool utf8) {
  // A blank at most 10 (two of them as <text:s text:c="2"/>), a tab 11, a
  // line end 18.
  return MostOf(text, utf8 ? OdsForms().Utf8 : OdsForms().Cp1251, [](char c) {
    return c == ' ' ? 10 : c == '\t' ? 11 : 18;
  });
}

std::int32_t CharCount(std::string_view text, bool utf8) {
  if (!utf8) return static_cast<std::int32_t>(text.size());
  std::int32_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

char* PutNumber(char* to, std::int64_t value) {
  std::uint64_t magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) {
    *to++ = '-';
    magnitude = 0 - magnitude;
  }
  char digits[20];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (n > 0) *to++ = digits[--n];
  return to;
}

std::int32_t NumberWidth(std::int64_t value) {
  char digits[24];
  return static_cast<std::int32_t>(PutNumber(digits, value) - digits);
}

char* Put(char* to, std::string_view bytes) {
  std::memcpy(to, bytes.data(), bytes.size());
  return to + bytes.size();
}

std::string Escaped(std::string_view utf8) {
  std::string out(TextMost(utf8.size()), '\0');
  out.resize(static_cast<std::size_t>(PutXlsxText(out.data(), utf8, true) - out.data()));
  return out;
}

}  // namespace cell_out
