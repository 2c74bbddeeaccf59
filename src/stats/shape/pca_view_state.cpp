#include "stats/shape/pca_view_state.h"

#include <algorithm>
#include <cmath>

const ResourceString SAllViews{"pca_view_state.SAllViews", "<all>"};

int32_t WheelHalfExtent(int32_t h, int32_t delta)
{
  const double v = std::nearbyint(h - static_cast<double>(delta) * h / 800);  // halves to even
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

