/*
 * Drives an expat parser over one XML part and passes its elements and text to a handler. Feed,
 * Finish and EndsAtDepth push bytes through Parse; expat calls back Started, Ended and the lambdas
 * set in the constructor, and these reach the handler through Guarded, whose stored exception
 * Parse throws again. depth_ counts the open elements, those of the context text included, and the
 * hiding of events and the keeping of names hang on it. Bytes must come in document order, ended
 * by either Finish or EndsAtDepth.
 */
#include "BookXml.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <utility>

#include "BookRefusal.h"

namespace {

// Between the parts of the names expat gives.
constexpr char kSeparator = '\x01';
// Fed after a block to learn where the parser stands at its end.
constexpr std::string_view kMark = "<ledgerow-block-end/>";
constexpr std::string_view kMarkName = "ledgerow-block-end";

}  // namespace

// The parts come as namespace, local name, prefix. One without a separator has no namespace; one
// with a single separator is in a default namespace and has no prefix. The views point into
// `name`, so they last no longer than it does.
XmlName SplitXmlName(const char* name) {
  const std::string_view whole(name);
  const std::size_t at = whole.find(kSeparator);
  if (at == std::string_view::npos) return {{}, whole, {}};
  const std::string_view rest = whole.substr(at + 1);
  const std::size_t second = rest.find(kSeparator);
  if (second == std::string_view::npos) return {whole.substr(0, at), rest, {}};
  return {whole.substr(0, at), rest.substr(0, second), rest.substr(second + 1)};
}

const char* XmlAttribute(const char** attributes, std::string_view local, std::string_view uri) {
  for (const char** a = attributes; *a; a += 2) {
    const XmlName name = SplitXmlName(*a);
    if (name.Local == local && name.Uri == uri) return a[1];
  }
  return nullptr;
}

std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

BookXml::BookXml(std::string part, BookXmlHandler& handler, const std::string& context)
    : part_(std::move(part)), handler_(handler), parser_(XML_ParserCreateNS(nullptr, kSeparator)) {
  if (!parser_) throw std::bad_alloc();
  // Adds the prefix to the names, which Started needs to rebuild a tag such as "table:table" for
  // the context.
  XML_SetReturnNSTriplet(parser_, XML_TRUE);
  XML_SetUserData(parser_, this);
  XML_SetElementHandler(
      parser_,
      [](void* self, const XML_Char* name, const XML_Char** attributes) {
        static_cast<BookXml*>(self)->Started(name, attributes);
      },
      [](void* self, const XML_Char* name) { static_cast<BookXml*>(self)->Ended(name); });
  XML_SetCharacterDataHandler(parser_, [](void* self, const XML_Char* text, int size) {
    auto& xml = *static_cast<BookXml*>(self);
    if (xml.feedingContext_ || xml.markDepth_ != -1) return;
    xml.Guarded([&] { xml.handler_.Text(std::string_view(text, static_cast<std::size_t>(size))); });
  });
  XML_SetStartNamespaceDeclHandler(
      parser_, [](void* self, const XML_Char* prefix, const XML_Char* uri) {
        auto& xml = *static_cast<BookXml*>(self);
        // expat reports a namespace before the start of the element declaring it, so depth_ is
        // still the parent's. With namedDepth_ 4, a declaration seen at depth_ 3 belongs to an
        // element of depth 4 and is kept; one seen at 4 is not.
        if (xml.depth_ >= xml.namedDepth_) return;
        xml.Guarded([&] {
          std::string declared = prefix ? "xmlns:" + std::string(prefix) : std::string("xmlns");
          declared += "=\"" + XmlEscaped(uri ? uri : "") + "\"";
          xml.namespaces_.emplace_back(xml.depth_ + 1, std::move(declared));
        });
      });
  XML_SetStartDoctypeDeclHandler(
      parser_, [](void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        auto& xml = *static_cast<BookXml*>(self);
        xml.doctype_ = true;
        XML_StopParser(xml.parser_, XML_FALSE);
      });
  if (!context.empty()) {
    // Not the last bytes, so the context's elements stay open and depth_ stands at their number.
    // The flag hides their starts; their end tags come later in the part and do reach the handler.
    feedingContext_ = true;
    Parse(context.data(), context.size(), false);
    feedingContext_ = false;
  }
}

BookXml::~BookXml() { XML_ParserFree(parser_); }

void BookXml::Started(const char* name, const char** attributes) {
  ++depth_;
  // Split once: this runs for every element of every sheet.
  const XmlName n = SplitXmlName(name);
  if (depth_ <= namedDepth_) {
    Guarded([&] {
      std::string qualified = n.Prefix.empty() ? std::string(n.Local)
                                               : std::string(n.Prefix) + ":" + std::string(n.Local);
      // Cuts off names left by closed elements that were deeper; Ended leaves them, so just the
      // first depth_ entries are current.
      names_.resize(static_cast<std::size_t>(depth_));
      names_.back() = std::move(qualified);
    });
  }
  if (feedingContext_) return;
  // The namespace is not compared: the mark has no prefix and falls into whatever default
  // namespace is open. depth_ already counts the mark itself, hence the 1 taken off.
  if (markFed_ && markDepth_ == -1 && n.Local == kMarkName) {
    markDepth_ = depth_ - 1;
    return;
  }
  if (markDepth_ != -1) return;
  Guarded([&] { handler_.Start(n.Uri, n.Local, attributes); });
}

void BookXml::Ended(const char* name) {
  // Runs before depth_ goes down, so it still is the depth of the closing element, whose
  // declarations end with it.
  if (depth_ <= namedDepth_) {
    while (!namespaces_.empty() && namespaces_.back().first >= depth_) namespaces_.pop_back();
  }
  --depth_;
  if (feedingContext_ || markDepth_ != -1) return;
  Guarded([&] {
    const XmlName n = SplitXmlName(name);
    handler_.End(n.Uri, n.Local);
  });
}

void BookXml::Feed(std::string_view bytes) {
  // expat takes an int's worth at a time.
  while (!bytes.empty()) {
    const std::size_t n = std::min<std::size_t>(bytes.size(), INT_MAX / 2);
    Parse(bytes.data(), n, false);
    bytes.remove_prefix(n);
  }
}

// Without this last call a part cut short, with elements still open, would pass as whole.
void BookXml::Finish() { Parse("", 0, true); }

bool BookXml::EndsAtDepth(int depth) {
  const int before = depth_;
  markFed_ = true;
  Parse(kMark.data(), kMark.size(), false);
  // The mark stands where the bytes ended unless they ended inside a
  // comment, a CDATA section or a processing instruction, which take it in.
  if (markDepth_ != depth || before != depth) return false;
  context_.clear();
  if (namedDepth_ < depth || names_.size() < static_cast<std::size_t>(depth)) return true;
  // names_ counts from 0 and namespaces_ from 1. Only namespace declarations are put back, not the
  // elements' other attributes.
  for (int d = 0; d < depth; ++d) {
    context_ += "<" + names_[static_cast<std::size_t>(d)];
    for (const auto& [at, declared] : namespaces_)
      if (at == d + 1) context_ += " " + declared;
    context_ += ">";
  }
  return true;
}

void BookXml::Parse(const char* bytes, std::size_t size, bool last) {
  const bool parsed = XML_Parse(parser_, bytes, static_cast<int>(size), last) == XML_STATUS_OK;
  // The order matters: a stop by Guarded or by the doctype handler also makes XML_Parse fail, and
  // would otherwise be told as damage to the part.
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
