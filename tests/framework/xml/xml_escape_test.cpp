/*
 * Checks the escaping helpers on literal strings, partly against fixed results and partly by round
 * trips through XMLUnescape. Escaping and unescaping must cancel out level by level, and
 * XMLUnescape copies what it does not recognise instead of raising an error. XmlCharacters is
 * tested apart from them, on bytes that XML cannot hold.
 */
#include "framework/xml/xml_escape.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(XmlEscape, EscapeAndUnescape)
{
  EXPECT_EQ(XMLEscape("a<b & 'c' \"d\">"), "a&lt;b &amp; &apos;c&apos; &quot;d&quot;&gt;");
  const std::string text = "x < y && it's \"so\" > 0";
  EXPECT_EQ(XMLUnescape(XMLEscape(text)), text);
  // One call undoes one level only: "<" becomes "&lt;", then "&amp;lt;", and unescaping gives
  // "&lt;" again.
  EXPECT_EQ(XMLUnescape(XMLEscape(XMLEscape(text))), XMLEscape(text));
}

// An XML parser reads a literal tab or line break in an attribute value as a space, so these are
// written as numeric references; CR and LF each get their own.
TEST(XmlEscape, AttributeValuesKeepTheirLineBreaksAndTabs)
{
  const std::string text = "a\tb\r\nc\n'd' & <e>";
  EXPECT_EQ(XMLEscapeAttribute(text), "a&#9;b&#13;&#10;c&#10;&apos;d&apos; &amp; &lt;e&gt;");
  EXPECT_EQ(XMLUnescape(XMLEscapeAttribute(text)), text);
}

// What XML 1.0 cannot hold becomes U+FFFD, one for each byte that is not part of a UTF-8
// character; every XML 1.0 character stays as it is.
TEST(XmlEscape, CharactersXmlCannotHoldBecomeReplacementCharacters)
{
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  struct Case {
    std::string in, out;
  };
  // ED A0 80 would encode a surrogate, which UTF-8 forbids, so its three bytes are replaced one by
  // one. U+FFFE and U+FFFF are well-formed UTF-8 and give one replacement each.
  const Case cases[] = {
      {"not UTF-8 [\xFF\xFE] end", "not UTF-8 [" + r + r + "] end"},
      {"lone surrogate [\xED\xA0\x80] end", "lone surrogate [" + r + r + r + "] end"},
      {"nonchar [\xEF\xBF\xBE\xEF\xBF\xBF] end", "nonchar [" + r + r + "] end"},
      {"nul \0 bell \x07 esc \x1B vt \v"s, "nul " + r + " bell " + r + " esc " + r + " vt " + r},
      {"overlong \xC0\xAF, cut \xE2\x82", "overlong " + r + r + ", cut " + r + r},
      {"tab\tlf\ncr\r del \x7F", "tab\tlf\ncr\r del \x7F"},
      {"\xED\x9F\xBF \xEE\x80\x80 \xEF\xBF\xBD \xF4\x8F\xBF\xBF \xC2\x85",
       "\xED\x9F\xBF \xEE\x80\x80 \xEF\xBF\xBD \xF4\x8F\xBF\xBF \xC2\x85"},  // D7FF E000 FFFD 10FFFF 85
      {"\xF4\x90\x80\x80", r + r + r + r},  // above 10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(XmlCharacters(c.in), c.out) << c.in;
}

TEST(XmlEscape, UnescapeCases)
{
  struct Case {
    const char* in;
    const char* out;
  };
  // The text is gone through once and results are not read again: "&#38;lt;" yields "&" followed
  // by "lt;", not "<". References to 0, to surrogates or above 10FFFF stay as written.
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
