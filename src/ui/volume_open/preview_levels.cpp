/*
 * Converts between arrow positions, sample values, gamma and shown greys, and counts the histogram
 * along which the positions lie. GammaOfPosition and SetGammaArrow use the same two-part scale in
 * opposite directions and must change together.
 */
#include "ui/volume_open/preview_levels.h"

#include <algorithm>
#include <cmath>

int32_t ArrowValue(const TPreviewLevels& l, int32_t position)
{
  // The span is taken in 64 bits because the difference of two 32-bit values may not fit in 32.
  const int64_t span = int64_t(l.histoHigh) - l.histoLow;
  return int32_t(std::nearbyint(l.histoLow + double(span * position) / 255.0));
}

int32_t ValuePosition(const TPreviewLevels& l, int32_t value)
{
  if (l.histoHigh == l.histoLow) return value <= l.histoLow ? 0 : 255;
  return int32_t(std::nearbyint(double(value - l.histoLow) * 255.0 / (l.histoHigh - l.histoLow)));
}

double GammaOfPosition(int32_t black, int32_t white, int32_t x)
{
  if (white == black) return 1;
  // t runs from -9 to 9. With black 0 and white 255, x = 255 gives 9 and gamma 10, while x = 0
  // gives -9 and gamma 0.1.
  const double t = (x - black - (white - black) / 2.0) / (white - black) * 18;
  return t >= 0 ? t + 1 : t / 10 + 1;
}

void SetGammaArrow(TPreviewLevels& l)
{
  const double b = l.blackArrow, w = l.whiteArrow, m = b + (w - b) / 2;
  const double g = l.gammaValue;
  l.gammaArrow = int32_t(std::nearbyint(g >= 1 ? m + (g - 1) / 18 * (w - b) : m + (g - 1) * 10 / 18 * (w - b)));
}

std::array<int32_t, 256> Histogram(const std::vector<int32_t>& values, int32_t low, int32_t high)
{
  std::array<int32_t, 256> bins{};
  const double scale = high > low ? 255.0 / (high - low) : 0;
  for (int32_t v : values)
    if (v >= low && v <= high) ++bins[size_t(std::nearbyint((v - low) * scale))];
  return bins;
}

void OccupiedRange(const std::vector<int32_t>& values, int32_t maxValue, int32_t& low, int32_t& high)
{
  const std::array<int32_t, 256> bins = Histogram(values, 0, maxValue);
  // If nothing was counted, first climbs to 255 and both ends become maxValue.
  int32_t first = 0, last = 255;
  while (first < 255 && bins[size_t(first)] == 0) ++first;
  while (last > first && bins[size_t(last)] == 0) --last;
  low = int32_t(std::nearbyint(maxValue / 255.0 * first));
  high = int32_t(std::nearbyint(maxValue / 255.0 * last));
  if (low == 0) low = 1;
}

uint8_t ShownGrey(int32_t value, int32_t low, int32_t high, double gamma)
{
  if (high <= low) return value <= low ? 0 : 255;
  // Values outside the window clamp to black or white. A gamma above 1 brightens: 25 in 0..100
  // with gamma 2 gives 255 * 0.5, shown as 128.
  const double t = std::clamp(double(value - low) / (high - low), 0.0, 1.0);
  return uint8_t(std::nearbyint(255 * std::pow(t, 1 / gamma)));
}
