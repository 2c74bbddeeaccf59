// The histogram window's arithmetic: pick codes, pane coordinates, the pending window's
// rules, threshold drags and the preview opacity, against hand-worked cases.
#include "ui/volume/histogram_pane_rules.h"

#include <gtest/gtest.h>

#include "volume/record/raw_volume.h"

TEST(HistogramPaneRules, PickCodesNameWidgetAndSubPart)
{
  EXPECT_EQ(PickCode(2, 11), 779);
  EXPECT_EQ(PickedWidget(779), 2);
  EXPECT_EQ(PickedSubPart(779), 11);
  EXPECT_EQ(PickedWidget(PickSecondary), -1);
}

TEST(HistogramPaneRules, PanesMapPixelsToCellsAndValues)
{
  // 400 x 800: the whole square with room above; the bottom-centre pixel is cell 128
  // below the margin (m = 2560 / 400 = 6.4).
  int x = 200, y = 800;
  const TPaneView tall = UpperPaneView(400, 800);
  UnProjectPanePoint(tall, 800, x, y);
  EXPECT_EQ(x, 128);
  EXPECT_EQ(y, -6);
  EXPECT_GT(tall.top, 256);
  // 800 x 400: the full width, about the lower half of the height.
  EXPECT_NEAR(UpperPaneView(800, 400).top, 128 + 3.2, 1e-4);

  TRawVolume volume;
  volume.globalMin = 0;
  volume.globalMax = 1000;
  const TPaneView lower = LowerPaneView(&volume, 110, 60);
  int left = 5, right = 105, unused = 30;
  UnProjectPanePoint(lower, 60, left, unused);
  UnProjectPanePoint(lower, 60, right, unused);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 1000);
  EXPECT_DOUBLE_EQ(PaneUnitsOfPixels(lower, 5), 50);
  EXPECT_EQ(LowerPaneView(nullptr, 110, 60).right, 255);
}

TEST(HistogramPaneRules, PendingWindowStaysValid)
{
  struct Case {
    uint16_t globalMin, globalMax, tempMin, tempMax;
    bool upper;
    int32_t v, expectedMin, expectedMax;
  };
  const Case cases[] = {
      {0, 4000, 1000, 2000, false, 1900, 1745, 2000},  // at least 255 wide
      {0, 4000, 1000, 1255, true, 1254, 1000, 1255},  // the "previous" step refused
      {0, 4000, 1000, 2000, false, -50, 0, 2000},  // below the value range
      {0, 4000, 1000, 2000, true, 5000, 1000, 4000},  // above the value range
      {0, 255, 0, 255, false, 10, 0, 255},  // 8 bits: only 0..255
      {0, 255, 0, 255, true, 200, 0, 255},
      {0, 100, 0, 100, false, 50, 0, 100},  // held at 0
  };
  for (const Case& c : cases) {
    TRawVolume v;
    v.globalMin = c.globalMin;
    v.globalMax = c.globalMax;
    v.tempwinMin = c.tempMin;
    v.tempwinMax = c.tempMax;
    if (c.upper)
      SetPendingWindowMax(v, c.v);
    else
      SetPendingWindowMin(v, c.v);
    EXPECT_EQ(v.tempwinMin, c.expectedMin) << c.v;
    EXPECT_EQ(v.tempwinMax, c.expectedMax) << c.v;
  }
}

TEST(HistogramPaneRules, ThresholdDragsFollowTheirPane)
{
  TRawVolume v;
  v.winMin = 1000;
  v.winMax = 3550;
  v.globalMin = 0;
  v.globalMax = 4000;
  v.volThresholds = {2000, 3000};
  EXPECT_EQ(DragThresholdByCells(v, 0, 10), 2100);
  EXPECT_EQ(v.volThresholds[0], 2100);
  // Beyond the histogram's edge: the hint shows the raw value, the threshold stops at
  // the window.
  EXPECT_EQ(DragThresholdByCells(v, 1, 100), 4000);
  EXPECT_EQ(v.volThresholds[1], 3550);
  DragThresholdByValues(v, 1, 1000);
  EXPECT_EQ(v.volThresholds[1], 4000);
  DragThresholdByValues(v, 0, -9000);
  EXPECT_EQ(v.volThresholds[0], 0);
}

TEST(HistogramPaneRules, ThresholdsOutsideTheValuesIndexTheLookupSafely)
{
  TRawVolume v;
  v.Win16bitLUT.fill(7);
  v.Win16bitLUT[0] = 1;
  v.Win16bitLUT[65535] = 200;
  v.volThresholds = {-500, 70000};
  EXPECT_EQ(ThresholdClass(v, 0), 1);
  EXPECT_EQ(ThresholdClass(v, 1), 200);
}

TEST(HistogramPaneRules, PreviewOpacityStepsStayInRange)
{
  float opacity = 0.5f;
  for (int i = 0; i < 4; ++i) opacity = MoreTransparent(opacity);
  EXPECT_FLOAT_EQ(opacity, 0.1f);
  EXPECT_FLOAT_EQ(MoreTransparent(opacity), 0.1f);
  EXPECT_FLOAT_EQ(LessTransparent(0.85f), 0.9f);
}
