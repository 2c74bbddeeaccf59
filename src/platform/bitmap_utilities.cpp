#include "platform/bitmap_utilities.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/bitmap.h"

namespace {

// Bilinear sample of the four channels, each rounded to nearest (halves to even);
// coordinates below 0 count as 0 and neighbours past the last column or row repeat it.
uint32_t SampleBilinear(const Bitmap& bitmap, double x, double y)
{
  x = std::max(x, 0.0);
  y = std::max(y, 0.0);
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  const double fx = x - ix, fy = y - iy;
  const int x0 = std::min(ix, bitmap.Width() - 1), x1 = std::min(ix + 1, bitmap.Width() - 1);
  const int y0 = std::min(iy, bitmap.Height() - 1), y1 = std::min(iy + 1, bitmap.Height() - 1);
  const uint32_t p[4] = {bitmap.ScanLine(y0)[x0], bitmap.ScanLine(y0)[x1], bitmap.ScanLine(y1)[x0],
                         bitmap.ScanLine(y1)[x1]};
  const double w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    double sum = 0;
    for (int k = 0; k < 4; ++k) sum += w[k] * ((p[k] >> shift) & 0xFF);
    result |= static_cast<uint32_t>(std::nearbyint(sum)) << shift;
  }
  return result;
}

}  // namespace

void BitmapToPolar(Bitmap* bitmap, double cx, double cy)
{
  if (!bitmap) return;
  const int w = bitmap->Width(), h = bitmap->Height();
  const int columns =
      static_cast<int>(std::nearbyint(std::sqrt(double(w) * w + double(h) * h) / 2));
  Bitmap polar(columns, 360, 0x00FFFFFFu);
  for (int a = 0; a < 360; ++a) {
    const double angle = a * std::numbers::pi / 180.0;
    const double s = std::sin(angle), c = std::cos(angle);
    uint32_t* row = polar.ScanLine(a);
    for (int t = 0; t < columns; ++t) {
      const double x = t * s + cx, y = t * c + cy;
      if (x >= 0 && x <= w - 1 && y >= 0 && y <= h - 1)
        row[t] = SampleBilinear(*bitmap, x, y) | 0xFF000000u;
    }
  }
  *bitmap = std::move(polar);
}

void BitmapSwapRedBlue(Bitmap* bitmap)
{
  if (!bitmap) return;
  uint32_t* pixel = bitmap->Bits();
  const size_t count = static_cast<size_t>(bitmap->Width()) * bitmap->Height();
  for (size_t i = 0; i < count; ++i)
    pixel[i] = (pixel[i] & 0xFF00FF00u) | ((pixel[i] >> 16) & 0xFFu) | ((pixel[i] & 0xFFu) << 16);
}
