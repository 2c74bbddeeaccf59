#pragma once
// A font for rasterising single glyphs at a pixel size, standing in for a
// TrueType font selected into a memory device context: advance metrics in the
// A-B-C form and anti-aliased glyph bitmaps with five coverage levels.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TGlyphABC {
  int32_t abcA = 0;  // space before the black box
  uint32_t abcB = 0;  // black-box width
  int32_t abcC = 0;  // space after it
};

// A glyph's black box as coverage levels 0..4, rows from the top.
struct TGlyphBitmap {
  int32_t width = 0;  // black-box width (0 for an empty glyph)
  int32_t height = 0;  // black-box height
  int32_t originX = 0;  // left of the black box from the pen position
  int32_t originY = 0;  // top of the black box above the baseline
  std::vector<uint8_t> levels;  // width * height
};

class TGlyphFont {
public:
  // cellHeight: ascent plus descent in pixels; the face falls back to a
  // metric-compatible one when name is not installed.
  TGlyphFont(const std::string& name, int32_t cellHeight, bool bold, bool italic, bool underline);
  ~TGlyphFont();
  TGlyphFont(const TGlyphFont&) = delete;
  TGlyphFont& operator=(const TGlyphFont&) = delete;

  // False when the font could not be made.
  bool Valid() const;
  int32_t Ascent() const;
  // False when the character has no glyph in the face.
  bool CharABCWidths(char32_t c, TGlyphABC& abc) const;
  // False when the character has no glyph; an empty bitmap for blank glyphs.
  bool GlyphBitmap(char32_t c, TGlyphBitmap& bitmap) const;

private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};
