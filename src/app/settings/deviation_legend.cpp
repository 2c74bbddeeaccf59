/*
 * Picks the legend's seven colours from the scheme in use; the scheme number is clamped, so a
 * stored 5 is read as 3.
 */
#include "app/settings/deviation_legend.h"

#include <algorithm>

#include "document/patient/display_defaults.h"

std::array<TColor, 7> DeviationLegendColors()
{
  const auto& scheme =
      DeviationSchemeColors[static_cast<size_t>(std::clamp(DeviationColorScheme, 0, 3))];
  std::array<TColor, 7> colors{};
  // Modes 0 and 2 use entries 0 to 6 in order; other modes repeat entry 7.
  const bool graded = DeviationDisplayMode == 0 || DeviationDisplayMode == 2;
  for (size_t k = 0; k < colors.size(); ++k) colors[k] = graded ? scheme[k] : scheme[7];
  return colors;
}
