// libFuzzer entry for the XML reader: any input must end in EqxSAX or a normal return.
// Built and run by tests/tools/xml_fuzz.sh.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "framework/xml/qx_sax.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::istringstream in(bytes);
    TqxSAX sax([](const std::string&, const TAttributes& a) { a.Values("x"); }, nullptr, nullptr,
               nullptr,
               [](TqxSAX& s, const TqxSAXTag&) {
                 s.StreamPosition(qxsCurrent);
                 s.StreamPosition(qxsPrevious);
                 s.XMLStack.DelimitedText();
               });
    try {
      sax.ParseStream(&in);
    } catch (const EqxSAX&) {}
  }
  for (const TqxSAXTagType kind : {tagNext, tagStart}) {
    std::istringstream in(bytes);
    TqxSAX sax(nullptr, nullptr, nullptr, nullptr, nullptr);
    TAttributes attrs;
    TqxSAXTag find;
    find.TagType = kind;
    find.Name = "a";
    find.Attributes = &attrs;
    try {
      sax.ParseStreamFind(&in, find);
      sax.StreamPosition(qxsPrevious);
    } catch (const EqxSAX&) {}
  }
  XMLUnescape(bytes);
  return 0;
}
