// Any text through the workbook writers' cell XML, read back by expat as a
// spreadsheet's reader reads it: always well-formed, and the very text
// back. The .xlsx form keeps every character (Excel's _xHHHH_ escapes read
// back); the .ods form keeps blanks, tabs and line ends under the format's
// rule that a reader collapses the blanks of the paragraph's own text, and
// leaves out what XML cannot hold. The first byte picks the text's
// encoding: Windows-1251 (any bytes) or UTF-8 (valid texts only, as typing
// gives them).
#include <expat.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "CellXmlWriter.h"
#include "FuzzChecks.h"
#include "Text.h"

namespace {

struct Parsed {
  std::string Text;
  bool Ods = false;
  // A blank of the paragraph's own text, kept only when text follows: the
  // strictest reading, so that the writer relies on no reader's leniency.
  bool Blank = false;

  void Put(char c) {
    if (Blank) Text += ' ';
    Blank = false;
    Text += c;
  }
};

void Characters(void* user, const XML_Char* data, int length) {
  auto* parsed = static_cast<Parsed*>(user);
  const std::string_view chars(data, static_cast<std::size_t>(length));
  if (!parsed->Ods) {
    parsed->Text += chars;
    return;
  }
  // ODF: blanks of the paragraph's own text collapse, and none is kept at
  // its start or after another blank, tab or line end.
  for (const char c : chars) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      const char last = parsed->Text.empty() ? ' ' : parsed->Text.back();
      if (last != ' ' && last != '\t' && last != '\n') parsed->Blank = true;
    } else {
      parsed->Put(c);
    }
  }
}

void Start(void* user, const XML_Char* name, const XML_Char** attributes) {
  auto* parsed = static_cast<Parsed*>(user);
  const std::string_view element(name);
  if (element == "text:tab" || element == "text:line-break") {
    parsed->Blank = false;
    parsed->Text += element == "text:tab" ? '\t' : '\n';
  }
  if (element == "text:s") {
    long count = 1;
    for (int k = 0; attributes[k]; k += 2)
      if (std::string_view(attributes[k]) == "text:c") count = std::stol(attributes[k + 1]);
    FUZZ_CHECK(count >= 1);
    for (long k = 0; k < count; ++k) parsed->Put(' ');
  }
}

// The character data of a whole document; false when expat refuses it.
bool Parse(const std::string& xml, bool ods, std::string& text) {
  Parsed parsed;
  parsed.Ods = ods;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &parsed);
  XML_SetCharacterDataHandler(parser, Characters);
  XML_SetStartElementHandler(parser, Start);
  const bool ok = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  text = parsed.Text;  // a blank still waiting ends the paragraph: dropped
  return ok;
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Excel's reading of _xHHHH_.
std::string Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_' && text.size() - i >= 7 && text[i + 1] == 'x' && text[i + 6] == '_' &&
        IsHex(text[i + 2]) && IsHex(text[i + 3]) && IsHex(text[i + 4]) && IsHex(text[i + 5])) {
      AppendUtf8(
          out, static_cast<char32_t>(std::stoul(std::string(text.substr(i + 2, 4)), nullptr, 16)));
      i += 6;
    } else {
      out += text[i];
    }
  }
  return out;
}

// What the .ods form keeps of a text: line ends as LF, no character XML
// cannot hold.
std::string OdsKept(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += '\n';
    } else if (c < 0x20 && c != '\t' && c != '\n') {
      continue;
    } else if (c == 0xEF && text.size() - i >= 3 && text[i + 1] == '\xBF' &&
               (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool utf8 = (data[0] & 1) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (utf8 && Utf8Characters(text) < 0) return 0;
  const std::string unicode = utf8 ? std::string(text) : DecodeCp1251(text);

  std::string cells(cell_out::TextMost(text.size()), '\0');
  const std::size_t xlsxSize =
      static_cast<std::size_t>(cell_out::PutXlsxText(cells.data(), text, utf8) - cells.data());
  FUZZ_CHECK(xlsxSize <= cell_out::XlsxTextMost(text, utf8));
  std::string parsed;
  FUZZ_CHECK(
      Parse("<t xml:space=\"preserve\">" + cells.substr(0, xlsxSize) + "</t>", false, parsed));
  FUZZ_CHECK(Unescaped(parsed) == unicode);

  const std::size_t odsSize =
      static_cast<std::size_t>(cell_out::PutOdsText(cells.data(), text, utf8) - cells.data());
  FUZZ_CHECK(odsSize <= cell_out::OdsTextMost(text, utf8));
  FUZZ_CHECK(Parse("<text:p>" + cells.substr(0, odsSize) + "</text:p>", true, parsed));
  FUZZ_CHECK(parsed == OdsKept(unicode));
  return 0;
}
