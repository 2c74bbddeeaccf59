/*
 * Checks how a wheel step or a typed factor turns an old view extent into a new, clamped one, and
 * which extents and display options a freshly built state starts with.
 */
#include "stats/shape/pca_view_state.h"

#include <gtest/gtest.h>

TEST(PCAViewState, WheelNotchesAndClamps)
{
  // The step is 15 percent of the old extent in either direction, so a notch in and a notch out do
  // not cancel: 1000 becomes 850, and 850 * 1.15 is 977.5.
  EXPECT_EQ(WheelHalfExtent(1000, 120), 850);
  EXPECT_EQ(WheelHalfExtent(1000, -120), 1150);
  EXPECT_EQ(WheelHalfExtent(110, 120), kHalfExtentMin);
  EXPECT_EQ(WheelHalfExtent(130, 120), 110) << "130 - 19.5 rounds to the even 110";
  EXPECT_FLOAT_EQ(WheelShapeZoom(1500, 120), 1275);
  EXPECT_FLOAT_EQ(WheelShapeZoom(4900, -120), kShapeZoomMax);
  // The second argument is the relative change: -120 / 800 = -0.15, and 800 * 0.85 = 680.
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

