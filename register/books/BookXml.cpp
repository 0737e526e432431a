#include "BookXml.h"

#include <expat.h>

#include <climits>
#include <cstring>
#include <new>
#include <utility>

#include "BookRefusal.h"

namespace {

// Between a namespace and a local name in the names expat gives.
constexpr char kSeparator = '\x01';

}  // namespace

XmlName SplitXmlName(const char* name) {
  const std::string_view whole(name);
  const std::size_t at = whole.find(kSeparator);
  if (at == std::string_view::npos) return {{}, whole};
  return {whole.substr(0, at), whole.substr(at + 1)};
}

const char* XmlAttribute(const char** attributes, std::string_view local, std::string_view uri) {
  for (const char** a = attributes; *a; a += 2) {
    const XmlName name = SplitXmlName(*a);
    if (name.Local == local && name.Uri == uri) return a[1];
  }
  return nullptr;
}

BookXml::BookXml(std::string part, BookXmlHandler& handler)
    : part_(std::move(part)), handler_(handler), parser_(XML_ParserCreateNS(nullptr, kSeparator)) {
  if (!parser_) throw std::bad_alloc();
  XML_SetUserData(parser_, this);
  XML_SetElementHandler(
      parser_,
      [](void* self, const XML_Char* name, const XML_Char** attributes) {
        auto& xml = *static_cast<BookXml*>(self);
        xml.Guarded([&] {
          const XmlName n = SplitXmlName(name);
          xml.handler_.Start(n.Uri, n.Local, attributes);
        });
      },
      [](void* self, const XML_Char* name) {
        auto& xml = *static_cast<BookXml*>(self);
        xml.Guarded([&] {
          const XmlName n = SplitXmlName(name);
          xml.handler_.End(n.Uri, n.Local);
        });
      });
  XML_SetCharacterDataHandler(parser_, [](void* self, const XML_Char* text, int size) {
    auto& xml = *static_cast<BookXml*>(self);
    xml.Guarded([&] { xml.handler_.Text(std::string_view(text, static_cast<std::size_t>(size))); });
  });
  XML_SetStartDoctypeDeclHandler(
      parser_, [](void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        auto& xml = *static_cast<BookXml*>(self);
        xml.doctype_ = true;
        XML_StopParser(xml.parser_, XML_FALSE);
      });
}

BookXml::~BookXml() { XML_ParserFree(parser_); }

void BookXml::Feed(std::string_view bytes) {
  // expat takes an int's worth at a time.
  while (!bytes.empty()) {
    const std::size_t n = std::min<std::size_t>(bytes.size(), INT_MAX / 2);
    Parse(bytes.data(), n, false);
    bytes.remove_prefix(n);
  }
}

void BookXml::Finish() { Parse("", 0, true); }

void BookXml::Parse(const char* bytes, std::size_t size, bool last) {
  const bool parsed = XML_Parse(parser_, bytes, static_cast<int>(size), last) == XML_STATUS_OK;
  if (thrown_) std::rethrow_exception(std::exchange(thrown_, nullptr));
  if (parsed) return;
  if (doctype_)
    throw BookRefusal("часть «" + part_ +
                      "» объявляет DTD, а книги её не объявляют: файл не книга");
  const XML_Error code = XML_GetErrorCode(parser_);
  if (code == XML_ERROR_NO_MEMORY) throw std::bad_alloc();
  throw BookRefusal("часть «" + part_ + "» повреждена: строка " +
                    std::to_string(XML_GetCurrentLineNumber(parser_)) + ", " +
                    XML_ErrorString(code));
}

template <class Call>
void BookXml::Guarded(const Call& call) {
  // Nothing is thrown through expat's C frames: the parser is stopped and
  // the exception thrown again once it has returned.
  if (thrown_) return;
  try {
    call();
  } catch (...) {
    thrown_ = std::current_exception();
    XML_StopParser(parser_, XML_FALSE);
  }
}
