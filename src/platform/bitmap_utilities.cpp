/*
 * Samples, averages and rewrites Bitmap pixels. Rows are reached through unchecked pointers, so
 * coordinates are clamped or rejected before a row is indexed. The polar conversion takes its
 * colours from the bilinear sampler but tests the bounds itself first, because the sampler clamps
 * instead of refusing.
 */
#include "platform/bitmap_utilities.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/bitmap.h"

uint32_t BitmapPixelBilinear(const Bitmap& bitmap, double x, double y)
{
  // With no last column or row the upper bound below would be -1, under the lower bound 0, which
  // std::clamp does not allow.
  if (bitmap.Empty()) return 0;
  // Clamping to the last column and row gives the same colour as repeating them, and
  // keeps huge or non-finite coordinates out of the integer conversion.
  const auto clamp = [](double v, int last) {
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, static_cast<double>(last));
  };
  x = clamp(x, bitmap.Width() - 1);
  y = clamp(y, bitmap.Height() - 1);
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  const double fx = x - ix, fy = y - iy;
  const int x1 = std::min(ix + 1, bitmap.Width() - 1), y1 = std::min(iy + 1, bitmap.Height() - 1);
  const uint32_t p[4] = {bitmap.ScanLine(iy)[ix], bitmap.ScanLine(iy)[x1], bitmap.ScanLine(y1)[ix],
                         bitmap.ScanLine(y1)[x1]};
  // The weights add up to 1: fx = 0.25 and fy = 0.5 give 0.375, 0.125, 0.375, 0.125. So a channel
  // sum stays within 0..255 and cannot spill into the next channel when shifted.
  const double w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    double sum = 0;
    for (int k = 0; k < 4; ++k) sum += w[k] * ((p[k] >> shift) & 0xFF);
    result |= static_cast<uint32_t>(std::nearbyint(sum)) << shift;
  }
  return result;
}

double BitmapMeanLuminance(const Bitmap& bitmap, double x, double y, int r)
{
  if (!std::isfinite(x) || !std::isfinite(y) || r < 0) return 0;
  const double cx = std::nearbyint(x), cy = std::nearbyint(y);
  // Compared as doubles, so a huge centre is turned away before int(cx) and int(cy). Width 5 with
  // r = 1 accepts columns 1 to 3.
  if (cx - r < 0 || cy - r < 0 || cx + r > bitmap.Width() - 1 || cy + r > bitmap.Height() - 1)
    return 0;
  double red = 0, green = 0, blue = 0;
  for (int row = int(cy) - r; row <= int(cy) + r; ++row) {
    const uint32_t* line = bitmap.ScanLine(row);
    for (int col = int(cx) - r; col <= int(cx) + r; ++col) {
      red += (line[col] >> 16) & 0xFF;
      green += (line[col] >> 8) & 0xFF;
      blue += line[col] & 0xFF;
    }
  }
  const double n = (2.0 * r + 1) * (2.0 * r + 1);
  return 0.3 * red / n + 0.59 * green / n + 0.11 * blue / n;
}

void BitmapToPolar(Bitmap* bitmap, double cx, double cy)
{
  if (!bitmap) return;
  const int w = bitmap->Width(), h = bitmap->Height();
  // The radius is half the diagonal: 400 x 300 gives 250 columns.
  const int columns =
      static_cast<int>(std::nearbyint(std::sqrt(double(w) * w + double(h) * h) / 2));
  Bitmap polar(columns, 360, 0x00FFFFFFu);
  for (int a = 0; a < 360; ++a) {
    const double angle = a * std::numbers::pi / 180.0;
    const double s = std::sin(angle), c = std::cos(angle);
    uint32_t* row = polar.ScanLine(a);
    for (int t = 0; t < columns; ++t) {
      const double x = t * s + cx, y = t * c + cy;
      // Without this test the sampler's clamping would smear the edge pixels outwards. Row 0 runs
      // towards +y, row 90 towards +x.
      if (x >= 0 && x <= w - 1 && y >= 0 && y <= h - 1)
        row[t] = BitmapPixelBilinear(*bitmap, x, y) | 0xFF000000u;
    }
  }
  *bitmap = std::move(polar);
}

void BitmapSwapRedBlue(Bitmap* bitmap)
{
  if (!bitmap) return;
  uint32_t* pixel = bitmap->Bits();
  const size_t count = static_cast<size_t>(bitmap->Width()) * bitmap->Height();
  // 0x80112233 becomes 0x80332211.
  for (size_t i = 0; i < count; ++i)
    pixel[i] = (pixel[i] & 0xFF00FF00u) | ((pixel[i] >> 16) & 0xFFu) | ((pixel[i] & 0xFFu) << 16);
}
