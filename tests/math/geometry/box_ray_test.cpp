#include "math/geometry/box_ray.h"

#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Independent reference: clip the triangle against the six faces of the cube
// (Sutherland-Hodgman); they overlap when something is left.
bool OverlapByClipping(std::vector<vectord3> poly, const vectord3& c, double h)
{
  for (int axis = 0; axis < 3; ++axis)
    for (double side : {-1.0, 1.0}) {
      const double limit = c[axis] + side * h;
      auto inside = [&](const vectord3& p) { return side * (p[axis] - limit) <= 0.0; };
      std::vector<vectord3> next;
      for (size_t i = 0; i < poly.size(); ++i) {
        const vectord3& a = poly[i];
        const vectord3& b = poly[(i + 1) % poly.size()];
        if (inside(a)) next.push_back(a);
        if (inside(a) != inside(b)) {
          const double t = (limit - a[axis]) / (b[axis] - a[axis]);
          next.push_back(
              {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])});
        }
      }
      poly = next;
      if (poly.empty()) return false;
    }
  return true;
}

}  // namespace

TEST(BoxRay, TriangleBoxHandCases)
{
  const vectord3 c{0, 0, 0};
  EXPECT_TRUE(
      TriangleBoxOverlap({0.1, 0.1, 0.1}, {0.2, 0.1, 0.1}, {0.1, 0.3, 0.2}, c, 1.0));  // inside
  EXPECT_TRUE(
      TriangleBoxOverlap({-5, -5, 0}, {5, -5, 0}, {0, 5, 0}, c, 1.0));  // cube inside triangle
  EXPECT_FALSE(TriangleBoxOverlap({2, 0, 0}, {3, 0, 0}, {2, 1, 0}, c, 1.0));
  // The bounding box meets the cube but the plane x + y + z = 3.1 passes beside the
  // corner (1, 1, 1); x + y + z = 2.9 cuts that corner off.
  EXPECT_FALSE(TriangleBoxOverlap({3.1, 0, 0}, {0, 3.1, 0}, {0, 0, 3.1}, c, 1.0));
  EXPECT_TRUE(TriangleBoxOverlap({2.9, 0, 0}, {0, 2.9, 0}, {0, 0, 2.9}, c, 1.0));
}

TEST(BoxRay, TriangleBoxAgreesWithPolygonClipping)
{
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-2.0, 2.0);
  int overlaps = 0;
  for (int n = 0; n < 3000; ++n) {
    const vectord3 a{u(rng), u(rng), u(rng)}, b{u(rng), u(rng), u(rng)}, d{u(rng), u(rng), u(rng)};
    const vectord3 c{u(rng) * 0.5, u(rng) * 0.5, u(rng) * 0.5};
    const double h = 0.2 + std::fabs(u(rng)) * 0.3;
    const bool expected = OverlapByClipping({a, b, d}, c, h);
    overlaps += expected;
    EXPECT_EQ(TriangleBoxOverlap(a, b, d, c, h), expected) << n;
  }
  EXPECT_GT(overlaps, 300);
  EXPECT_LT(overlaps, 2700);
}

TEST(BoxRay, RayTriangleHitsMissesAndParallel)
{
  const vectord3 v0{0, 0, 0}, v1{1, 0, 0}, v2{0, 1, 0};
  TRulerIntersection hit;
  ASSERT_EQ(RayTriangleIntersect({0.25, 0.25, 2}, {0, 0, -1}, v0, v1, v2, hit), 0);
  EXPECT_EQ(hit.coords, (vectord3{0.25, 0.25, 0}));
  EXPECT_EQ(hit.distance, 2.0);
  // The triangle behind the origin: a hit with a negative distance.
  ASSERT_EQ(RayTriangleIntersect({0.25, 0.25, 2}, {0, 0, 2}, v0, v1, v2, hit), 0);
  EXPECT_EQ(hit.distance, -2.0);
  // Through a vertex: u at its bound.
  ASSERT_EQ(RayTriangleIntersect({1, 0, 1}, {0, 0, -1}, v0, v1, v2, hit), 0);
  EXPECT_EQ(hit.coords, (vectord3{1, 0, 0}));
  EXPECT_EQ(RayTriangleIntersect({0.8, 0.8, 1}, {0, 0, -1}, v0, v1, v2, hit), -1);
  EXPECT_EQ(RayTriangleIntersect({-0.1, 0.5, 1}, {0, 0, -1}, v0, v1, v2, hit), -1);
  EXPECT_EQ(RayTriangleIntersect({-1, 0.2, 0}, {1, 0, 0}, v0, v1, v2, hit), -1);  // in the plane
}
