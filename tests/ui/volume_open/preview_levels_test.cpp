// Arrow, gamma and histogram arithmetic of the preview levels, worked by hand.
#include <numeric>

#include <gtest/gtest.h>

#include "ui/volume_open/preview_levels.h"

namespace {

TEST(PreviewLevels, ArrowsMapToValuesAndBack)
{
  TPreviewLevels l;
  l.histoLow = 100;
  l.histoHigh = 1120;  // 4 values a position
  EXPECT_EQ(ArrowValue(l, 0), 100);
  EXPECT_EQ(ArrowValue(l, 255), 1120);
  EXPECT_EQ(ArrowValue(l, 64), 356);
  EXPECT_EQ(ValuePosition(l, 356), 64);
  EXPECT_EQ(ValuePosition(l, 101), 0);  // 0.25 rounds down
  // A range of zero width: one value, every position stands for it.
  l.histoHigh = 100;
  EXPECT_EQ(ArrowValue(l, 200), 100);
  EXPECT_EQ(ValuePosition(l, 100), 0);
  EXPECT_EQ(ValuePosition(l, 101), 255);
}

TEST(PreviewLevels, GammaAlongTheArrows)
{
  EXPECT_DOUBLE_EQ(GammaOfPosition(10, 110, 60), 1);
  EXPECT_DOUBLE_EQ(GammaOfPosition(10, 110, 110), 10);
  EXPECT_DOUBLE_EQ(GammaOfPosition(10, 110, 10), 0.1);
  EXPECT_DOUBLE_EQ(GammaOfPosition(10, 110, 85), 5.5);  // t = 0.25 * 18 = 4.5
  TPreviewLevels l;
  l.blackArrow = 10;
  l.whiteArrow = 110;
  for (const auto& [gamma, arrow] : {std::pair{1.0, 60}, {10.0, 110}, {0.1, 10}, {5.5, 85}}) {
    l.gammaValue = gamma;
    SetGammaArrow(l);
    EXPECT_EQ(l.gammaArrow, arrow) << gamma;
  }
}

TEST(PreviewLevels, HistogramsAndTheOccupiedRange)
{
  const std::vector<int32_t> values = {0, 10, 10, 255, 300, 510};
  const auto bins = Histogram(values, 0, 510);  // two values a bin
  EXPECT_EQ(bins[0], 1);
  EXPECT_EQ(bins[5], 2);
  EXPECT_EQ(bins[128], 1);  // 255 / 2 = 127.5 rounds to even
  EXPECT_EQ(bins[150], 1);
  EXPECT_EQ(bins[255], 1);
  // Zero width: the one value fills bin 0, others are outside.
  const auto flat = Histogram(values, 10, 10);
  EXPECT_EQ(flat[0], 2);
  EXPECT_EQ(std::accumulate(flat.begin(), flat.end(), 0), 2);
  int32_t low = 0, high = 0;
  OccupiedRange({100, 400, 1000}, 65535, low, high);  // bins 0, 2 and 4
  EXPECT_EQ(low, 1);  // bin 0 counts as starting at 1
  EXPECT_EQ(high, 1028);  // bin 4 of 257 values each
  OccupiedRange({7, 7}, 255, low, high);
  EXPECT_EQ(low, 7);
  EXPECT_EQ(high, 7);
  EXPECT_EQ(ShownGrey(7, 7, 7, 1), 0);
  EXPECT_EQ(ShownGrey(8, 7, 7, 1), 255);
  EXPECT_EQ(ShownGrey(50, 0, 100, 1), 128);
  EXPECT_EQ(ShownGrey(25, 0, 100, 2), 128);  // 0.25^(1/2)
}

}  // namespace
