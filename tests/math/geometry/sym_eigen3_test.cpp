/*
 * Tests the eigenvalues and eigenvectors of symmetric 3x3 matrices and, at the end, the centre of
 * a sphere of given radius through three points. Eigenvectors are judged by their defining
 * equation and by forming a right-handed orthonormal set, because their sign, and for repeated
 * eigenvalues their direction, is not unique. Small matrices and triangles with known answers
 * cover the special cases.
 */
#include "math/geometry/sym_eigen3.h"

#include <cmath>

#include <gtest/gtest.h>

#include "expect_near.h"
#include "fixture_lines.h"
#include "math/geometry/sphere_centre.h"
#include "math/geometry/vector_ops.h"

namespace {

// Takes the upper triangle row by row and mirrors it, so the matrix is exactly symmetric.
TMatrix3d Sym(double a00, double a01, double a02, double a11, double a12, double a22)
{
  return {a00, a01, a02, a01, a11, a12, a02, a12, a22};
}

// The cross product check rejects a left-handed set, which would pass the dot products.
void ExpectRightHandedOrthonormal(const T3Vectors& v)
{
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(VectorDot3D(v[i], v[j]), i == j ? 1.0 : 0.0, 1e-14);
  ExpectNear(VectorCross3D(v[0], v[1]), v[2], 1e-14);
}

}  // namespace

TEST(SymEigen, MatchesNumpyEigh)
{
  const auto rows = FixtureRows("geometry_rotations.txt", "eig");
  ASSERT_FALSE(rows.empty());
  // A row holds six matrix entries, three ascending eigenvalues from index 6 and their vectors
  // from index 9.
  for (const auto& r : rows) {
    const TMatrix3d a = Sym(r[0], r[1], r[2], r[3], r[4], r[5]);
    T3Vectors v;
    vectord3 e;
    SymmetricEigen3x3(a, v, e);
    // Rounding errors grow with the matrix, so the tolerances are multiplied by the size of the
    // outermost eigenvalues.
    const double scale = std::fabs(r[8]) + std::fabs(r[6]);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(e[i], r[6 + i], 1e-14 * scale);
      // A*v = lambda*v holds for every eigenvector, repeated eigenvalues included.
      const vectord3 av{VectorDot3D({a[0], a[1], a[2]}, v[i]),
                        VectorDot3D({a[3], a[4], a[5]}, v[i]),
                        VectorDot3D({a[6], a[7], a[8]}, v[i])};
      ExpectNear(av, VectorScale3D(v[i], e[i]), 1e-13 * scale);
      // An eigenvector is compared with the reference only if its eigenvalue is more than 1e-6
      // from its neighbours. The tests on i come first because r[5] and r[9] are not eigenvalues.
      const bool simple =
          (i == 0 || r[6 + i] - r[5 + i] > 1e-6) && (i == 2 || r[7 + i] - r[6 + i] > 1e-6);
      if (simple) {
        const vectord3 ref{r[9 + 3 * i], r[10 + 3 * i], r[11 + 3 * i]};
        // The absolute value accepts either sign of the vector.
        EXPECT_NEAR(std::fabs(VectorDot3D(v[i], ref)), 1.0, 1e-13);
      }
    }
    ExpectRightHandedOrthonormal(v);
  }
}

TEST(SymEigen, SpecialAndHandWorkedMatrices)
{
  T3Vectors v;
  vectord3 e;
  // The zero matrix has every direction as an eigenvector; the coordinate axes are expected.
  SymmetricEigen3x3({}, v, e);
  EXPECT_EQ(e, (vectord3{0, 0, 0}));
  EXPECT_EQ(v[0], (vectord3{1, 0, 0}));
  EXPECT_EQ(v[2], (vectord3{0, 0, 1}));

  SymmetricEigen3x3(Sym(3, 0, 0, 1, 0, 2), v, e);
  // A diagonal matrix keeps the order of its diagonal; the values are not sorted.
  EXPECT_EQ(e, (vectord3{3, 1, 2}));
  EXPECT_EQ(v[1], (vectord3{0, 1, 0}));
  SymmetricEigen3x3(Sym(3, 3e-6, 0, 1, 0, 2), v, e);  // n = 1e-12 after scaling
  EXPECT_EQ(e, (vectord3{3, 1, 2}));

  SymmetricEigen3x3(Sym(2, 1, 0, 2, 0, 5), v, e);
  // The upper block has eigenvalues 2 - 1 and 2 + 1, and 5 stands alone. Here they do come in
  // ascending order.
  ExpectNear(e, {1, 3, 5}, 1e-14);
  const double h = std::sqrt(0.5);
  ExpectNear(v[0], {h, -h, 0}, 1e-14);
  ExpectNear(v[1], {h, h, 0}, 1e-14);
  ExpectNear(v[2], {0, 0, 1}, 1e-14);

  // Huge entries: the scaling keeps the cubic in range.
  SymmetricEigen3x3(Sym(2e300, 1e300, 0, 2e300, 0, 5e300), v, e);
  // The cube of 1e300 is far beyond the range of a double, so unscaled arithmetic would overflow.
  ExpectNear(VectorScale3D(e, 1e-300), {1, 3, 5}, 1e-13);
  ExpectRightHandedOrthonormal(v);
}

TEST(BallCentre, SphereThroughThreePoints)
{
  const vectord3 a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
  vectord3 centre{9, 9, 9};
  ASSERT_TRUE(BallCentreOnTriangle(a, b, c, 1.0, {0, 0, 1}, centre));
  // The circle through the points has centre (0.5, 0.5, 0) and squared radius 0.5, so the sphere's
  // centre lies sqrt(1 - 0.5) off the plane, on the side the normal points to.
  ExpectNear(centre, {0.5, 0.5, std::sqrt(0.5)}, 1e-15);
  ASSERT_TRUE(BallCentreOnTriangle(a, b, c, 1.0, {0, 0, -1}, centre));
  ExpectNear(centre, {0.5, 0.5, -std::sqrt(0.5)}, 1e-15);
  ASSERT_TRUE(BallCentreOnTriangle(a, b, c, 1.0, {1, 0, 0}, centre));  // n in the plane
  // A normal lying in the plane picks no side, and the circle's own centre is returned.
  ExpectNear(centre, {0.5, 0.5, 0}, 1e-15);
  centre = {9, 9, 9};
  // Radius 0.5 is less than the circle's 0.707, so no such sphere exists. Points on one line or
  // all equal fail too, and a failed call must leave centre as it was.
  EXPECT_FALSE(BallCentreOnTriangle(a, b, c, 0.5, {0, 0, 1}, centre));
  EXPECT_FALSE(BallCentreOnTriangle(a, b, {2, 0, 0}, 5.0, {0, 0, 1}, centre));
  EXPECT_FALSE(BallCentreOnTriangle(a, a, a, 5.0, {0, 0, 1}, centre));
  EXPECT_EQ(centre, (vectord3{9, 9, 9}));
  // An oblique triangle: the centre is equidistant from the three points.
  const vectord3 p{1, 2, 3}, q{4, -1, 2}, r{0, 0, 5};
  ASSERT_TRUE(BallCentreOnTriangle(p, q, r, 7.0, {1, 1, 1}, centre));
  for (const vectord3& x : {p, q, r}) EXPECT_NEAR(VectorDistance3D(centre, x), 7.0, 1e-13);
}
