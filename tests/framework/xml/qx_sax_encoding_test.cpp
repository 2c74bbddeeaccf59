#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "framework/text/ansi_codepage.h"
#include "framework/xml/qx_sax.h"

namespace {

std::string Utf16(const std::string& utf8, bool bigEndian, bool mark) {
  return (mark ? std::string(bigEndian ? "\xFE\xFF" : "\xFF\xFE") : std::string()) +
         Utf8ToUtf16(utf8, bigEndian);
}

TEST(QxSaxEncoding, DetectionFromLeadingBytesAndDeclaration) {
  struct Case {
    const char* what;
    std::string bytes;
    TEncodingType expected;
    int mark;
  };
  const std::string decl8 = "<?xml version=\"1.0\" encoding=\"utf-8\"?><r/>";
  const std::string decl16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>";
  const std::string bare = "<?xml version=\"1.0\"?><r/>";
  const std::vector<Case> cases = {
      {"no declaration", "<root/>", encUTF8, 0},
      {"UTF-8 declared", decl8, encUTF8, 0},
      {"declaration without encoding means UTF-8", bare, encUTF8, 0},
      {"ISO 8859", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", encASCII, 0},
      {"Windows code page", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r/>", encASCII, 0},
      {"UTF-16 declared in 8-bit text", decl16, encOther, 0},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><r/>", encOther, 0},
      {"UTF-8 mark", "\xEF\xBB\xBF" + decl8, encUTF8, 3},
      {"UTF-8 mark contradicted", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>",
       encOther, 0},
      {"UTF-16LE mark", Utf16(decl16, false, true), encUTF16, 2},
      {"UTF-16LE without mark", Utf16(decl16, false, false), encUTF16, 0},
      {"UTF-16LE mark, no declaration", Utf16("<r/>", false, true), encUTF16, 2},
      {"UTF-16BE mark", Utf16(decl16, true, true), encUTF16BE, 2},
      {"UTF-16BE without mark", Utf16(decl16, true, false), encUTF16BE, 0},
      {"UTF-16 mark contradicted", Utf16(decl8, false, true), encOther, 0},
      {"UCS-4", std::string("\x00\x00\xFE\xFF\x00\x00\x00<", 8), encOther, 0},
      {"EBCDIC", "\x4C\x6F\xA7\x94\x93\x40", encOther, 0},
      {"shorter than 4 bytes", "<a>", encOther, 0},
      {"malformed declaration left to the parse", "<?xml version=\"1.0\" ?x", encUTF8, 0},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.bytes);
    in.seekg(2);
    TqxSAX sax(nullptr, nullptr, nullptr, nullptr, nullptr);
    int mark = -1;
    EXPECT_EQ(sax.GetEncodingFromStream(in, mark), c.expected) << c.what;
    EXPECT_EQ(mark, c.mark) << c.what;
    EXPECT_EQ(static_cast<int>(in.tellg()), 2) << c.what;
  }
}

std::vector<std::string> Texts(const std::string& bytes) {
  std::vector<std::string> texts;
  std::istringstream in(bytes);
  TqxSAX sax(nullptr, nullptr, [&](const std::string& t) { texts.push_back(t); }, nullptr, nullptr);
  sax.ParseStream(&in);
  return texts;
}

TEST(QxSaxEncoding, EveryDeclarationWrittenIsReadBack) {
  std::vector<int> pages = {1200, 1201, 65001, 28603, 28605};
  for (int cp = 1250; cp <= 1258; ++cp) pages.push_back(cp);
  for (int cp = 28591; cp <= 28599; ++cp) pages.push_back(cp);
  for (const int cp : pages) {
    const TTextEncoding& enc = cp == 1200   ? TTextEncoding::UTF16LE()
                               : cp == 1201 ? TTextEncoding::UTF16BE()
                               : cp == 65001 ? TTextEncoding::UTF8()
                                             : TTextEncoding::Ansi();
    const std::string decl = TqxSAX::XMLDeclaration(cp);
    ASSERT_FALSE(decl.empty()) << cp;
    const std::string doc = enc.GetPreamble() + enc.GetBytes(decl + "\n<r>caf\xC3\xA9</r>\n");
    const auto texts = Texts(doc);
    ASSERT_FALSE(texts.empty()) << cp;
    EXPECT_EQ(texts.back(), "caf\xC3\xA9") << cp;
  }
  EXPECT_EQ(TqxSAX::XMLDeclaration(TTextEncoding::Ansi()),
            "<?xml version=\"1.0\" encoding=\"WINDOWS-1252\" ?>");
  EXPECT_EQ(TqxSAX::XMLDeclaration(28605), "<?xml version=\"1.0\" encoding=\"ISO-8859-15\" ?>");
  EXPECT_EQ(TqxSAX::XMLDeclaration(TTextEncoding::UTF16BE()),
            "<?xml version=\"1.0\" encoding=\"UTF-16\" ?>");
  EXPECT_EQ(TqxSAX::XMLDeclaration(437), "");
}

TEST(QxSaxEncoding, MarkAndSingleByteText) {
  // The byte-order mark is read as U+FEFF, a text token before the first tag.
  EXPECT_EQ(Texts("\xEF\xBB\xBF<r>a</r>"), (std::vector<std::string>{"\xEF\xBB\xBF", "a"}));
  EXPECT_EQ(Texts(Utf16("<r>a</r>", true, true)), (std::vector<std::string>{"\xEF\xBB\xBF", "a"}));
  // Windows-1252: 80 is the euro sign, E9 e acute, 9F Y diaeresis.
  EXPECT_EQ(Texts("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\x80\xE9\x9F</r>"),
            (std::vector<std::string>{"\xE2\x82\xAC\xC3\xA9\xC5\xB8"}));
  EXPECT_EQ(TqxSAX::GetEncoding(encOther), nullptr);
  EXPECT_EQ(TqxSAX::GetEncoding(encUTF8)->GetPreamble(), "");
}

}  // namespace
