#include "stats/shape/pca_view_state.h"

#include <algorithm>
#include <cmath>

int32_t WheelHalfExtent(int32_t h, int32_t delta)
{
  const double v = std::round(h - static_cast<double>(delta) * h / 800);
  return static_cast<int32_t>(std::clamp(v, double(kHalfExtentMin), double(kHalfExtentMax)));
}

float WheelShapeZoom(float z, int32_t delta)
{
  return std::clamp(z - static_cast<float>(delta) * z / 800, kShapeZoomMin, kShapeZoomMax);
}

float ChangedPlotZoom(float z, double r)
{
  const double v = z + r * z;
  // A NaN (a zoom factor of 0 asks for an infinite extent over infinity) keeps the zoom.
  if (std::isnan(v)) return z;
  return static_cast<float>(std::clamp(v, double(kPlotZoomMin), double(kPlotZoomMax)));
}

TGroupPalette DefaultGroupPalette()
{
  static constexpr uint8_t rgb[kGroupCount][3] = {
      {220, 150, 45}, {28, 28, 255},  {227, 206, 166}, {153, 154, 251}, {44, 160, 51},
      {138, 223, 178}, {0, 127, 255}, {111, 191, 253}, {154, 61, 106},  {214, 178, 202}};
  static constexpr uint8_t markers[kGroupCount] = {2, 2, 6, 1, 1, 4, 4, 3, 3, 5};
  const auto dark = [](uint8_t c) { return static_cast<uint8_t>(std::lround(c * 0.4)); };
  TGroupPalette p;
  for (int32_t g = 0; g < kGroupCount; ++g) {
    p.colors[g] = {rgb[g][2], rgb[g][1], rgb[g][0]};
    p.lineColors[g] = {dark(rgb[g][2]), dark(rgb[g][1]), dark(rgb[g][0])};
    p.markers[g] = markers[g];
    p.markerSizes[g] = 3;
    p.fill[g] = true;
    p.outline[g] = true;
    p.twoD[g] = false;
  }
  return p;
}
