#pragma once
// A part of a workbook parsed as it is inflated, through expat: the
// handler sees elements by their namespace and local name, and character
// data as it comes. A document that is no well-formed XML, or that
// declares a DTD (entities are a way to blow up memory), is refused with
// BookRefusal naming the part.
#include <exception>
#include <string>
#include <string_view>

struct XML_ParserStruct;

class BookXmlHandler {
 public:
  virtual ~BookXmlHandler() = default;
  // `uri` is empty for an element without a namespace. `attributes` holds
  // pairs of "uri local"-or-"local" names and values, ending with nullptr.
  virtual void Start(std::string_view uri, std::string_view local, const char** attributes) = 0;
  virtual void End(std::string_view uri, std::string_view local) = 0;
  virtual void Text(std::string_view text) = 0;
};

// An attribute's namespace and local name, as expat gives them.
struct XmlName {
  std::string_view Uri;
  std::string_view Local;
};
XmlName SplitXmlName(const char* name);

// The value of the attribute of this local name (in `uri`, or in none when
// `uri` is empty); nullptr when there is none.
const char* XmlAttribute(const char** attributes, std::string_view local,
                         std::string_view uri = {});

class BookXml {
 public:
  BookXml(std::string part, BookXmlHandler& handler);
  ~BookXml();
  BookXml(const BookXml&) = delete;
  BookXml& operator=(const BookXml&) = delete;

  void Feed(std::string_view bytes);
  void Finish();

 private:
  void Parse(const char* bytes, std::size_t size, bool last);
  template <class Call>
  void Guarded(const Call& call);

  std::string part_;
  BookXmlHandler& handler_;
  XML_ParserStruct* parser_;
  bool doctype_ = false;
  std::exception_ptr thrown_;
};
