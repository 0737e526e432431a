#pragma once
// A part of a workbook parsed as it is inflated, through expat: the
// handler sees elements by their namespace and local name, and character
// data as it comes. A document that is no well-formed XML, or that
// declares a DTD (entities are a way to blow up memory), is refused with
// BookRefusal naming the part.
//
// A parser may also start inside a part, at a place where a given set of
// elements is open (the part cut into blocks parsed at once on several
// cores): the elements are opened by a context text first, whose events
// the handler does not see.
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct XML_ParserStruct;

class BookXmlHandler {
 public:
  virtual ~BookXmlHandler() = default;
  // `uri` is empty for an element without a namespace. `attributes` holds
  // pairs of names (see SplitXmlName) and values, ending with nullptr.
  virtual void Start(std::string_view uri, std::string_view local, const char** attributes) = 0;
  virtual void End(std::string_view uri, std::string_view local) = 0;
  virtual void Text(std::string_view text) = 0;
};

// A name as expat gives it: namespace, local name (and prefix).
struct XmlName {
  std::string_view Uri;
  std::string_view Local;
  std::string_view Prefix;
};
XmlName SplitXmlName(const char* name);

// The value of the attribute of this local name (in `uri`, or in none when
// `uri` is empty); nullptr when there is none.
const char* XmlAttribute(const char** attributes, std::string_view local,
                         std::string_view uri = {});

std::string XmlEscaped(std::string_view text);

class BookXml {
 public:
  // `context`: the start tags of the elements open where the bytes fed
  // begin (OpenContext of a parser stopped there), or empty at a part's start.
  BookXml(std::string part, BookXmlHandler& handler, const std::string& context = {});
  ~BookXml();
  BookXml(const BookXml&) = delete;
  BookXml& operator=(const BookXml&) = delete;

  void Feed(std::string_view bytes);
  void Finish();
  // After the bytes fed, whether the parser stands outside any markup with
  // exactly `depth` elements open. The parser can take no more bytes.
  bool EndsAtDepth(int depth);
  // The start tags that open, with their namespaces, the elements open
  // where EndsAtDepth found the parser.
  const std::string& OpenContext() const { return context_; }
  // The names and namespaces that OpenContext needs are kept for elements
  // this deep at most (none by default): the depth where blocks are cut.
  void KeepNamesTo(int depth) { namedDepth_ = depth; }

 private:
  void Parse(const char* bytes, std::size_t size, bool last);
  template <class Call>
  void Guarded(const Call& call);
  void Started(const char* name, const char** attributes);
  void Ended(const char* name);

  std::string part_;
  BookXmlHandler& handler_;
  XML_ParserStruct* parser_;
  bool doctype_ = false;
  std::exception_ptr thrown_;
  int depth_ = 0;
  bool feedingContext_ = false;
  int markDepth_ = -1;
  bool markFed_ = false;
  int namedDepth_ = 0;
  // The names of the open elements near the root, and the namespaces
  // declared, with the depth of the element that declares each.
  std::vector<std::string> names_;
  std::vector<std::pair<int, std::string>> namespaces_;
  std::string context_;
};
