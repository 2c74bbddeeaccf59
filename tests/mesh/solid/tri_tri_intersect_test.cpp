// The fast triangle-triangle test against the exact-predicate test of the geometry
// library on random pairs in space, against separating axes for pairs in one plane, and
// on hand-made touching cases.

#include "mesh/solid/tri_tri_intersect.h"

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "math/geometry/predicates.h"

namespace {

// Two triangles of the plane z = 0 overlap unless an edge normal of one of them separates
// their projections.
bool OverlapBySeparatingAxes(const vectord3* p)
{
  for (int t = 0; t < 2; ++t)
    for (int e = 0; e < 3; ++e) {
      const vectord3& a = p[3 * t + e];
      const vectord3& b = p[3 * t + (e + 1) % 3];
      const double nx = b[1] - a[1], ny = a[0] - b[0];
      double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
      for (int k = 0; k < 6; ++k) {
        const double x = nx * p[k][0] + ny * p[k][1];
        lo[k / 3] = std::min(lo[k / 3], x);
        hi[k / 3] = std::max(hi[k / 3], x);
      }
      if (hi[0] < lo[1] || hi[1] < lo[0]) return false;
    }
  return true;
}

TEST(TriTriIntersect, AgreesWithIndependentTestsOnRandomPairs)
{
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-1, 1);
  for (const bool flat : {false, true}) {
    int crossing = 0;
    for (int n = 0; n < 4000; ++n) {
      vectord3 p[6];
      for (vectord3& c : p) c = {u(rng), u(rng), flat ? 0.0 : u(rng)};
      // Coplanar pairs are drawn smaller so that about half of them overlap.
      if (flat)
        for (int k = 3; k < 6; ++k) p[k] = {p[k][0] * 0.5 + 0.6, p[k][1] * 0.5, 0};
      const bool exact = flat ? OverlapBySeparatingAxes(p) : TriTriIntersectRobust(p[0], p[1], p[2], p[3], p[4], p[5]);
      crossing += exact;
      ASSERT_EQ(TriTriIntersect(p[0], p[1], p[2], p[3], p[4], p[5]), exact) << flat << " " << n;
    }
    EXPECT_GT(crossing, 400) << flat;
    EXPECT_LT(crossing, 3600) << flat;
  }
}

TEST(TriTriIntersect, TouchingAndSeparateCases)
{
  const vectord3 a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
  struct Case {
    const char* what;
    vectord3 u0, u1, u2;
    bool expected;
  };
  const Case cases[] = {
      {"parallel planes", {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, false},
      {"a shared edge, another plane", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, true},
      {"a corner on the interior", {0.25, 0.25, 0}, {1, 1, 1}, {0, 1, 1}, true},
      {"a corner on the plane beside it", {2, 2, 0}, {3, 2, 1}, {2, 3, 1}, false},
      {"coplanar, overlapping", {0.5, 0.5, 0}, {-1, 0.2, 0}, {0.2, -1, 0}, true},
      {"coplanar, apart", {2, 2, 0}, {3, 2, 0}, {2, 3, 0}, false},
      {"coplanar, strictly inside", {0.1, 0.1, 0}, {0.3, 0.1, 0}, {0.1, 0.3, 0}, true},
      {"a corner 1e-8 off the plane counts as on it", {0.25, 0.25, 1e-8}, {1, 1, 1}, {0, 1, 1}, true},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(TriTriIntersect(a, b, c, k.u0, k.u1, k.u2), k.expected) << k.what;
    EXPECT_EQ(TriTriIntersect(k.u0, k.u1, k.u2, a, b, c), k.expected) << k.what << " (swapped)";
  }
}

}  // namespace
