/*
 * Tests quaternion arithmetic, conversion to and from matrices, interpolation and the scale,
 * rotate, move pose. Quaternions are stored x, y, z, w. Rotating a vector by a quaternion and by
 * the matrix made from it must agree with each other and with the fixture, which ties the two
 * conventions together. Signs matter throughout, because q and -q describe the same rotation but
 * are different values here.
 */
#include "math/geometry/quaternion_ops.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "fixture_lines.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"

namespace {

// Compares the four components directly, so a result of opposite sign fails although it rotates
// the same way.
void ExpectQuatNear(const quaternion& a, const quaternion& b, double tol)
{
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
  EXPECT_NEAR(a.w, b.w, tol);
}

quaternion Q(const std::vector<double>& r, size_t at)
{
  return {r[at], r[at + 1], r[at + 2], r[at + 3]};
}

}  // namespace

TEST(QuaternionOps, MatricesAndRotationsMatchScipy)
{
  const auto rows = FixtureRows("geometry_rotations.txt", "quat");
  ASSERT_FALSE(rows.empty());
  // A row holds the quaternion, nine matrix entries from index 4, a vector from 13 and its rotated
  // image from 16.
  for (const auto& r : rows) {
    const quaternion q = Q(r, 0);
    const TMatrix3d m3 = QuatToMatrix3x3D(q);
    const TMatrix4d m4 = QuatToMatrix4x4D(q);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(m3[3 * i + j], r[4 + 3 * i + j], 1e-14);
        // The rotation block of the 4x4 form must equal the 3x3 form to the last bit.
        EXPECT_EQ(m4[4 * i + j], m3[3 * i + j]);
      }
    const vectord3 v{r[13], r[14], r[15]};
    const vectord3 byQuat = QuatRotateVector3D(v, q);
    const vectord3 byMatrix = MatrixTransformPoint3D(v, m4);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(byQuat[k], r[16 + k], 1e-14);
      EXPECT_NEAR(byMatrix[k], r[16 + k], 1e-14);
    }
    // This passes only if the conversion picks the same sign as the fixture's quaternion.
    ExpectQuatNear(QuatFromMatrix4x4D(m4), q, 1e-14);
    ExpectQuatNear(QuatMultiply(q, QuatConjugate(q)), {0, 0, 0, 1}, 1e-15);
    EXPECT_NEAR(QuatDistance(q, q), 0.0, 1e-15);
    // The distance is the squared difference, not an angle: q - (-q) = 2q, whose squared length is
    // 4.
    EXPECT_NEAR(QuatDistance(q, QuatNegate(q)), 4.0, 1e-15);
  }
}

TEST(QuaternionOps, FromMatrixBranchesForHalfTurns)
{
  const double pi = std::numbers::pi;
  // At a half turn w is 0, so the quaternion cannot be found by dividing by w. For the x axis the
  // matrix diagonal is (1, -1, -1), and each of the three axes makes a different component the
  // largest.
  struct Case {
    vectord3 axis;
    quaternion expected;
  } cases[] = {{{1, 0, 0}, {1, 0, 0, 0}}, {{0, 1, 0}, {0, 1, 0, 0}}, {{0, 0, 1}, {0, 0, 1, 0}}};
  for (const auto& c : cases)
    ExpectQuatNear(QuatFromMatrix4x4D(MatrixRotationAxis4x4D(pi, c.axis[0], c.axis[1], c.axis[2])),
                   c.expected, 1e-8);
}

TEST(QuaternionOps, NormalizeAndProduct)
{
  // A zero quaternion cannot be scaled to length 1 and becomes the identity rotation.
  const quaternion n = QuatNormalize({0, 0, 0, 0});
  EXPECT_EQ(n.w, 1.0);
  EXPECT_EQ(n.x, 0.0);
  ExpectQuatNear(QuatNormalize({0, 3, 0, 4}), {0, 0.6, 0, 0.8}, 1e-16);
  EXPECT_DOUBLE_EQ(QuatLength({1, 2, 2, 4}), 5.0);
  // i*j = k under the Hamilton product.
  ExpectQuatNear(QuatMultiply({1, 0, 0, 0}, {0, 1, 0, 0}), {0, 0, 1, 0}, 0);
  ExpectQuatNear(QuatAdd({1, 2, 3, 4}, {1, 1, 1, 1}), {2, 3, 4, 5}, 0);
}

TEST(QuaternionOps, SlerpMatchesScipyOnTheShortArc)
{
  const auto rows = FixtureRows("geometry_rotations.txt", "slerp");
  ASSERT_FALSE(rows.empty());
  // Each row is the two ends, the parameter at index 8 and the expected result from index 9.
  for (const auto& r : rows) ExpectQuatNear(QuatSlerp(Q(r, 0), Q(r, 4), r[8]), Q(r, 9), 1e-13);
  const quaternion a = QuatNormalize({0.1, 0.2, 0.3, 0.9});
  // Equal ends make the angle between them 0, where dividing by its sine would fail.
  for (double t : {0.0, 0.4, 1.0}) ExpectQuatNear(QuatSlerp(a, a, t), a, 1e-15);
  // Just past the linear threshold the blend is still renormalised.
  const quaternion b = QuatNormalize({0.1, 0.2, 0.3 + 2e-4, 0.9});
  EXPECT_NEAR(QuatLength(QuatSlerp(a, b, 0.5)), 1.0, 1e-15);
  // No sign flip: a.b < 0 runs the long way, through (a - b)/|a - b| at t = 0.5.
  const quaternion far = QuatSlerp({0, 0, 0, 1}, QuatNormalize({0, 0, 1, -1}), 0.5);
  // Halfway between the ends as given, z is about 0.92. Flipping the second end first would give
  // only about 0.38, so the bound tells the two paths apart.
  EXPECT_GT(std::fabs(far.z), 0.9);
}

TEST(QuaternionOps, PoseScalesThenRotatesThenMoves)
{
  const double h = std::sqrt(0.5);
  TPose pose = PoseIdentity();
  EXPECT_EQ(pose.q.w, 1.0);
  EXPECT_EQ(PoseToMatrix4x4D(pose), MatrixIdentity4x4D());
  pose.p = {10, 0, 0};
  pose.q = {0, 0, h, h};  // quarter turn about z
  pose.s = {2, 3, 4};
  // Scaling gives (2, 0, 0), the turn (0, 2, 0) and the move (10, 2, 0). Passing true leaves out
  // the scale, so y is 1.
  const vectord3 a = PoseTransformPoint3D({1, 0, 0}, pose, false);
  EXPECT_NEAR(a[0], 10, 1e-15);
  EXPECT_NEAR(a[1], 2, 1e-15);
  const vectord3 b = PoseTransformPoint3D({1, 0, 0}, pose, true);
  EXPECT_NEAR(b[1], 1, 1e-15);
  // The unequal scale makes the order visible: (1, 1, 1) becomes (2, 3, 4), then (-3, 2, 4), then
  // (7, 2, 4).
  const vectord3 c = MatrixTransformPoint3D({1, 1, 1}, PoseToMatrix4x4D(pose));
  const vectord3 d = PoseTransformPoint3D({1, 1, 1}, pose, false);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(c[k], d[k], 1e-14);
}

TEST(QuaternionOps, RotateAxisAngleReturnsUnitVectors)
{
  // The input has length 5 but the turned vector comes back with length 1.
  const vector3 r = VectorRotateAxisAngle3S({5, 0, 0}, {0, 0, 1}, std::numbers::pi_v<float> / 2);
  EXPECT_NEAR(r[0], 0.0f, 1e-6);
  EXPECT_NEAR(r[1], 1.0f, 1e-6);
  // A zero vector has no direction and is returned as zero.
  EXPECT_EQ(VectorRotateAxisAngle3S({0, 0, 0}, {0, 0, 1}, 1.0f), (vector3{0, 0, 0}));
}
