#include "stats/shape/pca_view_state.h"

#include <gtest/gtest.h>

TEST(PCAViewState, WheelNotchesAndClamps)
{
  EXPECT_EQ(WheelHalfExtent(1000, 120), 850);
  EXPECT_EQ(WheelHalfExtent(1000, -120), 1150);
  EXPECT_EQ(WheelHalfExtent(110, 120), kHalfExtentMin);
  EXPECT_FLOAT_EQ(WheelShapeZoom(1500, 120), 1275);
  EXPECT_FLOAT_EQ(WheelShapeZoom(4900, -120), kShapeZoomMax);
  EXPECT_FLOAT_EQ(ChangedPlotZoom(800, -120 / 800.0), 680);
  // A typed factor t asks for extent 1000 / t: 2 gives 500, 100 the lower bound, 0 an
  // infinite extent clamped to the upper bound, a negative factor the lower bound.
  const auto typed = [](float z, double t) { return ChangedPlotZoom(z, (1000 / t - z) / z); };
  EXPECT_FLOAT_EQ(typed(800, 2), 500);
  EXPECT_FLOAT_EQ(typed(800, 100), kPlotZoomMin);
  EXPECT_FLOAT_EQ(typed(800, 0), kPlotZoomMax);
  EXPECT_FLOAT_EQ(typed(800, -3), kPlotZoomMin);
}

TEST(PCAViewState, StartValues)
{
  const TShapeDisplayOptions o;
  EXPECT_TRUE(o.pcaShowAxes && o.pcaShowLines && o.pcaShowPositive);
  EXPECT_FALSE(o.pcaShowNegative || o.pcaShowLabels || o.pcaShowConsensus || o.pcaShowCurrent ||
               o.pcaShowTableData);
  EXPECT_EQ(o.pcaLineWidth, 1);
  EXPECT_EQ(o.pcaMarkerSize, 20);
  EXPECT_EQ(o.pcaDrawingStyle, -1);
  const TViewerZooms z;
  EXPECT_EQ(z.pcaHalfExtent, 1000);
  EXPECT_FLOAT_EQ(z.pcaShapeZoom, 1500);
  EXPECT_FLOAT_EQ(z.plotZoom, 800);
}

TEST(PCAViewState, GroupPalette)
{
  const TGroupPalette p = DefaultGroupPalette();
  // Group 1: (28, 28, 255), line colour 0.4 of it rounded: (11, 11, 102); a circle of 3.
  EXPECT_EQ(p.colors[1].rgbtRed, 28);
  EXPECT_EQ(p.colors[1].rgbtBlue, 255);
  EXPECT_EQ(p.lineColors[1].rgbtRed, 11);
  EXPECT_EQ(p.lineColors[1].rgbtGreen, 11);
  EXPECT_EQ(p.lineColors[1].rgbtBlue, 102);
  EXPECT_EQ(p.markers[1], 2);
  // Group 0: (220, 150, 45) darkens to (88, 60, 18); group 9 is an inverted triangle.
  EXPECT_EQ(p.lineColors[0].rgbtRed, 88);
  EXPECT_EQ(p.lineColors[0].rgbtGreen, 60);
  EXPECT_EQ(p.lineColors[0].rgbtBlue, 18);
  EXPECT_EQ(p.markers[9], 5);
  for (int g = 0; g < kGroupCount; ++g) {
    EXPECT_EQ(p.markerSizes[g], 3);
    EXPECT_TRUE(p.fill[g] && p.outline[g]);
    EXPECT_FALSE(p.twoD[g]);
  }
}
