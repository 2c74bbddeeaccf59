/*
 * Rotates bitmaps by visiting each pixel of a new bitmap and fetching its colour from the source,
 * so no target pixel is left unset. The free rotation computes a fractional source position and
 * interpolates, while the right-angle one copies whole pixels by index. Both read the source to
 * the end before the result is moved over it.
 */
#include "image/processing/bitmap_rotation.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "image/processing/pixel_grey.h"
#include "platform/bitmap.h"
#include "platform/bitmap_utilities.h"

void RotateBitmapFree(Bitmap* bitmap, double angle)
{
  if (!bitmap) return;
  const double s = std::sin(angle);
  const double c = std::cos(angle);
  const int w = bitmap->Width();
  const int h = bitmap->Height();
  const int w2 = std::abs(RoundEven(h * s)) + std::abs(RoundEven(w * c));
  const int h2 = std::abs(RoundEven(w * s)) + std::abs(RoundEven(h * c));
  // Turned about the pixel-centre middles, (n - 1) / 2, so that a half turn maps the
  // first column onto the last instead of one past it.
  constexpr double kEdge = 1e-9;  // sine and cosine of whole turns are not exact
  Bitmap result(w2, h2);
  for (int y = 0; y < h2; ++y) {
    uint32_t* row = result.ScanLine(y);
    const double dy = y - (h2 - 1) / 2.0;
    for (int x = 0; x < w2; ++x) {
      const double dx = x - (w2 - 1) / 2.0;
      // Turns the target offset back into the source. In a half turn of a row 4 pixels wide, x = 0
      // gives dx = -1.5 and sx = 1.5 + 1.5 = 3, the last column.
      const double sx = dx * c - dy * s + (w - 1) / 2.0;
      const double sy = dx * s + dy * c + (h - 1) / 2.0;
      if (sx < -kEdge || sx > w - 1 + kEdge || sy < -kEdge || sy > h - 1 + kEdge)
        row[x] = 0xFFFFFFFFu;
      else
        row[x] = BitmapPixelBilinear(*bitmap, sx, sy) | 0xFF000000u;
    }
  }
  *bitmap = std::move(result);
}

void RotateBitmapRight(Bitmap* bitmap, double degrees)
{
  if (!bitmap || (degrees != 90.0 && degrees != -90.0 && degrees != 180.0)) return;
  const Bitmap& src = *bitmap;
  const int w = src.Width();
  const int h = src.Height();
  const bool half = degrees == 180.0;
  Bitmap result(half ? w : h, half ? h : w);
  for (int y = 0; y < result.Height(); ++y) {
    uint32_t* row = result.ScanLine(y);
    for (int x = 0; x < result.Width(); ++x) {
      // Target row y is source column y read from the bottom up, so the bottom left pixel lands at
      // the top left.
      if (degrees == 90.0)
        row[x] = src.ScanLine(h - 1 - x)[y];
      else if (degrees == -90.0)
        row[x] = src.ScanLine(x)[w - 1 - y];
      else
        row[x] = src.ScanLine(h - 1 - y)[w - 1 - x];
    }
  }
  *bitmap = std::move(result);
}
