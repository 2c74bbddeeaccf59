// The rich-text writer read back by an outside reader (unrtf) and checked against
// hand-written control words.

#include "ui/editors/reports/rtf_writer.h"

#include <fstream>

#include <gtest/gtest.h>

#include "support/outside_tool.h"
#include "support/temp_folder.h"
#include "ui/editors/support/outside_text.h"

namespace {

std::string Unrtf(const std::string& rtf, const char* mode)
{
  TempFolder work;
  const std::string file = work.File("doc.rtf");
  std::ofstream(file, std::ios::binary) << rtf;
  return CommandOutput(std::string("/usr/bin/unrtf --") + mode + " '" + file + "' 2>/dev/null");
}

// Runs of white space as one blank.
std::string Words(const std::string& text)
{
  std::string words;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (!blank)
      words += c;
    else if (!words.empty() && words.back() != ' ')
      words += ' ';
  }
  return words;
}

TEST(RtfWriter, ControlWordsForParagraphsRunsFontsAndColours)
{
  TRtfParagraph p;
  p.alignment = raCenter;
  p.firstIndentPt = -5;
  p.leftIndentPt = 10.5;
  p.tabsPt = {72, 144};
  p.runs.push_back({"a{b}\\c", "Arial", false, 10.5, rsBold | rsUnderline, 0x1C19D7});
  p.runs.push_back({"d", "Courier New", true, 9, rsItalic, 0x1C19D7});
  const std::string rtf = WriteRtf({p});
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi", 0), 0u);
  // Fonts and colours once each, in order of use; colour 0 stays the default.
  EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
                     "{\\f1\\fmodern\\fprq1\\fcharset0 Courier New;}}"),
            std::string::npos);
  EXPECT_NE(rtf.find("{\\colortbl;\\red215\\green25\\blue28;}"), std::string::npos);
  // Twips: 10.5 pt = 210, -5 pt = -100, one inch = 1440; half points for sizes.
  EXPECT_NE(rtf.find("\\pard\\plain\\qc\\fi-100\\li210\\ri0\\tx1440\\tx2880"), std::string::npos);
  EXPECT_NE(rtf.find("{\\f0\\fs21\\cf1\\b\\ul a\\{b\\}\\\\c}"), std::string::npos);
  EXPECT_NE(rtf.find("{\\f1\\fs18\\cf1\\i d}\\par"), std::string::npos);
}

TEST(RtfWriter, WordProcessorsReadTheTextBack)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/unrtf");
  std::vector<TRtfParagraph> doc(3);
  doc[0].runs.push_back({"SNA:\t82.5\t80\t3.5", "Arial", false, 10, rsBold, 0xFF});
  // Non-ASCII: the plus-minus sign, e acute and a character beyond 16 bits.
  doc[1].runs.push_back(
      {"Mean \xC2\xB1 SD, caf\xC3\xA9 \xF0\x9D\x9B\xBC", "Times New Roman", false, 12, 0, 0});
  doc[2].runs.push_back({"{braces} and \\backslash\\", "Arial", false, 10, 0, 0});
  const std::string rtf = WriteRtf(doc);
  // The text reader is ASCII only and spreads tabs over blanks and line ends.
  const std::string text = Words(Unrtf(rtf, "text"));
  EXPECT_NE(text.find("SNA: 82.5 80 3.5 Mean ? SD, caf? ?? {braces} and \\backslash\\"),
            std::string::npos)
      << text;

  const std::string html = Unrtf(rtf, "html");
  EXPECT_NE(html.find("<b>SNA:"), std::string::npos) << html;
  EXPECT_NE(html.find("#ff0000"), std::string::npos) << html;
  // Beyond 16 bits as a pair of UTF-16 units (U+1D6FC: D835 DEFC).
  EXPECT_NE(html.find("Mean &plusmn; SD, caf&eacute; &#55349;&#57084;"), std::string::npos) << html;
}

}  // namespace
