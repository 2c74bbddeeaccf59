/*
 * Checks how TqxSAX finds the encoding of an XML stream, decodes its text to UTF-8 and refuses
 * what it cannot read. Utf16 and Declared make the input bytes, the first by converting a
 * document, the second by putting a declaration before raw bytes. Texts runs a parse and collects
 * the reported text, and TextsError turns the EqxSAX of such a parse into its message. Some tests
 * also go the other way, through TTextEncoding and XMLDeclaration, to show that what is written
 * can be read back.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/text/ansi_codepage.h"
#include "framework/xml/qx_sax.h"

namespace {

// The mark is added as raw bytes, outside the conversion. With mark false, the byte order can be
// told only from the text itself.
std::string Utf16(const std::string& utf8, bool bigEndian, bool mark)
{
  return (mark ? std::string(bigEndian ? "\xFE\xFF" : "\xFF\xFE") : std::string()) +
         Utf8ToUtf16(utf8, bigEndian);
}

TEST(QxSaxEncoding, DetectionFromLeadingBytesAndDeclaration)
{
  struct Case {
    const char* what;
    std::string bytes;
    TEncodingType expected;
    // Length of the byte order mark in bytes: 2 in UTF-16, 3 in UTF-8, and 0 without one or when
    // encOther is answered.
    int mark;
  };
  const std::string decl8 = "<?xml version=\"1.0\" encoding=\"utf-8\"?><r/>";
  const std::string decl16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>";
  const std::string bare = "<?xml version=\"1.0\"?><r/>";
  // encASCII is expected for ISO-8859-1, windows-1252 and KOI8-R alike. A mark and a declaration
  // that disagree give encOther. The UCS-4 bytes carry an explicit length of 8, because as a C
  // string they would end at the first zero.
  const std::vector<Case> cases = {
      {"no declaration", "<root/>", encUTF8, 0},
      {"UTF-8 declared", decl8, encUTF8, 0},
      {"declaration without encoding means UTF-8", bare, encUTF8, 0},
      {"ISO 8859", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", encASCII, 0},
      {"Windows code page", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r/>", encASCII, 0},
      {"UTF-16 declared in 8-bit text", decl16, encOther, 0},
      {"other character set", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><r/>", encASCII, 0},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"X-NONE\"?><r/>", encOther, 0},
      {"stateful encoding", "<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?><r/>", encOther, 0},
      {"UTF-16LE mark, UTF-16LE declared",
       Utf16("<?xml version=\"1.0\" encoding=\"UTF-16LE\"?><r/>", false, true), encUTF16, 2},
      {"UTF-16BE mark, UTF-16BE declared",
       Utf16("<?xml version=\"1.0\" encoding=\"UTF-16BE\"?><r/>", true, true), encUTF16BE, 2},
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
    // Detection must look at the leading bytes wherever the stream stands, and put the position
    // back to 2.
    in.seekg(2);
    TqxSAX sax(nullptr, nullptr, nullptr, nullptr, nullptr);
    // -1 is no length, so the cases expecting 0 prove that mark is written.
    int mark = -1;
    EXPECT_EQ(sax.GetEncodingFromStream(in, mark), c.expected) << c.what;
    EXPECT_EQ(mark, c.mark) << c.what;
    EXPECT_EQ(static_cast<int>(in.tellg()), 2) << c.what;
  }
}

std::vector<std::string> Texts(const std::string& bytes)
{
  std::vector<std::string> texts;
  std::istringstream in(bytes);
  // The third handler receives the text; the other events are left without one. An EqxSAX passes
  // through to the caller.
  TqxSAX sax(
      nullptr, nullptr, [&](const std::string& t) { texts.push_back(t); }, nullptr, nullptr);
  sax.ParseStream(&in);
  return texts;
}

TEST(QxSaxEncoding, EveryDeclarationWrittenIsReadBack)
{
  std::vector<int> pages = {1200, 1201, 65001, 28603, 28605};
  for (int cp = 1250; cp <= 1258; ++cp) pages.push_back(cp);
  for (int cp = 28591; cp <= 28599; ++cp) pages.push_back(cp);
  for (const int cp : pages) {
    const std::string decl = TqxSAX::XMLDeclaration(cp);
    ASSERT_FALSE(decl.empty()) << cp;
    // 30 characters stand before the name and 4 after it, from the closing quote on. A UTF-16
    // declaration of 40 characters thus leaves 40 - 34 = 6 for the name.
    const std::string name = decl.substr(30, decl.size() - 34);
    // Big-endian UTF-16 is declared as plain UTF-16, a name without byte order, so these two are
    // picked by number.
    const TTextEncoding* enc = cp == 1200   ? &TTextEncoding::UTF16LE()
                               : cp == 1201 ? &TTextEncoding::UTF16BE()
                                            : TTextEncoding::Named(name);
    ASSERT_NE(enc, nullptr) << name;
    EXPECT_EQ(enc->CodePage(), cp) << name;
    // "e" with an acute accent where the code page has it.
    bool lossless = false;
    // The call serves to set lossless; its bytes are dropped. Windows-1251, for one, lacks this
    // letter, so its document holds the plain word.
    enc->GetBytes("\xC3\xA9", &lossless);
    const std::string text = lossless ? "caf\xC3\xA9" : "cafe";
    const std::string doc = enc->GetPreamble() + enc->GetBytes(decl + "\n<r>" + text + "</r>\n");
    const auto texts = Texts(doc);
    ASSERT_FALSE(texts.empty()) << cp;
    EXPECT_EQ(texts.back(), text) << cp;
  }
  EXPECT_EQ(TqxSAX::XMLDeclaration(TTextEncoding::Ansi()),
            "<?xml version=\"1.0\" encoding=\"WINDOWS-1252\" ?>");
  EXPECT_EQ(TqxSAX::XMLDeclaration(28605), "<?xml version=\"1.0\" encoding=\"ISO-8859-15\" ?>");
  EXPECT_EQ(TqxSAX::XMLDeclaration(TTextEncoding::UTF16BE()),
            "<?xml version=\"1.0\" encoding=\"UTF-16\" ?>");
  // A code page without a declaration answers an empty string.
  EXPECT_EQ(TqxSAX::XMLDeclaration(437), "");
}

TEST(QxSaxEncoding, TheByteOrderMarkIsNotText)
{
  EXPECT_EQ(Texts("\xEF\xBB\xBF<r>a</r>"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(Texts(Utf16("<r>a</r>", true, true)), (std::vector<std::string>{"a"}));
  EXPECT_EQ(Texts(Utf16("<r>a</r>", false, true)), (std::vector<std::string>{"a"}));
  // encOther has no encoding object, so the answer is null. The empty preamble of UTF-8 means it
  // adds no mark when written.
  EXPECT_EQ(TqxSAX::GetEncoding(encOther), nullptr);
  EXPECT_EQ(TqxSAX::GetEncoding(encUTF8)->GetPreamble(), "");
}

std::string Declared(const std::string& encoding, const std::string& body)
{
  return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>" + body;
}

// Text in the character set a declaration names is read as that set's characters. The
// bytes and their UTF-8 text were made with Python's codecs (str.encode).
TEST(QxSaxEncoding, EveryDeclaredCharacterSetIsDecoded)
{
  struct Case {
    const char* encoding;
    std::string bytes, utf8;
  };
  // One word in two sets tells them apart: its last letter is BC in ISO-8859-2 and 9F in
  // Windows-1250. Second bytes in Shift_JIS can be ASCII values such as 7B or 65, so they must be
  // read with their lead byte.
  const std::vector<Case> cases = {
      {"ISO-8859-2", "\xA3\xF3\x64\xBC\x20\xBF\xF3\xB3\xE6",
       "\xC5\x81\xC3\xB3\x64\xC5\xBA\x20\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"},
      {"windows-1250", "\xA3\xF3\x64\x9F\x20\x8A\x9D\x61\x73\x74\x6E\xFD",
       "\xC5\x81\xC3\xB3\x64\xC5\xBA\x20\xC5\xA0\xC5\xA5\x61\x73\x74\x6E\xC3\xBD"},
      {"WINDOWS-1251", "\xCC\xEE\xF1\xEA\xE2\xE0",
       "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"},
      {"windows-1253", "\xC1\xE8\xDE\xED\xE1", "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1"},
      {"ISO-8859-15", "\xA4\x20\xBC\x75\x76\x72\x65", "\xE2\x82\xAC\x20\xC5\x92\x75\x76\x72\x65"},
      // Latin-1 keeps 80..9F as control characters, where Windows-1252 has the euro sign.
      {"ISO-8859-1", "\x80\x20\xE9", "\xC2\x80\x20\xC3\xA9"},
      {"windows-1252", "\x80\x20\xE9", "\xE2\x82\xAC\x20\xC3\xA9"},
      {"KOI8-R", "\xED\xCF\xD3\xCB\xD7\xC1", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"},
      {"Shift_JIS", "\x93\xFA\x96\x7B\x8C\xEA\x83\x65\x83\x4C\x83\x58\x83\x67",
       "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88"},
      {"US-ASCII", "plain", "plain"},
  };
  for (const auto& c : cases) {
    const std::string doc =
        Declared(c.encoding, "\n<r a=\"" + c.bytes + "\">\n  <t>" + c.bytes + "</t>\n</r>\n");
    std::istringstream in(doc);
    std::string text, value;
    int64_t previous = -1, current = -1;
    // text is overwritten by each report, so the line break after the end tag of t must not arrive
    // as a text of its own.
    TqxSAX sax([&](const std::string&, const TAttributes& a) { value += a.Values("a"); }, nullptr,
               [&](const std::string& t) { text = t; }, nullptr,
               [&](TqxSAX& s, const TqxSAXTag& tag) {
                 if (tag.TagType != tagEnd || tag.Name != "t") return;
                 // Positions move with the parse, so they are read inside the handler. At the end
                 // tag of t, qxsPrevious is where that tag starts and qxsCurrent where the next
                 // one does.
                 previous = s.StreamPosition(qxsPrevious);
                 current = s.StreamPosition(qxsCurrent);
               });
    sax.ParseStream(&in);
    EXPECT_EQ(text, c.utf8) << c.encoding;
    EXPECT_EQ(value, c.utf8) << c.encoding;
    // Byte positions count the bytes of the file, not of the decoded text.
    EXPECT_EQ(previous, static_cast<int64_t>(doc.find("</t>"))) << c.encoding;
    // In the Shift_JIS case the word takes 14 bytes in the file and 21 in UTF-8, and it occurs
    // twice before this point, so counting decoded text would give 14 too many.
    EXPECT_EQ(current, static_cast<int64_t>(doc.find("</r>"))) << c.encoding;
    // Writers of that encoding give the same bytes back.
    const TTextEncoding* encoding = TTextEncoding::Named(c.encoding);
    ASSERT_NE(encoding, nullptr) << c.encoding;
    bool lossless = false;
    EXPECT_EQ(encoding->GetBytes(c.utf8, &lossless), c.bytes) << c.encoding;
    EXPECT_TRUE(lossless) << c.encoding;
  }
  // Starts as true so that the call has to clear it: ISO-8859-2 has no euro sign, and a question
  // mark takes its place.
  bool lossless = true;
  EXPECT_EQ(TTextEncoding::Named("ISO-8859-2")->GetBytes("\xE2\x82\xAC", &lossless), "?");
  EXPECT_FALSE(lossless);
  // The name is found in lower case too, and declared in upper case.
  EXPECT_EQ(TqxSAX::XMLDeclaration(*TTextEncoding::Named("koi8-r")),
            "<?xml version=\"1.0\" encoding=\"KOI8-R\" ?>");
}

TEST(QxSaxEncoding, MultiByteCharacterStraddlingTheBlockBoundary)
{
  // Shift_JIS "日" is 93 FA; its first byte is the last of the first block.
  const std::string head = Declared("Shift_JIS", "<r>");
  // The filler brings the document to 65535 bytes, so 93 is byte 65536 and FA opens the next
  // block. The handler overwrites text, so the run and the character must arrive in one report.
  const std::string doc = head + std::string(65535 - head.size(), 'x') + "\x93\xFA<e/></r>";
  std::string text;
  std::istringstream in(doc);
  TqxSAX sax(
      nullptr, nullptr, [&](const std::string& t) { text = t; }, nullptr, nullptr);
  sax.ParseStream(&in);
  EXPECT_EQ(text, std::string(65535 - head.size(), 'x') + "\xE6\x97\xA5");
}

std::string TextsError(const std::string& bytes)
{
  try {
    Texts(bytes);
  } catch (const EqxSAX& e) {
    return e.what();
  }
  return "(no error)";
}

// An encoding that cannot be read, or a byte that is no character of the encoding, is
// an error: never an empty file or text in the wrong characters.
TEST(QxSaxEncoding, UnreadableTextRaises)
{
  EXPECT_EQ(TextsError(Declared("X-NONE", "<r>a</r>")),
            "Bad XML: The text encoding \"X-NONE\" cannot be read");
  EXPECT_EQ(TextsError(Declared("ISO-2022-JP", "<r>a</r>")),
            "Bad XML: The text encoding \"ISO-2022-JP\" cannot be read");
  // UTF-16 declared in 8-bit text contradicts itself; the message gives the declared name.
  EXPECT_EQ(TextsError(Declared("UTF-16", "<r>a</r>")),
            "Bad XML: The text encoding \"UTF-16\" cannot be read");
  EXPECT_EQ(TextsError("\xEF\xBB\xBF" + Declared("ISO-8859-1", "<r>a</r>")),
            "Bad XML: The text encoding \"ISO-8859-1\" cannot be read");
  // No declaration is present, so the name UCS-4 comes from the leading bytes.
  EXPECT_EQ(TextsError(std::string("\x00\x00\xFE\xFF\x00\x00\x00<", 8)),
            "Bad XML: The text encoding \"UCS-4\" cannot be read");
  const std::string ascii = Declared("US-ASCII", "<r>caf\xE9</r>");
  // The position counts bytes from zero at the start of the file, as find does.
  EXPECT_EQ(TextsError(ascii), "Bad XML: Byte 0xE9 at position " +
                                   std::to_string(ascii.find('\xE9')) +
                                   " is no character of the encoding \"US-ASCII\"");
  // 81 is not in Windows-1250.
  EXPECT_NE(TextsError(Declared("windows-1250", "<r>\x81</r>")).find("Byte 0x81"),
            std::string::npos);
  // A Shift_JIS lead byte without its second byte at the end of the file.
  EXPECT_NE(TextsError(Declared("Shift_JIS", "<r/>\x93")).find("Byte 0x93"), std::string::npos);
  // Too short to hold an element: no events, no error.
  EXPECT_EQ(TextsError("<a>"), "(no error)");
}

}  // namespace
