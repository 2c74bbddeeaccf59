/*
 * Draws a coloured line of text into a PNG with a transparent ground, sized to a wanted width.
 * RenderLabelTexture measures the text at the default cell height, scales the font from that, and
 * draws twice on one white canvas: in the piece colours in the upper half and in black in the
 * lower. The lower half then becomes the alpha of the upper one. TextWidth and WriteText advance
 * by the same glyph widths, so the measured width fits the drawn text.
 */
#include "render/recorder/label_texture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/files/streams.h"
#include "platform/bitmap.h"
#include "platform/gl/glyph_font.h"
#include "render/opengl_font.h"

namespace {

// The label font before scaling: the platform's default sans face, 13-pixel cell.
constexpr const char* kLabelFontName = "Arial";
constexpr int32_t kDefaultCellHeight = 13;

std::u32string DecodeLabelUtf8(const std::string& text)
{
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const uint8_t b = uint8_t(text[i]);
    const int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    // A stray continuation byte, or a sequence cut off by the end of the text, becomes one
    // replacement character, and decoding goes on at the next byte.
    if (extra < 0 || i + size_t(extra) >= text.size() + size_t(extra == 0)) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 following bytes.
    char32_t c = extra == 0 ? b : char32_t(b & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (uint8_t(text[i + size_t(k)]) & 0x3F);
    out.push_back(c);
    i += size_t(extra) + 1;
  }
  return out;
}

int32_t TextWidth(const TGlyphFont& font, const std::u32string& text)
{
  int32_t width = 0;
  for (char32_t c : text) {
    TGlyphABC abc;
    if (font.CharABCWidths(c, abc)) width += abc.abcA + int32_t(abc.abcB) + abc.abcC;
  }
  return width;
}

// Writes text with its pen starting at (x, top) in colour rgb (0xRRGGBB), blending
// the glyph coverage over what is there; returns the pen position after it.
int32_t WriteText(Bitmap& bitmap, const TGlyphFont& font, const std::u32string& text, int32_t x,
                  int32_t top, uint32_t rgb)
{
  const int32_t baseline = top + font.Ascent();
  for (char32_t c : text) {
    TGlyphABC abc;
    if (!font.CharABCWidths(c, abc)) continue;
    TGlyphBitmap glyph;
    if (font.GlyphBitmap(c, glyph))
      for (int32_t gy = 0; gy < glyph.height; ++gy)
        for (int32_t gx = 0; gx < glyph.width; ++gx) {
          const int32_t level = glyph.levels[size_t(gy) * size_t(glyph.width) + size_t(gx)];
          const int32_t px = x + glyph.originX + gx, py = baseline - glyph.originY + gy;
          // Clipping at top keeps the black text of the lower half out of the coloured half above
          // it.
          if (level == 0 || px < 0 || py < top || px >= bitmap.Width() || py >= bitmap.Height())
            continue;
          const uint32_t under = bitmap.Pixel(px, py);
          uint32_t mixed = 0xFF000000u;
          for (int shift = 0; shift <= 16; shift += 8) {
            const int32_t a = int32_t((under >> shift) & 0xFF), b = int32_t((rgb >> shift) & 0xFF);
            // Coverage runs from 0 to 4, and adding 2 rounds the division. Black at level 2 over
            // white gives (255 * 2 + 0 * 2 + 2) / 4 = 128.
            mixed |= uint32_t((a * (4 - level) + b * level + 2) / 4) << shift;
          }
          bitmap.SetPixel(px, py, mixed);
        }
    x += abc.abcA + int32_t(abc.abcB) + abc.abcC;
  }
  return x;
}

// A Windows colour value (red low) as 0xRRGGBB.
uint32_t ToRGB(int32_t color)
{
  const uint32_t c = uint32_t(color);
  // Swaps the red and blue bytes: 0x0000FF becomes 0xFF0000.
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace

bool RenderLabelTexture(const std::vector<TColorString>& pieces, float width, MemoryStream& png,
                        vectori2& dims)
{
  std::u32string all;
  for (const TColorString& piece : pieces) all += DecodeLabelUtf8(piece.str);
  // Written as a negated comparison so that a NaN width is refused too. Every false return leaves
  // png and dims unchanged.
  if (!(width > 0.0f) || all.empty()) return false;
  const TGlyphFont probe(kLabelFontName, kDefaultCellHeight, false, false, false);
  const int32_t defaultWidth = TextWidth(probe, all);
  if (defaultWidth <= 0) return false;
  // If the text is 65 pixels wide at cell height 13 and width is 260, the cell becomes 52. The
  // clamp below keeps it between 1 and 16000.
  const double scaled = std::nearbyint(double(kDefaultCellHeight) * width / defaultWidth);
  const int32_t cell = int32_t(std::min(16000.0, std::max(1.0, scaled)));
  const TGlyphFont font(kLabelFontName, cell, false, false, false);
  // Measured again with the final font, since rounding the cell means the width need not match the
  // request exactly.
  const int32_t w = TextWidth(font, all), h = cell;
  if (w <= 0) return false;

  Bitmap canvas(w, 2 * h, 0xFFFFFFFFu);
  WriteText(canvas, font, all, 0, h, 0x000000);
  int32_t x = 0;
  for (const TColorString& piece : pieces)
    x = WriteText(canvas, font, DecodeLabelUtf8(piece.str), x, 0, ToRGB(piece.color));

  Bitmap label(w, h, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t px = 0; px < w; ++px) {
      const uint32_t mask = canvas.Pixel(px, y + h);
      const double grey =
          0.3 * ((mask >> 16) & 0xFF) + 0.59 * ((mask >> 8) & 0xFF) + 0.11 * (mask & 0xFF);
      // Black in the mask becomes opaque and white transparent; a grey of 128 gives alpha 127.
      const uint32_t alpha = 255u - uint32_t(std::nearbyint(grey));
      label.SetPixel(px, y, (alpha << 24) | (canvas.Pixel(px, y) & 0x00FFFFFFu));
    }
  MemoryStream encoded;
  label.SaveToStream(encoded, ImageFileFormat::PNG, ImageSaveOptions{.keepAlpha = true});
  png.Clear();
  png.Write(encoded.Memory(), size_t(encoded.Size()));
  // Rewound so that a reader starts at the first byte.
  png.SetPosition(0);
  dims = {w, h};
  return true;
}
