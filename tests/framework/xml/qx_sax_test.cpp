/*
 * Parses small documents held in strings and compares the reader's events, error messages and byte
 * positions with literal expectations. The token tests mostly go through SaxRecorder, whose log
 * holds events and element paths in the order they came, or through ErrorOf, which turns an EqxSAX
 * into its message. The block tests pad a document so that the interesting bytes fall around
 * offset 65536, where the reader's first block ends. The position and search tests drive TqxSAX
 * directly and ask for StreamPosition inside the tag callback or after the search has returned.
 */
#include "framework/xml/qx_sax.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sax_recorder.h"

namespace {

// Uses a new recorder for each document, so no log carries over. When the parse throws, the events
// logged up to then are lost with the recorder.
std::string Events(const std::string& bytes)
{
  return SaxRecorder().Parse(bytes);
}

// Returns a fixed text when nothing was thrown, so a missing error shows up as a plain string
// mismatch. Other exception types pass through and fail the test.
std::string ErrorOf(const std::string& bytes)
{
  try {
    Events(bytes);
  } catch (const EqxSAX& e) {
    return e.what();
  }
  return "(no error)";
}

// One document and the exact log expected for it, in the format described at SaxRecorder.
struct EventCase {
  const char* what;
  std::string xml;
  std::string events;
};

// The "#k" line follows the events of its token, and the path is the one in force during the
// callback. So "<r><e/></r>" gives "<r|r" and "#1", then "<e|r", "/e|r" and a single "#3", because
// an empty element never enters the path, then "/r|" and "#2".
TEST(QxSaxTokens, EventsPathsAndKinds)
{
  // Kinds: 0 PI, 1 start, 2 end, 3 empty element, 4 comment, 5 text.
  const std::vector<EventCase> cases = {
      {"empty element, blanks around '=' removed, path unchanged", R"(<a x="1" y = "2"/>)",
       "<a x=1 y=2|\n/a|\n#3\n"},
      {"declaration reported as ?xml start and end",
       R"(<?xml version="1.0" encoding="UTF-8"?><r/>)",
       "<?xml version=1.0 encoding=UTF-8|\n/?xml|\n#0\n<r|\n/r|\n#3\n"},
      {"leading blanks skipped, trailing blank kept", "<r>  word <e/></r>",
       "<r|r\n#1\nT:word |r\n#5\n<e|r\n/e|r\n#3\n/r|\n#2\n"},
      {"white space alone gives no token", "<r> \n\t <e/>\r\n</r>",
       "<r|r\n#1\n<e|r\n/e|r\n#3\n/r|\n#2\n"},
      {"nested path; end tag no longer in path", "<a><b><c>t</c></b></a>",
       "<a|a\n#1\n<b|a b\n#1\n<c|a b c\n#1\nT:t|a b c\n#5\n/c|a b\n#2\n/b|a\n#2\n/a|\n#2\n"},
      {"comment text", "<r><!-- hi - there --></r>", "<r|r\n#1\nC: hi - there |r\n#4\n/r|\n#2\n"},
      {"single-quoted value ends at its own quote", R"(<r a='x"y' b="p'q"/>)",
       "<r a=x\"y b=p'q|\n/r|\n#3\n"},
      {"entities delivered raw", R"(<r a="&lt;&#65;">&amp;</r>)",
       "<r a=&lt;&#65;|r\n#1\nT:&amp;|r\n#5\n/r|\n#2\n"},
      {"end tag may carry blanks before '>'", "<r></r  >", "<r|r\n#1\n/r|\n#2\n"},
      {"open elements and an incomplete last token dropped silently", "<r><a>text<b x=\"1",
       "<r|r\n#1\n<a|r a\n#1\nT:text|r a\n#5\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Events(c.xml), c.events) << c.what;
}

TEST(QxSaxTokens, MalformedInputRaisesWithContext)
{
  EXPECT_EQ(ErrorOf("<a></b>"), "Bad XML: Mismatched tag end: \"b\"");
  // Here the root is already closed and the path is empty; the surplus end tag must raise the same
  // error instead of taking a name from an empty stack.
  EXPECT_EQ(ErrorOf("<r/></a>"), "Bad XML: Mismatched tag end: \"a\"");
  // The context ends with the character that broke the rule: the blank after "/", where ">" had to
  // follow.
  EXPECT_EQ(ErrorOf("<r><a / ></r>"), "Bad XML: \r\n<r><a / ");
  EXPECT_EQ(ErrorOf("<r><a x=\"1\"?x"), "Bad XML: \r\n<r><a x=\"1\"?x");
  // A malformed first tag is reported too, not read as an empty file.
  EXPECT_EQ(ErrorOf("<a / >"), "Bad XML: \r\n<a / ");
  // The context holds the 100 characters before the error position and the one at it;
  // characters, not bytes: each "é" is two bytes.
  std::string prefix;
  // The document has 3 + 120 + 5 = 128 characters and the error is at the last, index 127. The
  // context starts at index 27; the "é" run covers 3 to 122, so 96 of them remain, and "<a /"
  // makes up the 100 before the "x".
  for (int i = 0; i < 120; ++i) prefix += "\xC3\xA9";
  const std::string error = ErrorOf("<r>" + prefix + "<a /x");
  std::string context;
  for (int i = 0; i < 96; ++i) context += "\xC3\xA9";
  EXPECT_EQ(error, "Bad XML: \r\n" + context + "<a /x");
}

// Skipped constructs leave no trace in the log, not even a "#k" line; only the "?xml" declaration
// is reported. In the last case the first section holds "]]" and the second ">--><?", which join
// into one text token.
TEST(QxSaxTokens, InstructionsAndDoctypeSkippedAndCDataReadAsText)
{
  const std::vector<EventCase> cases = {
      {"instruction inside an element", "<r><?note x?><a/></r>",
       "<r|r\n#1\n<a|r\n/a|r\n#3\n/r|\n#2\n"},
      {"instruction holding '>', '=' and quotes", "<r><?pi a > \"b=?c?><a/></r>",
       "<r|r\n#1\n<a|r\n/a|r\n#3\n/r|\n#2\n"},
      {"instruction before the root, after the declaration",
       "<?xml version=\"1.0\"?><?xml-stylesheet href=\"s\"?><r/>",
       "<?xml version=1.0|\n/?xml|\n#0\n<r|\n/r|\n#3\n"},
      {"document type declaration", "<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"r.dtd\">\n<r/>",
       "<?xml version=1.0|\n/?xml|\n#0\n<r|\n/r|\n#3\n"},
      {"document type declaration with an internal subset",
       "<!DOCTYPE r [<!ELEMENT r EMPTY><!ATTLIST r a CDATA \"x>\">]><r/>", "<r|\n/r|\n#3\n"},
      // Readers unescape text: CDATA content comes escaped so that they get it back.
      {"CDATA section", "<c><![CDATA[a < b & \"c\"]]></c>",
       "<c|c\n#1\nT:a &lt; b &amp; &quot;c&quot;|c\n#5\n/c|\n#2\n"},
      {"CDATA between text, one text token", "<c>x <![CDATA[<y>]]> z</c>",
       "<c|c\n#1\nT:x &lt;y&gt; z|c\n#5\n/c|\n#2\n"},
      {"CDATA holding ']]', '-->' and '<?'", "<c><![CDATA[]]]]><![CDATA[>--><?]]></c>",
       "<c|c\n#1\nT:]]&gt;--&gt;&lt;?|c\n#5\n/c|\n#2\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Events(c.xml), c.events) << c.what;
  // Unescapes the text expected in the first CDATA case, to show that a reader gets the section's
  // original content back.
  EXPECT_EQ(XMLUnescape("a &lt; b &amp; &quot;c&quot;"), "a < b & \"c\"");
}

// A tag's attributes end at its ">": an attribute without a value or without quotes
// is an error, never a search through the following tags for an "=" or a quote.
TEST(QxSaxTokens, AttributeWithoutAQuotedValueRaises)
{
  // Follows the broken tags with a well-formed quoted attribute. A search running past the ">"
  // would find that "=" and those quotes and give no error, or a wrong one.
  const std::string next = "<p><n>M2</n><o type=\"Mesh\"/></p>";
  EXPECT_EQ(ErrorOf("<p><o type=\"Mesh\" broken><n>M</n></o></p>" + next),
            "Bad XML: Attribute \"broken\" of tag \"o\" has no value");
  EXPECT_EQ(ErrorOf("<r><o broken/>" + next),
            "Bad XML: Attribute \"broken\" of tag \"o\" has no value");
  // The "=" after b must not be taken as belonging to a, so the error names a.
  EXPECT_EQ(ErrorOf("<r><o a b=\"1\"/>" + next),
            "Bad XML: Attribute \"a\" of tag \"o\" has no value");
  EXPECT_EQ(ErrorOf("<r><o a = >" + next),
            "Bad XML: The value of attribute \"a\" of tag \"o\" is not in quotes");
  EXPECT_EQ(ErrorOf("<r><o a=Mesh>" + next),
            "Bad XML: The value of attribute \"a\" of tag \"o\" is not in quotes");
  // The message gives the tag as "xml", although the events call the declaration "?xml".
  EXPECT_EQ(ErrorOf("<?xml version=\"1.0\" standalone?><r/>"),
            "Bad XML: Attribute \"standalone\" of tag \"xml\" has no value");
}

// The flag takes effect once the callback has returned: "b" is still recorded, "c" is not, and
// leaving "r" open raises nothing.
TEST(QxSaxTokens, StopParsingEndsTheParseAfterTheEvent)
{
  std::istringstream in("<r><a/><b/><c/></r>");
  std::vector<std::string> seen;
  TqxSAX sax(nullptr, nullptr, nullptr, nullptr, [&](TqxSAX& s, const TqxSAXTag& tag) {
    seen.push_back(tag.Name);
    if (tag.Name == "b") s.StopParsing = true;
  });
  sax.ParseStream(&in);
  EXPECT_EQ(seen, (std::vector<std::string>{"r", "a", "b"}));
}

// Builds a document whose byte `at` (0-based) is the first byte of `fragment`.
std::string WithFragmentAt(std::size_t at, const std::string& fragment)
{
  // The fragment starts right after "<r>" and the filler, so `at` must be at least 3; a smaller
  // value would wrap the unsigned subtraction below.
  std::string doc = "<r>";
  doc += std::string(at - doc.size(), 'x');
  return doc + fragment + "</r>";
}

TEST(QxSaxBlocks, TokenAndCharacterStraddlingTheBlockBoundaryAreReadWhole)
{
  struct Fragment {
    std::string xml, events;
  };
  // Only the part of the log around the fragment is given, since the whole log holds some 65,000
  // filler characters. In the instruction case the text token is followed directly by "<e", so the
  // skipped instruction left nothing behind.
  const std::vector<Fragment> fragments = {
      {"<item a=\"1\" b=\"2\"/>", "<item a=1 b=2|r\n/item|r\n#3\n"},
      {"<!-- a comment -->", "C: a comment |r\n#4\n"},
      {"<?note x?><e/>", "xxxxxxxx|r\n#5\n<e|r\n"},
      {"<![CDATA[<c>]]>t<e/>", "&lt;c&gt;t|r\n#5\n<e|r\n"},
  };
  // Moves the fragment one byte at a time. At 65520 the first block holds its first 16 bytes; at
  // 65536 the whole fragment lies in the second block.
  for (const auto& fragment : fragments)
    for (std::size_t at = 65520; at <= 65536; ++at) {
      const std::string events = Events(WithFragmentAt(at, fragment.xml));
      EXPECT_NE(events.find(fragment.events), std::string::npos) << fragment.xml << " at " << at;
    }
  // Characters of two, three and four bytes. The four-byte one just fits into the first block at
  // 65532, is cut after 3, 2 and 1 bytes at 65533 to 65535, and opens the second block at 65536.
  for (const std::string ch : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
    for (std::size_t at = 65532; at <= 65536; ++at) {
      std::string text;
      std::istringstream in(WithFragmentAt(at, ch + "<e/>"));
      TqxSAX sax(
          nullptr, nullptr, [&](const std::string& t) { text = t; }, nullptr, nullptr);
      sax.ParseStream(&in);
      // The filler is `at` less the three bytes of "<r>". Comparing the whole text also catches a
      // character that was lost or doubled at the cut.
      EXPECT_EQ(text, std::string(at - 3, 'x') + ch) << at;
    }
  }
}

// The blanks exceed one block and the text exceeds two (140000 > 131072). Each must still come out
// as one piece: textSize keeps the size of the last text event, so text delivered in parts would
// give a smaller number.
TEST(QxSaxBlocks, BlankRunAndTextLongerThanABlock)
{
  const std::string doc =
      "<r>" + std::string(70000, ' ') + "<e/>" + std::string(140000, 'x') + "</r>";
  std::istringstream in(doc);
  int64_t start = -1;
  std::size_t rawSize = 0, textSize = 0;
  TqxSAX sax(
      nullptr, nullptr, [&](const std::string& t) { textSize = t.size(); }, nullptr,
      [&](TqxSAX& s, const TqxSAXTag& tag) {
        if (tag.Name != "e") return;
        start = s.StreamPosition(qxsPrevious);
        rawSize = tag.XML.size();
      });
  sax.ParseStream(&in);
  // No line break precedes the tag, so its line begins right after "<r>" and the 70000 blanks
  // count as part of it: 70000 + 4 characters of raw text.
  EXPECT_EQ(start, 3);
  EXPECT_EQ(rawSize, 70004u);
  EXPECT_EQ(textSize, 140000u);
}

TEST(QxSaxBlocks, Utf16SurrogatePairStraddlingTheBlockBoundary)
{
  // U+1F600 as D83D DE00 with the high surrogate in the last unit of the first block.
  std::string doc = "\xFF\xFE";
  // Appends ASCII as little-endian UTF-16, the character first and then a zero byte.
  auto add = [&](const std::string& ascii) {
    for (char c : ascii) doc += std::string{c, '\0'};
  };
  add("<r>");
  while (doc.size() < 65534) add("x");
  // The length is given because the bytes include a zero, at which a plain literal would end. The
  // pair takes bytes 65534 to 65537, two on each side of the boundary.
  doc += std::string("\x3D\xD8\x00\xDE", 4);
  add("<e/></r>");
  std::string text;
  std::istringstream in(doc);
  TqxSAX sax(
      nullptr, nullptr, [&](const std::string& t) { text = t; }, nullptr, nullptr);
  sax.ParseStream(&in);
  // With a shorter text the subtraction below would wrap round and substr would throw.
  ASSERT_GE(text.size(), 4u);
  EXPECT_EQ(text.substr(text.size() - 4), "\xF0\x9F\x98\x80");
}

// qxsPrevious is the start of the line the tag stands on, indentation included, and qxsCurrent the
// start of the next line. In the LF text "<a/>" takes bytes 6 to 9, its line starts at 4 and the
// next one at 11.
TEST(QxSaxPositions, PreviousAndCurrentAreTheLinesOfTheTag)
{
  struct Case {
    const char* what;
    std::string bytes;
    int64_t previous, current;  // of the tag "a"
  };
  const std::string lf = "<r>\n  <a/>\n  <b/>\n</r>\n";
  const std::string crlf = "<r>\r\n  <a/>\r\n  <b/>\r\n</r>\r\n";
  std::string utf16 = "\xFF\xFE";
  for (char c : lf) utf16 += std::string{c, '\0'};
  const std::vector<Case> cases = {
      {"LF", lf, 4, 11},
      {"CRLF", crlf, 5, 13},
      // The byte-order mark is two bytes, every character two more.
      {"UTF-16 with mark", utf16, 2 + 2 * 4, 2 + 2 * 11},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.bytes);
    int64_t previous = -1, current = -1;
    TqxSAX sax(nullptr, nullptr, nullptr, nullptr, [&](TqxSAX& s, const TqxSAXTag& tag) {
      if (tag.Name == "a") {
        previous = s.StreamPosition(qxsPrevious);
        current = s.StreamPosition(qxsCurrent);
      }
    });
    sax.ParseStream(&in);
    EXPECT_EQ(previous, c.previous) << c.what;
    EXPECT_EQ(current, c.current) << c.what;
  }
}

// The line break after a tag may be cut by the end of a block; the position after it
// must not depend on where the block ends (nor fall between CR and LF).
TEST(QxSaxPositions, CurrentSkipsALineBreakCutByTheBlockEnd)
{
  // `end` is the offset just after "<a/>". At 65535 the CR is the last byte of the first block and
  // the LF the first of the second; the expected position stays two bytes past the tag.
  for (std::size_t end = 65530; end <= 65540; ++end) {
    std::string doc = "<r>";
    doc += std::string(end - doc.size() - 4, ' ');
    doc += "<a/>\r\n  <b/>\r\n</r>\r\n";
    std::istringstream in(doc);
    int64_t current = -1;
    TqxSAX sax(nullptr, nullptr, nullptr, nullptr, [&](TqxSAX& s, const TqxSAXTag& tag) {
      if (tag.Name == "a") current = s.StreamPosition(qxsCurrent);
    });
    sax.ParseStream(&in);
    EXPECT_EQ(current, static_cast<int64_t>(end + 2)) << "tag ending at " << end;
  }
}

const char* const kPatients =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
    "<patients>\n"
    "  <patient id=\"1\" name=\"A\"/>\n"
    "  <patient id=\"2\" name=\"B\"/>\n"
    "</patients>\n";

// The tag passed in is both question and answer: its type, name and attributes say what to look
// for, and after a match it describes the token found.
TEST(QxSaxFind, StopsAtTheFirstMatchingToken)
{
  {
    std::istringstream in(kPatients);
    TqxSAX sax(nullptr, nullptr, nullptr, nullptr, nullptr);
    TqxSAXTag find;
    find.TagType = tagStart;
    find.Name = "patients";
    sax.ParseStreamFind(&in, find);
    EXPECT_EQ(find.Position, -1);
    EXPECT_EQ(find.XML, "\n<patients>");
    // After a search qxsPrevious lies directly behind the matched tag, here 10 characters after
    // its "<" and before the line break, not at the start of the tag's line as in the callbacks
    // above.
    EXPECT_EQ(sax.StreamPosition(qxsPrevious), std::string(kPatients).find("<patients>") + 10);
  }
  {
    std::istringstream in(kPatients);
    TqxSAX sax(nullptr, nullptr, nullptr, nullptr, nullptr);
    TAttributes pattern;
    // The pattern names the attributes in the reverse of the document's order, and still matches.
    pattern.Add("name=B");
    pattern.Add("id=2");
    TqxSAXTag find;
    find.TagType = tagAny;
    find.Name = "patient";
    find.Attributes = &pattern;
    sax.ParseStreamFind(&in, find);
    EXPECT_EQ(find.XML, "\n  <patient id=\"2\" name=\"B\"/>");
  }
  {
    std::istringstream in(kPatients);
    TqxSAX sax(nullptr, nullptr, nullptr, nullptr, nullptr);
    // With tagNext the list is not a condition: it receives the attributes of the token found, and
    // the type and name are filled in as well.
    TAttributes copied;
    TqxSAXTag find;
    find.TagType = tagNext;
    find.Attributes = &copied;
    sax.ParseStreamFind(&in, find);
    EXPECT_EQ(find.TagType, tagPI);
    EXPECT_EQ(find.Name, "?xml");
    EXPECT_EQ(copied.Values("encoding"), "UTF-8");
  }
  {
    std::istringstream in(kPatients);
    TqxSAX sax(nullptr, nullptr, nullptr, nullptr, nullptr);
    TqxSAXTag find;
    find.TagType = tagStart;
    find.Name = "missing";
    sax.ParseStreamFind(&in, find);
    // A miss raises nothing. StopParsing is true here too, so it is the empty XML that tells the
    // caller nothing matched.
    EXPECT_EQ(find.XML, "");
    EXPECT_TRUE(sax.StopParsing);
  }
}

// Lookup by name ignores case while Names returns the spelling that was added, and a value may
// itself contain "=".
TEST(QxSaxLists, AttributeLookupAndElementPath)
{
  TAttributes a;
  a.Add("Type", "x=y");
  a.Add("id", "7");
  EXPECT_EQ(a.Values("type"), "x=y");
  EXPECT_EQ(a.Names(0), "Type");
  EXPECT_EQ(a.ValueFromIndex(1), "7");
  EXPECT_EQ(a.IndexOfName("none"), -1);
  TStringStack stack;
  stack.Push("patients");
  stack.Push("patient");
  stack.Push("dataset");
  EXPECT_EQ(stack.DelimitedText(), "patients patient dataset");
  EXPECT_EQ(stack.Pop(), "dataset");
  EXPECT_EQ(stack.DelimitedText(), "patients patient");
}

}  // namespace
