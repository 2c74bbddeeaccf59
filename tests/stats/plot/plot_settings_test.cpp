// The groups' start-up palette: each line colour is 0.4 of its group colour, rounded.

#include <array>

#include <gtest/gtest.h>

#include "stats/plot/plot_settings.h"

TEST(PlotSettingsDefaults, GroupPaletteAndMarkers)
{
  struct TRow {
    int r, g, b, lr, lg, lb;
  };
  // Line colours worked by hand: 0.4 x each channel, to the nearest integer.
  const TRow rows[kGroupCount] = {
      {220, 150, 45, 88, 60, 18},   {28, 28, 255, 11, 11, 102},   {227, 206, 166, 91, 82, 66},
      {153, 154, 251, 61, 62, 100}, {44, 160, 51, 18, 64, 20},    {138, 223, 178, 55, 89, 71},
      {0, 127, 255, 0, 51, 102},    {111, 191, 253, 44, 76, 101}, {154, 61, 106, 62, 24, 42},
      {214, 178, 202, 86, 71, 81}};
  const TPlotSettings s;
  const uint8_t markers[kGroupCount] = {2, 2, 6, 1, 1, 4, 4, 3, 3, 5};
  for (int i = 0; i < kGroupCount; ++i) {
    const TRow& row = rows[i];
    const TPlotColor& c = s.groupColor[i];
    const TPlotColor& l = s.groupLineColor[i];
    EXPECT_EQ((std::array<int, 6>{c.rgbtRed, c.rgbtGreen, c.rgbtBlue, l.rgbtRed, l.rgbtGreen, l.rgbtBlue}),
              (std::array<int, 6>{row.r, row.g, row.b, row.lr, row.lg, row.lb}))
        << "group " << i;
    EXPECT_EQ(s.groupMarker[i], markers[i]) << i;
    EXPECT_EQ(s.groupSize[i], 3);
    EXPECT_TRUE(s.groupFill[i] && s.groupOutline[i] && !s.groupFlat[i]);
  }
  EXPECT_FALSE(s.frameMarkersFlat);
}
