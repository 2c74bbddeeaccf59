/*
 * Checks the clipping box of a mesh record against numbers worked out by hand: resetting it to the
 * bounds, centring it on a world point, and the scale of its handles.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "../patient/test_records.h"
#include "math/geometry/matrix_ops.h"

namespace {

TEST(RecordWidgets, ClipResetCopiesTheChosenAxesOfTheBounds)
{
  TTestMesh r;
  r.boundingCoords = {{{-1, -2, -3}, {1, 2, 3}}};
  r.clip = {{{0, 0, 0}, {0, 0, 0}}};
  // Zeroed first, so the full-update flag checked below can only come from ClipReset.
  r.FNeedRenderUpdate = 0;
  r.ClipReset(7);
  EXPECT_EQ(r.clip[0], (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(r.needRenderUpdate(), RenderUpdateBit(nruFull));
  r.ClipReset(2);
  EXPECT_EQ(r.clip[0], (std::array<double, 3>{0, -2, 0}));
  EXPECT_EQ(r.clip[1], (std::array<double, 3>{0, 2, 0}));
  r.ClipReset(0);
  EXPECT_EQ(r.clip, r.boundingCoords);
}

TEST(RecordWidgets, ClipTargetIsATenthOfTheDiagonalAroundThePointInsideTheBounds)
{
  TTestMesh r;
  r.theMatrix = MatrixIdentity4x4D();
  r.boundingCoords = {{{-5, -5, -5}, {5, 5, 5}}};
  r.ClipSetTarget(0, 0, 0);
  const double u = std::sqrt(300.0) / 10;  // 1.732
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(r.clip[0][i], -u, 1e-6);
    EXPECT_NEAR(r.clip[1][i], u, 1e-6);
  }
  r.theMatrix[12] = 100;  // the record moved: world x 200 is own x 100, clamped to 5
  // The lower side is 5 - 1.732 = 3.268; the upper would be 6.732 and is cut back to 5.
  r.ClipSetTarget(200, 0, 0);
  EXPECT_NEAR(r.clip[0][0], 5 - u, 1e-6);
  EXPECT_EQ(r.clip[1][0], 5);
}

TEST(RecordWidgets, HandleScaleIsASixtiethOfTheWorldEdges)
{
  TTestMesh r;
  r.theMatrix = MatrixIdentity4x4D();
  r.boundingCoords = {{{0, 0, 0}, {1, 1, 1}}};
  // The unit cube's three edges add up to 3, and 3 / 60 = 0.05.
  EXPECT_DOUBLE_EQ(r.GetClippingBoxScale(), 0.05);
  for (int i : {0, 5, 10}) r.theMatrix[size_t(i)] = 2;
  EXPECT_DOUBLE_EQ(r.GetClippingBoxScale(), 0.1);
}

}  // namespace
