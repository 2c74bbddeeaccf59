// The reader's events on real files compared with Python's xml.sax
// (tests/tools/xml_reference_dumps.py makes the inputs and the dumps).
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/text/ansi_codepage.h"
#include "framework/xml/qx_sax.h"
#include "xml_fixtures.h"

namespace {

// Keeps a dump record on one line. The backslash is doubled so that the two cases stay apart: a
// line break becomes \n, while a backslash followed by the letter n becomes \\n.
std::string Escaped(const std::string& s)
{
  std::string out;
  for (const char c : s) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else
      out.push_back(c);
  }
  return out;
}

// Reduces each run of blanks to one space and drops those at both ends: "  a \n b " gives "a b".
std::string Collapsed(const std::string& s)
{
  std::string out;
  bool blank = false;
  for (const char c : s) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      // A blank is only remembered here and written before the next other character, so leading
      // blanks (out still empty) and trailing ones never get out.
      blank = !out.empty();
    } else {
      if (blank) out.push_back(' ');
      blank = false;
      out.push_back(c);
    }
  }
  return out;
}

// The dump format of the reference script, made from our events.
class Dumper {
public:
  // Nothing is reset between runs, so each file needs a new Dumper; a second call would append to
  // the first one's lines.
  std::string Run(const std::string& path)
  {
    std::ifstream in(path, std::ios::binary);
    TqxSAX sax(
        [&](const std::string& name, const TAttributes& attrs) {
          // The XML declaration arrives as an element named "?xml". Both handlers skip it, which
          // keeps path_ balanced.
          if (name[0] == '?') return;
          // Pending text belongs to the parent, so it must be written before the new name joins
          // the path; the end handler likewise flushes before it removes the name.
          Flush();
          path_.push_back(name);
          lines_ += "S " + Path() + "\n";
          std::vector<std::string> sorted;
          for (std::size_t i = 0; i < attrs.Count(); ++i) {
            // XML's attribute normalisation turns literal tabs and line breaks into spaces; here
            // it is done on the unescaped value, one space for each character.
            std::string value = XMLUnescape(attrs.ValueFromIndex(i));
            for (char& c : value)
              if (c == '\t' || c == '\r' || c == '\n') c = ' ';
            sorted.push_back("A " + attrs.Names(i) + "=" + Escaped(value) + "\n");
          }
          // The order of attributes has no meaning in XML, so the finished lines are sorted before
          // they are compared.
          std::sort(sorted.begin(), sorted.end());
          for (const auto& a : sorted) lines_ += a;
        },
        [&](const std::string& name) {
          if (name[0] == '?') return;
          Flush();
          path_.pop_back();
          lines_ += "E " + name + "\n";
        },
        [&](const std::string& text) {
          // Text outside the root element (the byte-order mark) is not content.
          if (!path_.empty()) text_ += XMLUnescape(text);
        },
        nullptr, nullptr);
    sax.ParseStream(&in);
    return lines_;
  }

private:
  std::string Path() const
  {
    std::string p;
    for (const auto& n : path_) p += (p.empty() ? "" : " ") + n;
    return p;
  }
  // Writes the text gathered since the last tag as one T line under the current path. Text of
  // blanks alone gives no line but is still cleared.
  void Flush()
  {
    const std::string t = Collapsed(text_);
    if (!t.empty()) lines_ += "T " + Path() + " " + Escaped(t) + "\n";
    text_.clear();
  }
  std::vector<std::string> path_;
  std::string lines_, text_;
};

// Stops at the first difference, since one lost event would make all later lines differ too. The
// ASSERT macros return from this function only, so the caller goes on to its next file.
void ExpectSameLines(const std::string& actual, const std::string& expected,
                     const std::string& what)
{
  std::istringstream a(actual), e(expected);
  std::string la, le;
  int line = 0;
  while (std::getline(e, le)) {
    ++line;
    ASSERT_TRUE(std::getline(a, la)) << what << ": ends before line " << line;
    ASSERT_EQ(la, le) << what << ": line " << line;
  }
  EXPECT_FALSE(std::getline(a, la)) << what << ": more lines than the reference";
}

TEST(QxSaxReference, EventsMatchPythonSaxInEveryEncoding)
{
  const std::string utf8Events = ReadFile(kXmlData + "mime_events.txt");
  // ReadFile gives an empty string for a file it cannot open, and two empty dumps would compare
  // equal.
  ASSERT_GT(utf8Events.size(), 1000u);
  for (const char* file : {"mime_utf8.xml", "mime_utf16le.xml", "mime_utf16be.xml"})
    ExpectSameLines(Dumper().Run(kXmlData + file), utf8Events, file);
  ExpectSameLines(Dumper().Run(kXmlData + "mime_cp1252.xml"),
                  ReadFile(kXmlData + "mime_cp1252_events.txt"), "mime_cp1252.xml");
}

// Every start tag's byte range, from StreamPosition, holds its raw text in the file:
// checks the positions across block boundaries in all encodings.
TEST(QxSaxReference, StreamPositionsPointAtTheTagBytes)
{
  struct Case {
    const char* file;
    const TTextEncoding& encoding;
  };
  const Case cases[] = {{"mime_utf8.xml", TTextEncoding::UTF8()},
                        {"mime_utf16le.xml", TTextEncoding::UTF16LE()},
                        {"mime_utf16be.xml", TTextEncoding::UTF16BE()},
                        {"mime_cp1252.xml", TTextEncoding::Ansi()}};
  for (const auto& c : cases) {
    const std::string bytes = ReadFile(kXmlData + c.file);
    std::istringstream in(bytes);
    int checked = 0, wrong = 0;
    TqxSAX sax(nullptr, nullptr, nullptr, nullptr, [&](TqxSAX& s, const TqxSAXTag& tag) {
      if (tag.TagType != tagStart) return;
      // tag.XML begins with the line breaks before the tag, but qxsPrevious points behind them, at
      // the start of the tag's line. Only the breaks are skipped: the indentation belongs to the
      // range.
      std::size_t from = 0;
      while (from + 2 < tag.XML.size() && (tag.XML[from] == '\n' || tag.XML[from] == '\r')) ++from;
      // Encoded again, the text has the length it takes in the file: ten characters are 20 bytes
      // in UTF-16.
      const std::string raw = c.encoding.GetBytes(tag.XML.substr(from));
      const int64_t start = s.StreamPosition(qxsPrevious);
      if (bytes.compare(static_cast<std::size_t>(start), raw.size(), raw) != 0) ++wrong;
      ++checked;
    });
    sax.ParseStream(&in);
    // Guards against passing because hardly any tag was reported.
    EXPECT_GT(checked, 300) << c.file;
    EXPECT_EQ(wrong, 0) << c.file;
  }
}

}  // namespace
