// Automatic thresholds against outside references: three-class Otsu against
// skimage.filters.threshold_multiotsu (tests/tools/volume_auto_threshold_fixtures.py), and the
// maximum-entropy mapping from intensity classes back to voxel values by hand.
#include "ui/volume/auto_thresholds.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "volume/record/raw_volume.h"
#include "volume_fixture.h"

TEST(AutoThresholds, OtsuAgreesWithSkimageWithinOneBin)
{
  TRawVolume v;
  v.xnum = 32;
  v.ynum = 32;
  v.znum = 16;
  ASSERT_EQ(v.RestructureToBricksMetaBricks(ReadFixture("otsu_three_materials.raw"), 0, 2, nullptr), EC_NoError);
  v.winMin = 100;
  v.winMax = 499;
  v.CalcWin16LookUp();
  std::istringstream expected(ReadFixture("otsu_three_materials.txt"));
  int32_t t0 = 0, t1 = 0;
  expected >> t0 >> t1;
  ASSERT_GT(t1, t0);
  SetOtsuThresholds(v);
  EXPECT_NEAR(v.volThresholds[0], t0, 1);
  EXPECT_NEAR(v.volThresholds[1], t1, 1);
}

TEST(AutoThresholds, MaximumEntropyBothMapsClassesToTheWindow)
{
  // Peaks at the intensity classes 64, 128 and 192 (lineHisto on the 0..100 log scale;
  // every other class counts 1). With the window 1000..3550 a class c maps to
  // 1000 + Round(c * 2550 / 255) = 1000 + 10 c, and the splits lie around the middle peak.
  TRawVolume v;
  v.lineHisto.fill(0);
  v.lineHisto[64] = 100;
  v.lineHisto[192] = 100;
  v.lineHisto[128] = 60;
  v.winMin = 1000;
  v.winMax = 3550;
  SetMaxEntropyThresholds(v);
  EXPECT_EQ((v.volThresholds[0] - 1000) % 10, 0);
  EXPECT_EQ((v.volThresholds[1] - 1000) % 10, 0);
  EXPECT_LT(v.volThresholds[0], v.volThresholds[1]);
  EXPECT_GE(v.volThresholds[0], 1000 + 10 * 32);
  EXPECT_LT(v.volThresholds[0], 1000 + 10 * 128);
  EXPECT_GE(v.volThresholds[1], 1000 + 10 * 128);
  EXPECT_LE(v.volThresholds[1], 3550);
}
