/*
 * Checks small-vector helpers against values worked by hand, in the double (3D, 2D) and float (3S,
 * 4S) variants. Results with an exact representation are compared with EXPECT_EQ, so a stray
 * rounding error fails the test, while roots and trigonometric results get a tolerance near the
 * precision of the type. The tests share no state and can run in any order.
 */
#include "math/geometry/vector_ops.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

TEST(VectorOps, ArithmeticOnHandWorkedValues)
{
  const vectord3 a{1, 2, 3}, b{4, -5, 6};
  // First component: 2*6 - 3*(-5) = 27. The negative entry in b catches a swapped term or a lost
  // sign.
  EXPECT_EQ(VectorCross3D(a, b), (vectord3{27, 6, -13}));
  EXPECT_EQ(VectorCross3S({1, 2, 3}, {4, -5, 6}), (vector3{27, 6, -13}));
  EXPECT_DOUBLE_EQ(VectorDot3D(a, b), 12.0);
  EXPECT_DOUBLE_EQ(VectorDistanceSq3D(a, b), 9 + 49 + 9);
  EXPECT_DOUBLE_EQ(VectorDistance3S({0, 0, 0}, {3, 4, 0}), 5.0);
  EXPECT_EQ(VectorSub4S({1, 2, 3, 4}, {1, 1, 1, 1}), (TVector4f{0, 1, 2, 3}));
  EXPECT_EQ(VectorScale3S({1, 2, 3}, 0.5), (vector3{0.5f, 1.0f, 1.5f}));
}

TEST(VectorOps, NormalizeLeavesZeroVectorsAlone)
{
  EXPECT_EQ(VectorNormalize3D({0, 0, 0}), (vectord3{0, 0, 0}));
  EXPECT_EQ(VectorNormalize3S({0, 0, 0}), (vector3{0, 0, 0}));
  EXPECT_EQ(VectorNormalize2D({0, 0}), (vectord2{0, 0}));
  // The length comes from the first three components; the fourth is set to 1 whatever it was, even
  // when the rest is zero. Below, (0, 3, 4, 9) has length 5, not sqrt(106).
  EXPECT_EQ(VectorNormalize4S({0, 0, 0, 5}), (TVector4f{0, 0, 0, 1}));
  const vectord3 n = VectorNormalize3D({3, 0, 4});
  EXPECT_DOUBLE_EQ(n[0], 0.6);
  EXPECT_DOUBLE_EQ(n[2], 0.8);
  const TVector4f n4 = VectorNormalize4S({0, 3, 4, 9});
  EXPECT_FLOAT_EQ(n4[1], 0.6f);
  EXPECT_EQ(n4[3], 1.0f);
}

TEST(VectorOps, AngleIsExactAtTheEndsAndZeroForZeroVectors)
{
  EXPECT_EQ(VectorAngle3D({1, 0, 0}, {-1, 0, 0}), std::numbers::pi);
  EXPECT_EQ(VectorAngle3S({1, 0, 0}, {-2, 0, 0}), 3.1415927f);
  EXPECT_EQ(VectorAngle3D({0, 0, 0}, {1, 2, 3}), 0.0);
  // Parallel vectors of different length: rounding can push the cosine just above 1, where acos
  // gives NaN, and NaN would fail this comparison.
  EXPECT_EQ(VectorAngle3D({2, 2, 2}, {1, 1, 1}), 0.0);
  EXPECT_NEAR(VectorAngle3D({1, 0, 0}, {1, 1, 0}), std::numbers::pi / 4, 1e-15);
}

TEST(VectorOps, SlerpFollowsTheGreatCircle)
{
  const double h = std::sqrt(0.5);
  const vectord3 mid = VectorSlerp3D({1, 0, 0}, {0, 1, 0}, 0.5);
  EXPECT_NEAR(mid[0], h, 1e-15);
  EXPECT_NEAR(mid[1], h, 1e-15);
  // A third of the way along a quarter turn is 30 degrees.
  const vectord3 third = VectorSlerp3D({1, 0, 0}, {0, 0, 1}, 1.0 / 3.0);
  EXPECT_NEAR(third[0], std::cos(std::numbers::pi / 6), 1e-15);
  EXPECT_NEAR(third[2], 0.5, 1e-15);
  const vector3 s = VectorSlerp3S({1, 0, 0}, {0, 1, 0}, 1.0);
  EXPECT_NEAR(s[1], 1.0f, 1e-7);
  // Nearly parallel directions are blended and renormalised; opposite zero blend stays zero.
  const vectord3 b = VectorNormalize3D({1, 1e-5, 0});
  EXPECT_NEAR(VectorLength3D(VectorSlerp3D({1, 0, 0}, b, 0.3)), 1.0, 1e-15);
  EXPECT_EQ(VectorSlerp3D({1, 0, 0}, {-1, 0, 0}, 0.5), (vectord3{0, 0, 0}));
}

TEST(VectorOps, TetraSignedVolumeSignFollowsOrientation)
{
  EXPECT_DOUBLE_EQ(TetraSignedVolumeS(0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1), 1.0 / 6.0);
  // Swapping the last two vertices of the tetrahedron above reverses its orientation, so the
  // volume keeps its size and changes sign.
  EXPECT_DOUBLE_EQ(TetraSignedVolumeS(0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0), -1.0 / 6.0);
}
