/*
 * Tests the functions that build a rotation about a line, about a centre or from one direction to
 * another, and the one that restores a distorted rotation block. Most checks send points with a
 * known image through the matrix. Oblique lines are compared with a product of simpler matrices,
 * and repaired blocks with fixture rows. Degenerate input, such as a line of no length or opposite
 * directions, has its own cases.
 */
#include "math/geometry/rotation_builders.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "expect_near.h"
#include "fixture_lines.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/orthonormalize.h"
#include "math/geometry/vector_ops.h"

using std::numbers::pi;

TEST(RotationBuilders, AboutLineTurnsAroundTheLine)
{
  // With true the second argument is the direction of the line, with false a second point on it.
  // (2, 2, 3) lies one unit in x from the line, and the quarter turn puts it one unit in y, at (1,
  // 3, 3).
  const TMatrix4d r = MatrixRotationAboutLine4x4D({1, 2, 3, 1}, {0, 0, 1, 1}, pi / 2, true);
  ExpectNear(MatrixTransformPoint3D({2, 2, 3}, r), {1, 3, 3}, 1e-14);
  ExpectNear(MatrixTransformPoint3D({1, 2, 7}, r), {1, 2, 7}, 1e-14);
  // The second point less the first is (0, 0, 1), the same direction as before. The direction (0,
  // 0, 5) must give the same matrix too, so its length has no influence.
  const TMatrix4d through = MatrixRotationAboutLine4x4D({1, 2, 3, 1}, {1, 2, 4, 1}, pi / 2, false);
  const TMatrix4d longer = MatrixRotationAboutLine4x4D({1, 2, 3, 1}, {0, 0, 5, 1}, pi / 2, true);
  for (int i = 0; i < 16; ++i) {
    EXPECT_NEAR(through[i], r[i], 1e-15);
    EXPECT_NEAR(longer[i], r[i], 1e-15);
  }
  // Two equal points, or a zero direction, define no line; the result is the identity whatever the
  // angle.
  EXPECT_TRUE(
      MatrixIsIdentity4x4D(MatrixRotationAboutLine4x4D({1, 2, 3, 1}, {1, 2, 3, 1}, 1.0, false)));
  EXPECT_TRUE(
      MatrixIsIdentity4x4D(MatrixRotationAboutLine4x4D({1, 2, 3, 1}, {0, 0, 0, 1}, 1.0, true)));
}

TEST(RotationBuilders, AboutLineEqualsAxisRotationConjugatedByTheCentre)
{
  // For an oblique line, T(-c) * R(axis) * T(c) with R checked against scipy elsewhere.
  const vectord3 c{0.5, -1.5, 2.0}, d{1, -2, 0.5};
  const TMatrix4d r =
      MatrixRotationAboutLine4x4D({0.5f, -1.5f, 2.0f, 1}, {1, -2, 0.5f, 1}, 0.9, true);
  // Passing true appends each translation, so the centre is moved to the origin, the turn made and
  // the centre moved back. The coordinates are exact in single precision, so both ways start from
  // the same numbers.
  TMatrix4d expected = MatrixTranslate4x4D(MatrixIdentity4x4D(), -c[0], -c[1], -c[2], true);
  expected = MatrixMultiply4x4D(expected, MatrixRotationAxis4x4D(0.9, d[0], d[1], d[2]));
  expected = MatrixTranslate4x4D(expected, c[0], c[1], c[2], true);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(r[i], expected[i], 1e-14);
  // A line along x, where the first turn of the construction is skipped.
  const TMatrix4d rx = MatrixRotationAboutLine4x4D({0, 0, 0, 1}, {1, 0, 0, 1}, 0.9, true);
  const TMatrix4d ax = MatrixRotationAxis4x4D(0.9, 1, 0, 0);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(rx[i], ax[i], 1e-15);
}

TEST(RotationBuilders, EulerAboutACentre)
{
  // (2, 0, 0) is one unit from the centre (1, 0, 0) along x and is turned to one unit along y.
  ExpectNear(MatrixTransformPoint3D({2, 0, 0}, MatrixRotationEulerAbout4x4D(0, 0, pi / 2, 1, 0, 0)),
             {1, 1, 0}, 1e-15);
}

TEST(RotationBuilders, RotationBetweenDirections)
{
  TMatrix4d r;
  MatrixRotationBetween4x4D({1, 0, 0}, {0, 1, 0}, r);
  ExpectNear(MatrixTransformPoint3D({1, 0, 0}, r), {0, 1, 0}, 1e-15);
  ExpectNear(MatrixTransformPoint3D({0, 0, 0}, r), {0, 0, 0}, 0);

  // Opposite directions have a zero cross product, so they give no axis. Any perpendicular axis
  // will do, which is why the image is checked and not the whole matrix.
  MatrixRotationBetween4x4D({0, 0, 1}, {0, 0, -1}, r);
  ExpectNear(MatrixTransformPoint3D({0, 0, 1}, r), {0, 0, -1}, 1e-15);
  EXPECT_EQ(r[12], 0.0);
  EXPECT_EQ(r[13], 0.0);
  EXPECT_EQ(r[14], 0.0);
  // A rotation's inverse is its transpose, and transposing keeps the diagonal, so element 0 must
  // agree.
  EXPECT_NEAR(MatrixInverse3x3D({r[0], r[1], r[2], r[4], r[5], r[6], r[8], r[9], r[10]})[0], r[0],
              1e-15);

  // Equal directions must give an exact identity, as MatrixIsIdentity4x4D has no tolerance.
  MatrixRotationBetween4x4D({0, 0, 1}, {0, 0, 1}, r);
  EXPECT_TRUE(MatrixIsIdentity4x4D(r));

  const vectord3 a = VectorNormalize3D({1, 2, 3}), b = VectorNormalize3D({-2, 0.5, 1});
  MatrixRotationBetween4x4D(a, b, r);
  ExpectNear(MatrixTransformPoint3D(a, r), b, 1e-15);
  // A rotation: the axis a x b stays fixed and lengths are kept.
  const vectord3 axis = VectorCross3D(a, b);
  ExpectNear(MatrixTransformPoint3D(axis, r), axis, 1e-15);
  EXPECT_TRUE(MatrixKeepsHandedness4x4D(r));
}

TEST(RotationBuilders, ReorthonormalizationGivesScipyPolarFactor)
{
  const auto rows = FixtureRows("geometry_rotations.txt", "polar");
  ASSERT_FALSE(rows.empty());
  // The first nine numbers are the distorted block and the next nine the expected rotation.
  for (const auto& r : rows) {
    TMatrix4d m = MatrixIdentity4x4D();
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m[4 * i + j] = r[3 * i + j];
    // Values that differ from the identity show whether the entries outside the block survive.
    m[12] = 5;
    m[3] = 0.25;  // column 3 and row 3 are left alone
    ReorthonormalizeRotationBlock(m);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(m[4 * i + j], r[9 + 3 * i + j], 1e-14);
    EXPECT_EQ(m[12], 5);
    EXPECT_EQ(m[3], 0.25);
  }
  // A zero row makes the block singular, with no unique nearest rotation; its zero entry must
  // stay.
  TMatrix4d singular = MatrixIdentity4x4D();
  singular[0] = 0;
  ReorthonormalizeRotationBlock(singular);
  EXPECT_EQ(singular[0], 0.0);
}
