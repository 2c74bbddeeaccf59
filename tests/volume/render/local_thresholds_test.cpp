// Local thresholds: the list operations, inverse-distance interpolation and the
// isolines of the interpolated threshold on a slice.
#include "volume/render/local_thresholds.h"

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "volume/render/marching_squares.h"
#include "volume/volume_samples.h"

TEST(LocalThresholds, ResetSetDeleteAndMark)
{
  auto v = MakeVolume(10, 8, 6, [](int, int, int) { return 0; });
  ASSERT_TRUE(v);
  v->theMatrix = MatrixIdentity4x4D();
  v->theMatrix[12] = 100;  // the volume's frame starts at x = 100
  v->volThresholds = {300, 700};
  v->ResetLocalThresholds(false);
  EXPECT_NE(v->localThresholds.size(), 8u);
  v->ResetLocalThresholds(true);
  ASSERT_EQ(v->localThresholds.size(), 8u);
  EXPECT_EQ(v->localThresholds[6].x, 9);
  EXPECT_EQ(v->localThresholds[6].y, 7);
  EXPECT_EQ(v->localThresholds[6].z, 5);
  EXPECT_EQ(v->localThresholds[3].value, 300);
  v->DeleteLastLocalThreshold();
  EXPECT_EQ(v->localThresholds.size(), 8u) << "the corners stay";
  v->MarkLocalThreshold(104, 2, 3, true);
  ASSERT_EQ(v->localThresholds.size(), 9u);
  EXPECT_FLOAT_EQ(float(v->localThresholds[8].x), 4);
  EXPECT_EQ(v->localThresholds[8].value, 700);
  v->SetLocalThresholds(5);  // clamped to the secondary
  EXPECT_EQ(v->localThresholds[0].value, 700);
  for (int i = 0; i < 1200; ++i) v->MarkLocalThreshold(101, 1, 1, false);
  EXPECT_EQ(v->localThresholds.size(), 1000u);
  v->DeleteLastLocalThreshold();
  EXPECT_EQ(v->localThresholds.size(), 999u);
}

TEST(LocalThresholds, InverseSquaredDistance)
{
  const TVolLocalThresholdPtArray points{{0, 0, 0, 100}, {2, 0, 0, 400}};
  EXPECT_FLOAT_EQ(InterpolatedLocalThreshold(points, 1, 0, 0), 250);
  // Distances 1 and 3: weights 1 and 1/9.
  EXPECT_FLOAT_EQ(InterpolatedLocalThreshold(points, -1, 0, 0),
                  float((100 + 400 / 9.0) / (1 + 1 / 9.0)));
  EXPECT_FLOAT_EQ(InterpolatedLocalThreshold(points, 2, 0, 0), 400) << "on a point: its own value";
}

TEST(LocalThresholds, IsolinesFollowTheThresholdAndGrowForSaddles)
{
  // Values rising along x by 100 a voxel; a flat threshold of 450 crosses at x = 4.5.
  auto v = MakeVolume(10, 6, 4, [](int x, int, int) { return 100 * x; });
  ASSERT_TRUE(v);
  v->volThresholds = {450, 450};
  v->ResetLocalThresholds(true);
  const TV3Array lines = v->LocalThresholdIsolines(2, 2);
  ASSERT_EQ(lines.size(), 2u * 5u) << "one segment in each of the five cells along y";
  for (const vector3& p : lines) {
    EXPECT_FLOAT_EQ(p[0], 4.5f + 0.5f);
    EXPECT_FLOAT_EQ(p[2], 2.5f);
  }
  // A checkerboard: every cell a saddle with two segments, more vertices than two per
  // voxel of the slice.
  auto board = MakeVolume(10, 10, 2, [](int x, int y, int) { return (x + y) % 2 ? 1000 : 0; });
  ASSERT_TRUE(board);
  board->volThresholds = {500, 500};
  board->ResetLocalThresholds(true);
  EXPECT_EQ(board->LocalThresholdIsolines(0, 2).size(), 4u * 9u * 9u);
  EXPECT_TRUE(board->LocalThresholdIsolines(2, 2).empty()) << "slice outside the volume";
  EXPECT_EQ(board->LocalThresholdIsolines(3, 0).size(), 2u * 9u)
      << "plane 0: one segment per cell along y";
}
