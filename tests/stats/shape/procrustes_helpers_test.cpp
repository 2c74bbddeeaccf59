/*
 * Checks the centring, scaling, averaging and rotating of shapes on small tables whose results can
 * be worked out by hand. A row is one shape: the size slot first, then the coordinates point by
 * point. The helpers change rows in place and are told by index which row to write. The rotation
 * tests take the centred and scaled target as the expected result, so they also depend on
 * CenterAndScale being right.
 */
#include "stats/shape/procrustes_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Four points (0, 0), (4, 0), (4, 3), (1, 2) in 2D, column 0 the size slot.
const T1DRealVector kShape = {0, 0, 0, 4, 0, 4, 3, 1, 2};

TEST(ProcrustesHelpers, CenterAndScaleGivesUnitCentredRow)
{
  // A slot of 0 counts as not yet filled and receives the log of the centroid size. Another value,
  // such as 7.5, is kept although the coordinates are scaled.
  for (double slot : {0.0, 7.5}) {
    T2DRealArray rows = {kShape};
    rows[0][0] = slot;
    CenterAndScale(rows, 2, 0);
    double ss = 0, sx = 0, sy = 0;
    for (size_t p = 0; p < 4; ++p) {
      sx += rows[0][1 + 2 * p];
      sy += rows[0][2 + 2 * p];
      ss += rows[0][1 + 2 * p] * rows[0][1 + 2 * p] + rows[0][2 + 2 * p] * rows[0][2 + 2 * p];
    }
    EXPECT_NEAR(ss, 1, 1e-14);
    EXPECT_NEAR(sx, 0, 1e-14);
    EXPECT_NEAR(sy, 0, 1e-14);
    // Centroid (2.25, 1.25); squared distances 6.625 + 4.625 + 6.125 + 2.125 = 19.5.
    EXPECT_NEAR(rows[0][0], slot == 0 ? std::log(std::sqrt(19.5)) : slot, 1e-14);
  }
  T2DRealArray rows = {kShape};
  ComputeSize(rows, 2, 0);
  EXPECT_NEAR(rows[0][0], 0.5 * std::log(19.5), 1e-14);
  EXPECT_EQ(rows[0][3], 4.0);  // coordinates untouched
}

TEST(ProcrustesHelpers, RotationRecoversTheShapeOfATransformedCopy)
{
  // Row 1: kShape turned by 0.7 rad, enlarged 3 times and moved by (10, -5).
  T2DRealArray rows = {kShape, kShape};
  const double c = std::cos(0.7), s = std::sin(0.7);
  for (size_t p = 0; p < 4; ++p) {
    const double x = kShape[1 + 2 * p], y = kShape[2 + 2 * p];
    rows[1][1 + 2 * p] = 3 * (c * x - s * y) + 10;
    rows[1][2 + 2 * p] = 3 * (s * x + c * y) - 5;
  }
  const T1DRealVector copy = rows[1];
  LeastSquaresRotation(rows, 2, 0, 1);
  // The target row is only read: the fit works on centred values without storing them there.
  EXPECT_EQ(rows[1], copy);
  T2DRealArray expected = {copy};
  CenterAndScale(expected, 2, 0);
  for (size_t j = 1; j < kShape.size(); ++j) EXPECT_NEAR(rows[0][j], expected[0][j], 1e-12);
  // The fit leaves an empty size slot at 0, while CenterAndScale fills the one in expected. The
  // comparison above therefore starts at column 1.
  EXPECT_EQ(rows[0][0], 0.0);
}

TEST(ProcrustesHelpers, AverageMayWriteOneOfItsRows)
{
  T2DRealArray rows = {{1, 2, 3}, {3, 6, 9}, {5, 0, 0}};
  // Row 1 is both source and destination, so its old values must be read before the mean is
  // stored: (1 + 3) / 2 = 2, (2 + 6) / 2 = 4, (3 + 9) / 2 = 6.
  ComputeAverage(rows, {0, 1}, 1);
  EXPECT_EQ(rows[1], (T1DRealVector{2, 4, 6}));
  ComputeAverage(rows, {2}, 0);
  EXPECT_EQ(rows[0], rows[2]);
}

TEST(ProcrustesHelpers, RotationOntoCoincidentPointsOnlyCentres)
{
  T2DRealArray rows = {{0.5, 1, 2, 3, 6}, {0, 7, 7, 7, 7}};
  LeastSquaresRotation(rows, 2, 0, 1);
  // Coincident points have size 0 and no direction to turn to. Row 0 just loses its centroid (2,
  // 4) and keeps its scale and its size slot.
  EXPECT_EQ(rows[0], (T1DRealVector{0.5, -1, -2, 1, 2}));
  EXPECT_EQ(rows[1], (T1DRealVector{0, 7, 7, 7, 7}));
}

// Four points off one plane, turned by 0.9 rad about the axis (1, 2, 2) / 3, halved and
// moved: the fit gives the copy's shape, centred and of unit size, in all three axes.
TEST(ProcrustesHelpers, RotationInThreeDimensions)
{
  const T1DRealVector shape = {0, 0, 0, 0, 5, 0, 0, 0, 3, 0, 1, 1, 4};
  const double a[3] = {1 / 3.0, 2 / 3.0, 2 / 3.0}, c = std::cos(0.9), s = std::sin(0.9);
  // Rodrigues' rotation matrix about the unit axis a.
  double r[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = (i == j ? c : 0) + (1 - c) * a[i] * a[j];
  r[0][1] -= s * a[2], r[0][2] += s * a[1], r[1][0] += s * a[2];
  r[1][2] -= s * a[0], r[2][0] -= s * a[1], r[2][1] += s * a[0];
  T2DRealArray rows = {shape, shape};
  for (size_t p = 0; p < 4; ++p)
    for (size_t i = 0; i < 3; ++i) {
      double v = 0;
      for (size_t j = 0; j < 3; ++j) v += r[i][j] * shape[1 + 3 * p + j];
      // The factor 0.5 and the shift by (3, 3, -8) must vanish from the result, since the fit
      // centres and scales.
      rows[1][1 + 3 * p + i] = 0.5 * v + (i == 2 ? -8 : 3);
    }
  const T1DRealVector copy = rows[1];
  LeastSquaresRotation(rows, 3, 0, 1);
  EXPECT_EQ(rows[1], copy);
  T2DRealArray expected = {copy};
  CenterAndScale(expected, 3, 0);
  for (size_t j = 1; j < shape.size(); ++j) EXPECT_NEAR(rows[0][j], expected[0][j], 1e-12) << j;
}

}  // namespace
