#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A user text of the program: a unique name, the program's own (English) text and an
// identifier derived from the name. Define each at namespace scope in a .cpp file:
//
//   const ResourceString SBadXML{"qx_sax.SBadXML", "Bad XML: "};
//   throw EqxSAX(SBadXML.str() + ...);
//
// Every object registers itself when constructed, so the translation table covers all
// texts linked into the program. A lookup costs one pointer test: while a translation
// is active, str() returns the table's text, otherwise the program's own text.
class ResourceString {
public:
  ResourceString(const char* name, const char* text);
  ResourceString(const ResourceString&) = delete;
  ResourceString& operator=(const ResourceString&) = delete;
  ~ResourceString();

  const std::string& str() const { return translated_ ? *translated_ : text_; }
  operator const std::string&() const { return str(); }

  const std::string& Name() const { return name_; }
  // The program's own text, whatever the translation.
  const std::string& Text() const { return text_; }
  // FNV-1a (64 bit) of the name with the sign bit cleared: stable across builds,
  // so map files stay valid from one version to the next.
  int64_t Identifier() const { return identifier_; }

  // Every registered string, in no particular order.
  static std::vector<const ResourceString*> All();
  // The text str() returns, or nullptr for the program's own text. Set only by the
  // translation start-up while no other thread runs.
  void SetTranslated(const std::string* text) const { translated_ = text; }

  static int64_t IdentifierOfName(const std::string& name);

private:
  std::string name_;
  std::string text_;
  int64_t identifier_;
  mutable const std::string* translated_ = nullptr;
  const ResourceString* next_ = nullptr;
  const ResourceString* prev_ = nullptr;
};
