#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A small writer of rich-text files (RTF 1.x) that word processors open: paragraphs with
// alignment, indents and tab stops, and runs with font, size, styles and colour.

enum TRtfAlignment : uint8_t { raLeft, raRight, raCenter };
// Bits of TRtfRun::styles.
enum TRtfStyleBit : uint8_t { rsBold = 1, rsItalic = 2, rsUnderline = 4, rsStrikeOut = 8 };

struct TRtfRun {
  std::string text;  // UTF-8; '\t' a tab, '\n' a line break inside the paragraph
  std::string fontName = "Arial";
  bool fixedPitch = false;
  double sizePt = 10;
  uint8_t styles = 0;  // TRtfStyleBit flags
  uint32_t color = 0;  // 0x00BBGGRR
};

struct TRtfParagraph {
  TRtfAlignment alignment = raLeft;
  double firstIndentPt = 0;  // relative to the left indent
  double leftIndentPt = 0;
  double rightIndentPt = 0;
  std::vector<double> tabsPt;  // left tab stops from the left margin
  std::vector<TRtfRun> runs;
};

// The whole document; fonts and colours are collected into its tables in order of first use.
std::string WriteRtf(const std::vector<TRtfParagraph>& paragraphs);
