/*
 * Checks that composing a matrix from translation, angles and scale and decomposing it again undo
 * each other, and that delta matrices change a single component. Matrices hold sixteen numbers in
 * row order with the translation in elements 12 to 14, so a product applies its left factor first.
 * Rotations are compared with reference rows, and the other cases are built from small known
 * components.
 */
#include "math/geometry/matrix_decompose.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "expect_near.h"
#include "fixture_lines.h"
#include "math/geometry/matrix_ops.h"

namespace {

// Leaves spare untouched, so composition is tried with whatever TMatrixComponents starts with
// there.
TMatrixComponents Components(vectord3 t, vectord3 angles, vectord3 scale)
{
  TMatrixComponents c;
  c.translation = t;
  c.angles = angles;
  c.scale = scale;
  return c;
}

}  // namespace

TEST(MatrixDecompose, AnglesMatchScipyExtrinsicXyz)
{
  const auto rows = FixtureRows("geometry_rotations.txt", "euler");
  // FixtureRows returns no rows when the file cannot be opened or the tag is absent; without this
  // stop the loop would pass having checked nothing.
  ASSERT_FALSE(rows.empty());
  for (const auto& r : rows) {
    const TMatrix4d m = MatrixRotationFromAngles4x4D(Components({}, {r[0], r[1], r[2]}, {1, 1, 1}));
    // A row holds three angles and then nine matrix entries, so row 2, column 1 is m[9] against
    // r[10].
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(m[4 * i + j], r[3 + 3 * i + j], 1e-15);
    const TMatrixComponents c = MatrixDecompose4x4D(m);
    ExpectNear(c.angles, {r[0], r[1], r[2]}, 1e-14);
  }
}

TEST(MatrixDecompose, ComposeAndDecomposeAreInverse)
{
  const TMatrixComponents id = MatrixDecompose4x4D(MatrixIdentity4x4D());
  EXPECT_EQ(id.translation, (vectord3{0, 0, 0}));
  EXPECT_EQ(id.angles, (vectord3{0, 0, 0}));
  EXPECT_EQ(id.scale, (vectord3{1, 1, 1}));
  EXPECT_EQ(id.spare, (vectord3{0, 0, 0}));

  const TMatrixComponents c = Components({1, 2, 3}, {0.3, -0.5, 1.2}, {2, 3, 4});
  const TMatrix4d m = MatrixCompose4x4D(c);
  // Scale first, rotation second: row i of the block has length scale[i].
  EXPECT_NEAR(std::hypot(m[4], m[5], m[6]), 3.0, 1e-14);
  const TMatrixComponents back = MatrixDecompose4x4D(m);
  // Tolerance 0 accepts only equal values, so the translation may pick up no rounding on the way
  // through.
  ExpectNear(back.translation, c.translation, 0);
  ExpectNear(back.angles, c.angles, 1e-14);
  ExpectNear(back.scale, c.scale, 1e-14);

  // Doubling includes m[15], which becomes 2. Translation and scale must therefore be divided by
  // it: 2/2 gives back x = 1.
  TMatrix4d doubled = m;
  for (double& v : doubled) v *= 2.0;
  const TMatrixComponents half = MatrixDecompose4x4D(doubled);
  ExpectNear(half.translation, c.translation, 1e-15);
  ExpectNear(half.scale, c.scale, 1e-14);

  // With m[15] = 0 that division is impossible, and the expected answer is zeros instead of
  // infinities.
  TMatrix4d zero = m;
  zero[15] = 0;
  const TMatrixComponents z = MatrixDecompose4x4D(zero);
  EXPECT_EQ(z.translation, (vectord3{0, 0, 0}));
  EXPECT_EQ(z.scale, (vectord3{0, 0, 0}));
}

TEST(MatrixDecompose, MirrorAndQuarterTurnInYStillRebuild)
{
  // A mirror carried by a negative scale factor.
  TMatrix4d mirror = MatrixCompose4x4D(Components({1, 2, 3}, {0.3, -0.5, 1.2}, {2, 3, 4}));
  // Negating row 1 flips the determinant but keeps the row lengths 2, 3 and 4. The sign is
  // reported in scale[0] even though another row was negated, so the angles differ from the input
  // and only the rebuilt matrix can be compared.
  for (int j = 0; j < 3; ++j) mirror[4 + j] = -mirror[4 + j];
  const TMatrixComponents cm = MatrixDecompose4x4D(mirror);
  EXPECT_LT(cm.scale[0], 0.0);
  EXPECT_NEAR(std::fabs(cm.scale[0]), 2.0, 1e-14);
  EXPECT_NEAR(cm.scale[1], 3.0, 1e-14);
  ExpectNear(MatrixCompose4x4D(cm), mirror, 1e-14);

  // y exactly a quarter turn, x nonzero: exact zeros in rows 1 and 2, column 2.
  const double pi = std::numbers::pi;
  TMatrix4d lock = MatrixMultiply4x4D(MatrixRotationAxis4x4D(0.4, 1, 0, 0),
                                      MatrixRotationAxis4x4D(pi / 2, 0, 1, 0));
  // The cosine of the rounded pi / 2 is not exactly zero, so the entries are overwritten. Here x
  // and z turn about the same line and only their combination is fixed; the whole 0.4 is expected
  // in x.
  lock[2] = -1;
  lock[0] = lock[1] = lock[6] = lock[10] = 0;
  const TMatrixComponents cl = MatrixDecompose4x4D(lock);
  EXPECT_NEAR(cl.angles[0], 0.4, 1e-15);
  ExpectNear(MatrixCompose4x4D(cl), lock, 1e-15);
}

TEST(MatrixDecompose, DeltasSetOneComponentAndKeepTheOthers)
{
  const TMatrixComponents c = Components({1, 2, 3}, {0.3, -0.5, 1.2}, {2, 3, 4});
  const TMatrix4d m = MatrixCompose4x4D(c);

  // A delta goes on the right, so it acts after m.
  const TMatrix4d moved = MatrixMultiply4x4D(m, MatrixSetPositionDelta4x4D(m, 7, 8, 9));
  EXPECT_NEAR(moved[12], 7, 1e-14);
  EXPECT_NEAR(moved[13], 8, 1e-14);
  EXPECT_NEAR(moved[14], 9, 1e-14);
  EXPECT_EQ(moved[15], 1);

  const TMatrix4d turned = MatrixMultiply4x4D(m, MatrixSetRotationDelta4x4D(m, -0.2, 0.7, 0.1));
  ExpectNear(turned, MatrixCompose4x4D(Components({1, 2, 3}, {-0.2, 0.7, 0.1}, {2, 3, 4})), 1e-13);

  const TMatrix4d scaled = MatrixMultiply4x4D(m, MatrixSetScaleDelta4x4D(m, 5, 6, 7));
  ExpectNear(scaled, MatrixCompose4x4D(Components({1, 2, 3}, {0.3, -0.5, 1.2}, {5, 6, 7})), 1e-13);
  // A target factor of 0 gives an identity delta, leaving the matrix as it was.
  EXPECT_TRUE(MatrixIsIdentity4x4D(MatrixSetScaleDelta4x4D(m, 0, 1, 1)));

  const TMatrix4d about =
      MatrixMultiply4x4D(m, MatrixScaleAboutPointDelta4x4D(m, 2, 2, 2, 1, 1, 1));
  // These factors multiply the present scale instead of replacing it: 2, 3, 4 become 4, 6, 8. The
  // fixed point (1, 1, 1) is given in the space before m.
  const TMatrixComponents ca = MatrixDecompose4x4D(about);
  ExpectNear(ca.scale, {4, 6, 8}, 1e-12);
  ExpectNear(MatrixTransformPoint3D({1, 1, 1}, about), MatrixTransformPoint3D({1, 1, 1}, m), 1e-5);
}
