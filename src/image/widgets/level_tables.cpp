/*
 * Builds 256-entry lookup tables for levels, brightness, contrast and gamma, applies them to a
 * bitmap in place, and converts between slider positions and gamma values.
 */
#include "image/widgets/level_tables.h"

#include <algorithm>
#include <cmath>

#include "platform/bitmap.h"

namespace {

// Nearest integer, halves to even (the default floating-point rounding mode).
int32_t Rnd(double x)
{
  return static_cast<int32_t>(std::nearbyint(x));
}

uint8_t GammaLevel(int32_t v, double gamma)
{
  // Gamma is the exponent, so values above 1 darken the middle levels.
  return static_cast<uint8_t>(std::clamp(Rnd(std::pow(v / 255.0, gamma) * 255), 0, 255));
}

int32_t Grey(uint32_t pixel)
{
  const int32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  return (30 * r + 59 * g + 11 * b) / 100;
}

}  // namespace

// With black 50, white 200 and gamma 1, level 125 becomes 128; gamma 2 then lowers it to 64. The
// division is not reached when white equals black.
TLevelTable LevelsTable(int32_t black, int32_t white, double gamma)
{
  TLevelTable table{};
  for (int32_t i = 0; i < 256; ++i) {
    if (i <= black)
      table[i] = 0;
    else if (i >= white)
      table[i] = 255;
    else {
      const int32_t t = Rnd(double(i - black) / (white - black) * 255);
      table[i] = gamma != 1 ? GammaLevel(t, gamma) : uint8_t(t);
    }
  }
  return table;
}

TLevelTable BrightnessContrastTable(int32_t pivot, int32_t brightness, double slope, double gamma)
{
  TLevelTable table{};
  for (int32_t i = 0; i < 256; ++i) {
    // The pivot moves by brightness alone: with pivot 100, brightness 10 and slope 2, level 120
    // gives 150.
    const int32_t v = std::clamp(Rnd((i - pivot) * slope + pivot + brightness), 0, 255);
    table[i] = GammaLevel(v, gamma);
  }
  return table;
}

int32_t MedianGrey(const Bitmap& bitmap)
{
  std::array<int64_t, 256> counts{};
  const int64_t n = int64_t(bitmap.Width()) * bitmap.Height();
  for (int64_t k = 0; k < n; ++k) ++counts[Grey(bitmap.Bits()[k])];
  int64_t cumulative = 0;
  for (int32_t level = 0; level < 256; ++level) {
    cumulative += counts[level];
    // Stops at the lower median; an empty bitmap gives 0.
    if (n > 0 && 2 * cumulative >= n) return level;
  }
  return 0;
}

void ApplyLevelTable(Bitmap* bitmap, const TLevelTable& table)
{
  if (!bitmap) return;
  const int64_t n = int64_t(bitmap->Width()) * bitmap->Height();
  uint32_t* p = bitmap->Bits();
  for (int64_t k = 0; k < n; ++k) {
    const uint32_t c = p[k];
    // The top byte is kept.
    p[k] = (c & 0xFF000000u) | uint32_t(table[(c >> 16) & 0xFF]) << 16 |
           uint32_t(table[(c >> 8) & 0xFF]) << 8 | table[c & 0xFF];
  }
}

// The middle gives 1, the ends 0.1 and 10. For b = 0, w = 200, position 150 gives 5.5.
double GammaFromArrow(int32_t p, int32_t b, int32_t w, double current)
{
  if (w == b) return current;
  p = std::clamp(p, b, w);
  const double o = ((p - b) - (w - b) / 2.0) / (w - b) * 18;
  return o >= 0 ? o + 1 : o / 10 + 1;
}

// Inverse of GammaFromArrow, rounded: 5.5 returns to 150.
int32_t GammaArrowPosition(double gamma, int32_t b, int32_t w)
{
  const double half = b + (w - b) / 2.0;
  if (gamma >= 1) return Rnd(half + (gamma - 1) / 18 * (w - b));
  return Rnd(half + (gamma - 1) * 10 / 18 * (w - b));
}

double GammaFromTrackBar(int32_t g)
{
  // Steps are finer below zero: -50 gives 0.5, 50 gives 6.
  return g < 0 ? g / 100.0 + 1 : g / 10.0 + 1;
}
