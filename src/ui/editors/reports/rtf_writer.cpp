/*
 * Turns paragraphs and their runs into one RTF string. WriteRtf builds the body first, because
 * fonts and colours get their numbers while the runs are written, and then puts the finished
 * tables in front of it. Text passes through NextCodePoint and AppendText, which escape the
 * characters RTF reserves and write everything beyond ASCII as UTF-16 units, so the output itself
 * is plain ASCII.
 */
#include "ui/editors/reports/rtf_writer.h"

#include <algorithm>
#include <cmath>

namespace {

// RTF measures lengths in twentieths of a point: 12.5 points give 250.
int Twips(double points)
{
  return static_cast<int>(std::lround(points * 20));
}

// A linear search that appends a missing value; entries are never removed, so a number already
// written into the body stays valid.
template <class T>
size_t IndexOf(std::vector<T>& table, const T& value)
{
  auto it = std::find(table.begin(), table.end(), value);
  if (it != table.end()) return static_cast<size_t>(it - table.begin());
  table.push_back(value);
  return table.size() - 1;
}

// The next code point of UTF-8 text; a byte that starts no well-formed sequence is taken
// as Latin-1.
uint32_t NextCodePoint(const std::string& s, size_t& i)
{
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t lead = byte(i);
  // The lead byte tells how many continuation bytes follow: 0xC3 0xA9 has one, keeps 0x03 of the
  // lead and combines to 0xE9.
  const size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  uint32_t cp = lead & (0x7Fu >> extra);
  for (size_t k = 1; k <= extra; ++k) {
    if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
      // Only the lead is consumed, so the byte that broke the sequence is read afresh.
      ++i;
      return lead;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3Fu);
  }
  i += extra + 1;
  // The mask above would turn a stray 0x95 into 0x15, so the lead itself is returned.
  return extra == 0 ? lead : cp;
}

// One UTF-16 unit as \uN? (N signed, as RTF readers expect).
void AppendUnicodeUnit(std::string& out, uint32_t unit)
{
  out += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(unit))) + '?';
}

void AppendText(std::string& out, const std::string& text)
{
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = NextCodePoint(text, i);
    if (cp == '\\' || cp == '{' || cp == '}') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp == '\t') {
      out += "\\tab ";
    } else if (cp == '\n') {
      out += "\\line ";
    } else if (cp == '\r') {
    } else if (cp < 0x20) {
      continue;
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x10000) {
      AppendUnicodeUnit(out, cp);
    } else {
      // U+1F600 leaves v = 0xF600 and gives the surrogates 0xD83D and 0xDE00.
      const uint32_t v = cp - 0x10000;
      AppendUnicodeUnit(out, 0xD800 + (v >> 10));
      AppendUnicodeUnit(out, 0xDC00 + (v & 0x3FF));
    }
  }
}

struct TFontEntry {
  std::string name;
  bool fixedPitch;
  bool operator==(const TFontEntry&) const = default;
};

}  // namespace

std::string WriteRtf(const std::vector<TRtfParagraph>& paragraphs)
{
  std::vector<TFontEntry> fonts;
  std::vector<uint32_t> colors;
  std::string body;
  for (const TRtfParagraph& p : paragraphs) {
    // Resets to the defaults, or the previous paragraph's tab stops and indents would carry over.
    body += "\\pard\\plain";
    body += p.alignment == raRight ? "\\qr" : p.alignment == raCenter ? "\\qc" : "\\ql";
    body += "\\fi" + std::to_string(Twips(p.firstIndentPt)) + "\\li" +
            std::to_string(Twips(p.leftIndentPt)) + "\\ri" + std::to_string(Twips(p.rightIndentPt));
    for (double tab : p.tabsPt) body += "\\tx" + std::to_string(Twips(tab));
    for (const TRtfRun& r : p.runs) {
      const size_t font = IndexOf(fonts, TFontEntry{r.fontName, r.fixedPitch});
      const size_t color = IndexOf(colors, r.color & 0xFFFFFF) + 1;  // 0 is the default colour
      body += "{\\f" + std::to_string(font) + "\\fs" +
              std::to_string(static_cast<int>(std::lround(r.sizePt * 2))) + "\\cf" +
              std::to_string(color);
      if (r.styles & rsBold) body += "\\b";
      if (r.styles & rsItalic) body += "\\i";
      if (r.styles & rsUnderline) body += "\\ul";
      if (r.styles & rsStrikeOut) body += "\\strike";
      // The space ends the last control word; without it a text starting with 5 would turn \cf1
      // into \cf15.
      body += ' ';
      AppendText(body, r.text);
      body += '}';
    }
    body += "\\par\n";
  }

  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
  if (fonts.empty()) fonts.push_back({"Arial", false});
  for (size_t i = 0; i < fonts.size(); ++i) {
    out += "{\\f" + std::to_string(i) +
           (fonts[i].fixedPitch ? "\\fmodern\\fprq1" : "\\fswiss\\fprq2") + "\\fcharset0 ";
    AppendText(out, fonts[i].name);
    out += ";}";
  }
  out += "}\n{\\colortbl;";
  for (uint32_t c : colors)
    out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) +
           "\\blue" + std::to_string((c >> 16) & 0xFF) + ';';
  out += "}\n" + body + "}\n";
  return out;
}
