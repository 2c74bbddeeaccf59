/*
 * Exercises the 4x4 and 3x3 matrix routines in double and single precision: products, inverses,
 * rotations, and the transforms of points, directions and normals. Small matrices worked by hand
 * fix the conventions, chiefly that a vector is a row multiplied from the left, and fixture rows
 * supply reference values for rotations and inverses. Results that need no rounding are compared
 * exactly, the others with a tolerance.
 */
#include "math/geometry/matrix_ops.h"

#include <numbers>

#include <gtest/gtest.h>

#include "expect_near.h"
#include "fixture_lines.h"

using std::numbers::pi;

namespace {

// The offset sits in row 3, elements 12 to 14, where a row vector with w = 1 picks it up.
TMatrix4d Translation(double x, double y, double z)
{
  TMatrix4d t = MatrixIdentity4x4D();
  t[12] = x;
  t[13] = y;
  t[14] = z;
  return t;
}

// The row must hold at least at + 16 numbers, since the index is not checked.
TMatrix4d FromRow(const std::vector<double>& r, size_t at)
{
  TMatrix4d m;
  for (int i = 0; i < 16; ++i) m[i] = r[at + i];
  return m;
}

}  // namespace

TEST(MatrixOps, ProductAppliesTheLeftMatrixFirst)
{
  const TMatrix4d t = Translation(1, 0, 0);
  const TMatrix4d r = MatrixRotationAxis4x4D(pi / 2, 0, 0, 1);
  // Moved first, the origin goes to (1, 0, 0) and the quarter turn carries it to (0, 1, 0). In the
  // other order the turn leaves the origin alone and the result is (1, 0, 0).
  const vectord3 a = MatrixTransformPoint3D({0, 0, 0}, MatrixMultiply4x4D(t, r));
  EXPECT_NEAR(a[0], 0, 1e-15);
  EXPECT_NEAR(a[1], 1, 1e-15);
  const vectord3 b = MatrixTransformPoint3D({0, 0, 0}, MatrixMultiply4x4D(r, t));
  EXPECT_NEAR(b[0], 1, 1e-15);
  EXPECT_NEAR(b[1], 0, 1e-15);
}

TEST(MatrixOps, RotationAxisMatchesReferenceAndZeroAxisIsIdentity)
{
  const vectord3 x = MatrixTransformPoint3D({1, 0, 0}, MatrixRotationAxis4x4D(pi / 2, 0, 0, 1));
  EXPECT_NEAR(x[0], 0, 1e-15);
  EXPECT_NEAR(x[1], 1, 1e-15);
  EXPECT_TRUE(MatrixIsIdentity4x4D(MatrixRotationAxis4x4D(1.0, 0, 0, 0)));
  const TMatrix4d m = Translation(4, 5, 6);
  // A zero axis has no direction to normalise; the matrix must come back unchanged to the last
  // bit.
  EXPECT_EQ(MatrixRotate4x4D(m, 1.0, 0, 0, 0), m);
  const auto rows = FixtureRows("geometry_rotations.txt", "axis");
  ASSERT_FALSE(rows.empty());
  // Each row is the angle, the axis x, y, z, then the sixteen expected entries from index 4.
  for (const auto& r : rows)
    ExpectNear(MatrixRotationAxis4x4D(r[0], r[1], r[2], r[3]), FromRow(r, 4), 1e-14);
  // MatrixRotate puts the rotation before M.
  const TMatrix4d rt = MatrixRotate4x4D(m, pi / 2, 0, 0, 1);
  ExpectNear(rt, MatrixMultiply4x4D(MatrixRotationAxis4x4D(pi / 2, 0, 0, 1), m), 0);
}

TEST(MatrixOps, TranslateBeforeOrAfter)
{
  const TMatrix4d m = MatrixRotationAxis4x4D(0.7, 1, 2, 3);
  const TMatrix4d t = Translation(1, 2, 3);
  // With true the offset is added after m and stays (1, 2, 3); with false it comes first and is
  // turned by m.
  EXPECT_EQ(MatrixTranslate4x4D(m, 1, 2, 3, true), MatrixMultiply4x4D(m, t));
  EXPECT_EQ(MatrixTranslate4x4D(m, 1, 2, 3, false), MatrixMultiply4x4D(t, m));
}

TEST(MatrixOps, InverseOfGeneralMatricesMatchesNumpy)
{
  const auto rows = FixtureRows("geometry_rotations.txt", "inv4");
  ASSERT_FALSE(rows.empty());
  // A row holds the matrix in its first sixteen numbers and the inverse in the next sixteen. The
  // single-precision inverse gets the wider tolerance of 1e-4.
  for (const auto& r : rows) {
    const TMatrix4d m = FromRow(r, 0);
    ExpectNear(MatrixInverse4x4D(m), FromRow(r, 16), 1e-12);
    ExpectNear(MatrixMultiply4x4D(m, MatrixInverse4x4D(m)), MatrixIdentity4x4D(), 1e-13);
    const TMatrix4f inv = MatrixInverse4x4S(MatrixToSingle4x4D(m));
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(inv[i], r[16 + i], 1e-4);
  }
  // A perspective matrix: column 3 is not (0, 0, 0, 1).
  const TMatrix4d p{1.5, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1.2, -1, 0, 0, -2.2, 0};
  // An inverse that assumed a last column of (0, 0, 0, 1) would fail here, as p[15] is 0 and p[11]
  // is -1.
  ExpectNear(MatrixMultiply4x4D(p, MatrixInverse4x4D(p)), MatrixIdentity4x4D(), 1e-15);
  // The determinant is 2*12 + 1*1 = 25, so the inverse exists.
  const TMatrix3d a{2, 0, 1, 1, 3, 0, 0, 1, 4};
  const TMatrix3d prod = MatrixMultiply3x3D(a, MatrixInverse3x3D(a));
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(prod[i], MatrixIdentity3x3D()[i], 1e-15);
  EXPECT_EQ(MatrixInverseD3x3(a), MatrixInverse3x3D(a));
}

TEST(MatrixOps, IdentityTestIsExactAndHandednessFollowsTheDeterminant)
{
  TMatrix4d m = MatrixIdentity4x4D();
  EXPECT_TRUE(MatrixIsIdentity4x4D(m));
  // Even a stray 1e-17 makes the matrix count as not identity; there is no tolerance.
  m[6] = 1e-17;
  EXPECT_FALSE(MatrixIsIdentity4x4D(m));
  TMatrix4d mirror = MatrixIdentity4x4D();
  mirror[0] = -1;
  EXPECT_FALSE(MatrixKeepsHandedness4x4D(mirror));
  EXPECT_TRUE(MatrixKeepsHandedness4x4D(MatrixIdentity4x4D()));
  TMatrix4d nan = MatrixIdentity4x4D();
  // Ordered comparisons with NaN are false, so the answer depends on which way the determinant
  // test is phrased. A NaN matrix has to count as keeping handedness.
  nan[0] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(MatrixKeepsHandedness4x4D(nan));
}

TEST(MatrixOps, ProjectionDividesOnlyWhenWIsNeitherZeroNorOne)
{
  TMatrix4d m = MatrixIdentity4x4D();
  // With w = 0 the vector is returned undivided, w included.
  m[15] = 0;  // w of the image is 0
  EXPECT_EQ(MatrixProjectVector4D({1, 2, 3, 1}, m), (TVector4d{1, 2, 3, 0}));
  m[15] = 2;
  // The image is (2, 4, 6, 2), and dividing by w = 2 gives (1, 2, 3, 1). MatrixTransformVector4D
  // below returns the image without that division, while the point transforms do divide.
  EXPECT_EQ(MatrixProjectVector4D({2, 4, 6, 1}, m), (TVector4d{1, 2, 3, 1}));
  EXPECT_EQ(MatrixProjectVector4S({2, 4, 6, 1}, m), (TVector4f{1, 2, 3, 1}));
  EXPECT_EQ(MatrixTransformVector4D({2, 4, 6, 1}, m), (TVector4d{2, 4, 6, 2}));
  EXPECT_EQ(MatrixTransformPoint3D({2, 4, 6}, m), (vectord3{1, 2, 3}));
  EXPECT_EQ(MatrixTransformPoint3S({2, 4, 6}, m), (vector3{1, 2, 3}));
  const TMatrix4d t = Translation(10, 20, 30);
  // A direction ignores the offset of 10, 20, 30 that moves the point (1, 2, 3) to (11, 22, 33).
  EXPECT_EQ(MatrixTransformDirection3D({1, 2, 3}, t), (vectord3{1, 2, 3}));
  EXPECT_EQ(MatrixTransformDirection3S({1, 2, 3}, t), (vector3{1, 2, 3}));
  EXPECT_EQ(MatrixTransformPoint3D({1, 2, 3}, t), (vectord3{11, 22, 33}));
}

TEST(MatrixOps, NormalsAreTurnedAndNormalised)
{
  TMatrix4d m = MatrixRotationAxis4x4D(pi / 2, 0, 0, 1);
  // The factor 3 covers rows 0 to 2 and the offset of 100 sits in row 3; neither may show in the
  // unit normal.
  for (int i = 0; i < 12; ++i) m[i] *= 3.0;
  m[12] = 100;
  const vectord3 n = MatrixTransformNormal3D({1, 0, 0}, m);
  EXPECT_NEAR(n[0], 0, 1e-15);
  EXPECT_NEAR(n[1], 1, 1e-15);
  // A zero normal has no length to divide by and must stay zero.
  EXPECT_EQ(MatrixTransformNormal3D({0, 0, 0}, m), (vectord3{0, 0, 0}));
  EXPECT_NEAR(MatrixTransformNormal3S({1, 0, 0}, m)[1], 1.0f, 1e-7);
}

TEST(MatrixOps, ThreeByThreeRowAndColumnProducts)
{
  const TMatrix3d m{1, 2, 3, 4, 5, 6, 7, 8, 9};
  // The row product adds rows 0 and 2: 1 + 7, 2 + 8, 3 + 9. The transposed form takes the dot
  // product with each row instead: 1 + 3, 4 + 6, 7 + 9.
  EXPECT_EQ(Matrix3x3TransformVector3D(m, {1, 0, 1}), (vectord3{8, 10, 12}));
  EXPECT_EQ(Matrix3x3TransformVector3DToS(m, {1, 0, 1}), (vector3{8, 10, 12}));
  EXPECT_EQ(Matrix3x3TransposeTransformVector3D(m, {1, 0, 1}), (vectord3{4, 10, 16}));
  // The missing third component counts as 0, so the rows give 1 + 2, 4 + 5 and 7 + 8.
  EXPECT_EQ(Matrix3x3TransposeTransformVector2D(m, {1, 1}), (vectord3{3, 9, 15}));
  const TMatrix3s s{vector3{1, 2, 3}, vector3{4, 5, 6}, vector3{7, 8, 9}};
  EXPECT_EQ(Matrix3x3TransposeTransformVector3S(s, {1, 0, 1}), (vector3{4, 10, 16}));
  EXPECT_EQ(MatrixTranspose3x3D(m), (TMatrix3d{1, 4, 7, 2, 5, 8, 3, 6, 9}));
  EXPECT_EQ(MatrixMultiply3x3D(m, MatrixIdentity3x3D()), m);
  EXPECT_EQ(MatrixZero3x3D(), TMatrix3d{});
  const TMatrix4f f = MatrixToSingle4x4D(Translation(1, 2, 3));
  // Transposing moves element 12 to 3 and element 13 to 7. Multiplying the translation by itself
  // adds the offsets, 1 + 1 = 2.
  EXPECT_EQ(MatrixTranspose4x4S(f)[3], 1.0f);
  EXPECT_EQ(MatrixMultiply4x4S(f, f)[12], 2.0f);
  EXPECT_EQ(MatrixTranspose4x4D(Translation(1, 2, 3))[7], 2.0);
}
