/*
 * Checks the functions that work on whole lists of points: triangulation, the circumcircle test,
 * bounding boxes, in-place moves and the matrix transform. Triangles are compared as sets of
 * corner pointers, because neither their order nor the order of their corners is fixed. Several
 * lists mix in null, repeated or invalid entries to show that these do not affect the result. The
 * tests that change coordinates in place build on their own earlier steps, so their statements
 * cannot be reordered.
 */
#include "document/construct/point_lists.h"

#include <algorithm>
#include <numbers>
#include <set>

#include <gtest/gtest.h>

#include "construct_fixtures.h"

namespace {

using TCorners = std::set<std::set<TXRPoint*>>;

// Turns triangles into a set of corner sets for comparison by point identity. Equal triangles
// would merge here, so a test that cares about duplicates has to check the vector's size as well.
// It also expects endPoints to be still all null in each triangle.
TCorners CornerSets(const std::vector<std::unique_ptr<TDelTriangle>>& tris)
{
  TCorners out;
  for (const auto& t : tris) {
    EXPECT_EQ(t->endPoints, (std::array<TXRPoint*, 3>{}));
    out.insert({t->points.begin(), t->points.end()});
  }
  return out;
}

TEST(PointLists, DelaunayTriangulateUsesTheUsablePointsOnce)
{
  TPointPool p;
  TXRPoint *a = p.Pt(0, 0), *b = p.Pt(2, 0), *c = p.Pt(2, 2), *d = p.Pt(0, 2), *m = p.Pt(1, 1);
  EXPECT_TRUE(DelaunayTriangulate({}).empty());
  // Null, repeated and invalid entries, and a point at a's x and y with another z,
  // are left out: one triangle remains.
  EXPECT_EQ(CornerSets(DelaunayTriangulate({nullptr, a, a, p.Invalid(9, 9), p.Pt(0, 0, 5), b, c})),
            (TCorners{{a, b, c}}));
  // The four corners of a square give two triangles, not four overlapping ones;
  // with the centre, four triangles meet there.
  const auto square = DelaunayTriangulate({a, b, c, d});
  ASSERT_EQ(square.size(), 2u);
  const TCorners halves = CornerSets(square);
  // The four corners lie on one circle, so both diagonals satisfy the Delaunay condition and
  // either split is accepted.
  EXPECT_TRUE(halves == (TCorners{{a, b, c}, {a, c, d}}) ||
              halves == (TCorners{{a, b, d}, {b, c, d}}));
  EXPECT_EQ(CornerSets(DelaunayTriangulate({a, b, c, d, m})),
            (TCorners{{a, b, m}, {b, c, m}, {c, d, m}, {d, a, m}}));
  // Three points on one line span no triangle.
  EXPECT_TRUE(DelaunayTriangulate({a, m, c}).empty());
  // Repeating a leaves just two distinct points, too few for a triangle.
  EXPECT_TRUE(DelaunayTriangulate({a, b, a}).empty());
}

TEST(PointLists, PointInCircumcircle)
{
  TPointPool p;
  // The three points lie on the circle of radius 5 about the origin.
  TXRPoint *a = p.Pt(5, 0), *b = p.Pt(0, 5), *c = p.Pt(-5, 0);
  struct Case {
    TXRPoint *A, *B, *C, *D;
    bool inside;
  };
  // The first two cases differ in the turning sense of the corners, which must not change the
  // answer. (3, -4) has 9 + 16 = 25, exactly the squared radius, and counts as outside. An invalid
  // D and collinear corners both report true.
  for (const Case& k : {Case{a, b, c, p.Pt(1, 1), true}, Case{c, b, a, p.Pt(1, 1), true},
                        Case{a, b, c, p.Pt(3, -4), false},  // on the circle
                        Case{a, b, c, p.Pt(5, 5), false}, Case{a, b, c, p.Invalid(1, 1), true},
                        Case{a, p.Pt(0, 0), c, p.Pt(50, 50), true}})  // collinear
    EXPECT_EQ(PointInCircumcircle(k.A, k.B, k.C, k.D), k.inside)
        << k.D->GetX() << " " << k.D->GetY();
}

TEST(PointLists, BoundingBox)
{
  TPointPool p;
  const std::vector<TXRPoint*> empty;
  const std::vector<TXRPoint*> second{p.Pt(1, -2, 3), p.Invalid(100, 100), p.Pt(-3, 4, 1)};
  const auto box = [](const TRect3D& r) {
    return std::array<double, 6>{r.Left, r.Right, r.Top, r.Bottom, r.ZNear, r.ZFar};
  };
  using B = std::array<double, 6>;
  // A null first list gives the zero box although the second list has points, whereas an empty
  // first list, two checks below, leaves the box to the second.
  EXPECT_EQ(box(PointsBoundingBox3D(nullptr, &second, false)), (B{}));
  EXPECT_EQ(box(PointsBoundingBox3D(&empty, nullptr, true)), (B{}));
  // The invalid point at (100, 100) does not widen the box.
  EXPECT_EQ(box(PointsBoundingBox3D(&empty, &second, false)), (B{-3, 1, -2, 4, 1, 3}));
  const std::vector<TXRPoint*> first{p.Pt(11, 0, 2)};
  EXPECT_EQ(box(PointsBoundingBox3D(&first, &second, false)), (B{-3, 11, -2, 4, 1, 3}));
  // Widened by a tenth of the extent on each axis: 14, 6 and 2.
  const B wide = box(PointsBoundingBox3D(&first, &second, true));
  // On x the extent is 11 - (-3) = 14, so each side moves out by 1.4: from -3 to -4.4 and from 11
  // to 12.4.
  const B expected{-4.4, 12.4, -2.6, 4.6, 0.8, 3.2};
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(wide[k], expected[k]) << k;
}

TEST(PointLists, MoveTurnAndScaleValidPoints)
{
  TPointPool p;
  TXRPoint *a = p.Pt(1, 0, 7), *b = p.Pt(3, 2), *off = p.Invalid(1, 1);
  const std::vector<TXRPoint*> list{a, b, off};
  RotatePointList2D(list, 0, 5, 5);
  // Compared exactly: a zero angle must not disturb the coordinates, even about a centre away from
  // the origin.
  EXPECT_EQ(a->GetX(), 1);
  EXPECT_EQ(a->GetY(), 0);
  RotatePointList2D(list, std::numbers::pi / 2, 0, 0);
  EXPECT_NEAR(a->GetX(), 0, 1e-15);
  EXPECT_NEAR(a->GetY(), 1, 1e-15);
  EXPECT_EQ(a->GetZ(), 7);
  // A quarter turn maps (x, y) to (-y, x), so (3, 2) becomes (-2, 3).
  EXPECT_NEAR(b->GetX(), -2, 1e-15);
  EXPECT_NEAR(b->GetY(), 3, 1e-15);
  TranslatePointList2D(list, 2, -3);
  EXPECT_NEAR(b->GetX(), 0, 1e-15);
  EXPECT_NEAR(b->GetY(), 0, 1e-15);
  ScalePointList2D(list, 3, 1, 1);  // a at (2, -2) -> (4, -8)
  // Scaling acts on the distance from the centre (1, 1): 1 + 3 * (2 - 1) = 4 and 1 + 3 * (-2 - 1)
  // = -8.
  EXPECT_NEAR(a->GetX(), 4, 1e-14);
  EXPECT_NEAR(a->GetY(), -8, 1e-14);
  // The invalid point went through all the calls above; its stored coordinates show that each of
  // them skipped it.
  EXPECT_EQ(off->StoredX(), 1);
  EXPECT_EQ(off->StoredY(), 1);
}

TEST(PointLists, MatrixTransformCoords)
{
  // Row vector times M: scale x by 2, translate by (1, 2, 3); then with
  // M[3][3] = 2 every coordinate is halved.
  TMatrix4d m{2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
  float x = 1, y = 1, z = 1;
  MatrixTransformCoordsS(x, y, z, m);
  // 1 * 2 + 1 = 3; the translation sits in the last row because the vector multiplies from the
  // left.
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 3);
  EXPECT_EQ(z, 4);
  m[15] = 2;
  MatrixTransformCoordsS(x, y, z, m);
  // The input is now the previous result (3, 3, 4): (3 * 2 + 1) / 2 = 3.5.
  EXPECT_EQ(x, 3.5);
  EXPECT_EQ(y, 2.5);
  EXPECT_EQ(z, 3.5);
  // w = 0: no division.
  m[15] = 0;
  // With the origin as input, the translation row alone remains, so x must come out as 1.
  x = y = z = 0;
  MatrixTransformCoordsS(x, y, z, m);
  EXPECT_EQ(x, 1);
}

}  // namespace
