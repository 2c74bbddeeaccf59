#include "framework/xml/xml_escape.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlEscape, EscapeAndUnescape)
{
  EXPECT_EQ(XMLEscape("a<b & 'c' \"d\">"), "a&lt;b &amp; &apos;c&apos; &quot;d&quot;&gt;");
  const std::string text = "x < y && it's \"so\" > 0";
  EXPECT_EQ(XMLUnescape(XMLEscape(text)), text);
  EXPECT_EQ(XMLUnescape(XMLEscape(XMLEscape(text))), XMLEscape(text));
}

TEST(XmlEscape, AttributeValuesKeepTheirLineBreaksAndTabs)
{
  const std::string text = "a\tb\r\nc\n'd' & <e>";
  EXPECT_EQ(XMLEscapeAttribute(text), "a&#9;b&#13;&#10;c&#10;&apos;d&apos; &amp; &lt;e&gt;");
  EXPECT_EQ(XMLUnescape(XMLEscapeAttribute(text)), text);
}

TEST(XmlEscape, UnescapeCases)
{
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"&amp;lt;", "&lt;"},  // an escaped entity stays escaped once
      {"&LT;&Amp;", "&LT;&Amp;"},  // entity names are case-sensitive
      {"&#65;&#x42;&#X43;", "AB&#X43;"},
      {"&#233;&#x20AC;&#x1F600;", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"&#38;lt;", "&lt;"},
      {"&amp;#65;", "&#65;"},
      {"&#;&#x;&#12a;&#65", "&#;&#x;&#12a;&#65"},
      {"&#0;&#xD800;&#x110000;&#99999999999;", "&#0;&#xD800;&#x110000;&#99999999999;"},
      {"a & b;", "a & b;"},
      {"&", "&"},
  };
  for (const auto& c : cases) EXPECT_EQ(XMLUnescape(c.in), c.out) << c.in;
}

}  // namespace
