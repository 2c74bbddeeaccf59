/*
 * Fills the per-group arrays that the header leaves without initialisers, and hands out the single
 * settings object, built on the first call.
 */
#include "stats/plot/plot_settings.h"

#include <cmath>

const std::array<const char*, kPlotMarkerTypes> MarkerTypeNames{
    "Cross", "Square", "Circle", "Diamond", "Triangle", "InvTriangle", "Dot"};

TPlotSettings::TPlotSettings()
{
  groupVisible.fill(true);
  groupSize.fill(3);
  groupFill.fill(true);
  groupOutline.fill(true);
  groupFlat.fill(false);
  const auto dark = [](uint8_t c) { return static_cast<uint8_t>(std::lround(c * 0.4f)); };
  // groupColor already holds its member initialiser here: PlotRGB(220, 150, 45) gives a line
  // colour of red 88, green 60, blue 18.
  for (int32_t g = 0; g < kGroupCount; ++g) {
    const TPlotColor& c = groupColor[g];
    groupLineColor[g] = TPlotColor{dark(c.rgbtBlue), dark(c.rgbtGreen), dark(c.rgbtRed)};
  }
  for (size_t i = 0; i < colorMap.size(); ++i) {
    const auto v = static_cast<uint8_t>(i);
    colorMap[i] = TPlotColor{v, v, v};
  }
}

TPlotSettings& PlotSettings()
{
  static TPlotSettings settings;
  return settings;
}
