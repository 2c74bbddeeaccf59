/*
 * Reduces a bitmap to foreground and background by comparing grey levels with a threshold, in
 * place. ThresholdBitmap decides each pixel on its own, whereas ThresholdBitmapOutline first
 * records all decisions in a mask and then looks at neighbours. Both build their two colours once
 * as packed pixels and, for an overlay, blend them with the old pixel byte by byte.
 */
#include "image/processing/bitmap_threshold.h"

#include <vector>

#include "image/processing/pixel_grey.h"
#include "platform/bitmap.h"

namespace {

// Packs the colour with the given alpha, which is 0 for a transparent background; t[2] goes to
// bits 16..23 and t[0] to the lowest byte.
uint32_t OpaquePixel(TColor color, uint32_t alpha)
{
  const TByteTriple t = ColorToByteTriple(color);
  return (alpha << 24) | (uint32_t{t[2]} << 16) | (uint32_t{t[1]} << 8) | t[0];
}

// The mean of two bytes stays within 0..255, so it cannot spill into a neighbouring channel: 10
// and 13 give 12, 10 and 11 give 10.
uint32_t AverageByte(uint32_t a, uint32_t b, int shift)
{
  const uint32_t va = (a >> shift) & 0xFFu, vb = (b >> shift) & 0xFFu;
  return static_cast<uint32_t>(RoundEven((va + vb) / 2.0)) << shift;
}

// Blue, green and red averaged with the colour; the own alpha kept.
uint32_t AverageColour(uint32_t p, uint32_t with)
{
  return (p & 0xFF000000u) | AverageByte(p, with, 16) | AverageByte(p, with, 8) |
         AverageByte(p, with, 0);
}

// All four bytes averaged.
uint32_t AverageAll(uint32_t p, uint32_t with)
{
  return (AverageColour(p, with) & 0x00FFFFFFu) | AverageByte(p, with, 24);
}

}  // namespace

void ThresholdBitmap(Bitmap* bitmap, int32_t threshold, bool overlay, TColor color,
                     TColor backColor, bool transparent)
{
  if (!bitmap) return;
  const uint32_t fore = OpaquePixel(color, 255);
  const uint32_t back = OpaquePixel(backColor, transparent ? 0 : 255);
  for (int y = 0; y < bitmap->Height(); ++y) {
    uint32_t* row = bitmap->ScanLine(y);
    for (int x = 0; x < bitmap->Width(); ++x) {
      const bool above = PixelGrey(row[x]) > threshold;
      if (!overlay)
        row[x] = above ? fore : back;
      else
        row[x] = above ? AverageColour(row[x], fore) : AverageAll(row[x], back);
    }
  }
}

void ThresholdBitmapOutline(Bitmap* bitmap, int32_t threshold, bool overlay, TColor color,
                            TColor backColor, bool transparent)
{
  if (!bitmap || threshold < 0 || threshold > 255) return;
  const int w = bitmap->Width();
  const int h = bitmap->Height();
  const int mw = w + 2;
  // Above-threshold mask framed by a border that counts as above.
  std::vector<uint8_t> mask(static_cast<size_t>(mw) * (h + 2), 1);
  // The mask has to be complete before painting starts, because painted pixels would change the
  // grey levels their neighbours are judged by.
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = bitmap->ScanLine(y);
    for (int x = 0; x < w; ++x)
      mask[static_cast<size_t>(y + 1) * mw + x + 1] = PixelGrey(row[x]) > threshold;
  }
  const uint32_t fore = OpaquePixel(color, 255);
  const uint32_t back = OpaquePixel(backColor, transparent ? 0 : 255);
  for (int y = 0; y < h; ++y) {
    uint32_t* row = bitmap->ScanLine(y);
    for (int x = 0; x < w; ++x) {
      // The offset of one row and one column skips the border, so all eight neighbours lie inside
      // the mask without range checks.
      const size_t i = static_cast<size_t>(y + 1) * mw + x + 1;
      bool outline = false;
      if (!mask[i])
        for (int dy = -1; dy <= 1 && !outline; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (mask[i + static_cast<ptrdiff_t>(dy) * mw + dx]) outline = true;
      if (outline)
        row[x] = fore;
      else
        row[x] = overlay ? AverageAll(row[x], back) : back;
    }
  }
}
