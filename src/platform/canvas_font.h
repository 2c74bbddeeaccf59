#pragma once

#include <cstdint>
#include <string>

// The font canvas text is written in. size is in points at 96 per inch of world units:
// the em height is size x 96 / 72 world units, which pass the world transform and the
// page unit and scale like every other length. A face that is not installed falls back
// to a metric-compatible one where the system has it (Arial to Liberation Sans).
struct TCanvasFont {
  std::string name = "Arial";
  double size = 8;
  uint32_t color = 0xFF000000u;  // ARGB
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
};
