#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "image/record/raw_image.h"

namespace {

// The display value of sample s through the window lo..hi and the gamma: 0 at or below
// lo, 255 above hi, linear (rounded, halves to even) in between.
uint8_t LevelValue(double s, double lo, double hi, double gamma)
{
  if (s <= lo) return 0;
  if (s > hi) return 255;
  double v = std::nearbyint((s - lo) / (hi - lo) * 255);
  if (gamma != 1.0) v = std::nearbyint(std::pow(v / 255, gamma) * 255);
  return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}

uint32_t Pixel(uint8_t blue, uint8_t green, uint8_t red, uint8_t alpha = 255)
{
  return uint32_t(alpha) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
}

uint16_t FloatToWord(float f)
{
  if (!(f > 0)) return 0;
  return static_cast<uint16_t>(std::min(std::nearbyint(double(f)), 65535.0));
}

}  // namespace

void TRawImage::DrawToBitmap(Bitmap* aBitmap) const
{
  if (!HasData() || SamplesPerPixel == 0 || BitsPerSample == 0 || !aBitmap) return;
  // A bitmap of the right size is written over in place (no fresh allocation).
  if (aBitmap->Width() != width || aBitmap->Height() != height) *aBitmap = Bitmap(width, height);
  const int64_t pixelBytes = int64_t(SamplesPerPixel) * BytesPerSample();
  const int64_t total = int64_t(width) * height;
  const int64_t pixels = std::min(total, theBits.Size() / pixelBytes);
  const uint8_t* src = theBits.Memory();
  uint32_t* dst = aBitmap->Bits();
  // Pixels without samples (short data, formats not drawn) are opaque black.
  const int32_t bits = BitsPerSample;
  const bool widthKnown = bits == 8 || bits == 12 || bits == 16;
  const bool grey = SamplesPerPixel == 1 && (widthKnown || bits == 32);
  const bool colour = SamplesPerPixel == 3 && widthKnown;
  const bool colourAlpha = SamplesPerPixel == 4 && bits == 8;
  const bool known = grey || colour || colourAlpha;
  std::fill(dst + (known ? pixels : 0), dst + total, 0xFF000000u);

  // 32-bit integers are windowed over all their bits. Both levels 0 then means the range
  // of the samples widened to include 0, as the full range of narrower samples starts
  // at 0 (a flat image of a positive value shows white, not black).
  if (SamplesPerPixel == 1 && BitsPerSample == 32 && !dataFormatFloat) {
    double lo = winMin, hi = winMax;
    if (winMin == 0 && winMax == 0) {
      int32_t minE, maxE;
      GetHistogramExtents(minE, maxE);
      lo = std::min(minE, 0);
      hi = std::max(maxE, 0);
    }
    for (int64_t i = 0; i < pixels; ++i) {
      const uint8_t v = LevelValue(UnalignedSample<int32_t>(src + 4 * i), lo, hi, gamma);
      dst[i] = Pixel(v, v, v);
    }
    return;
  }

  const int32_t top = BitsPerSample == 32 ? 65535 : (1 << std::min(BitsPerSample, 16)) - 1;
  double lo = winMin, hi = winMax;
  if (winMin == 0 && winMax == 0) {
    lo = 0;
    hi = top;
  }
  // Samples above the top value (damaged data) meet the same rule: white above hi.
  std::vector<uint8_t> t(65536);
  for (size_t i = 0; i < t.size(); ++i) t[i] = LevelValue(double(i), lo, hi, gamma);

  const bool words = BitsPerSample > 8;
  auto greyPixel = [&](uint16_t s) { return Pixel(t[s], t[s], t[s]); };
  if (grey && bits == 32) {
    for (int64_t i = 0; i < pixels; ++i)
      dst[i] = greyPixel(FloatToWord(UnalignedSample<float>(src + 4 * i)));
  } else if (grey && words) {
    for (int64_t i = 0; i < pixels; ++i) dst[i] = greyPixel(UnalignedSample<uint16_t>(src + 2 * i));
  } else if (grey) {
    for (int64_t i = 0; i < pixels; ++i) dst[i] = greyPixel(src[i]);
  } else if (colour) {
    for (int64_t i = 0; i < pixels; ++i) {
      const uint8_t* p = src + i * pixelBytes;
      if (words)
        dst[i] = Pixel(t[UnalignedSample<uint16_t>(p)], t[UnalignedSample<uint16_t>(p + 2)],
                       t[UnalignedSample<uint16_t>(p + 4)]);
      else
        dst[i] = Pixel(t[p[0]], t[p[1]], t[p[2]]);
    }
  } else if (colourAlpha) {
    for (int64_t i = 0; i < pixels; ++i) {
      const uint8_t* p = src + 4 * i;
      dst[i] = Pixel(t[p[0]], t[p[1]], t[p[2]], p[3]);
    }
  }
}
