#pragma once

#include <array>
#include <cstdint>

#include "framework/graphics/colour_conversions.h"

// The deviation colour legend beside the 2D and 3D views: seven squares of side W
// stacked from the top, square k spanning (0, (W + 1) k) to (W, (W + 1) k + W), on the
// parent's colour with grey ($808080) outlines. The main window redraws it after
// reading the settings and whenever the options dialog changes the colours or scheme.

// The square colours: the graded colours -3..3 of the scheme in use, or seven times
// its last colour when deviations are not graded ("Deviation from Mean" 1).
std::array<TColor, 7> DeviationLegendColors();

// Top of square k for a legend of width W.
inline int32_t DeviationLegendSquareTop(int32_t k, int32_t width)
{
  return (width + 1) * k;
}
