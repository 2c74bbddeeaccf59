/*
 * Checks closest-point queries on triangles and segments, in double and single precision, by
 * squared distance, nearest point and a region code for the feature hit. Hand-worked cases fix the
 * meaning of each code, and a slower search over plane and edges then confirms the double version
 * on random triangles. Triangles without area are tested apart, because the double version answers
 * from their edges while the single version refuses them.
 */
#include "math/geometry/closest_point.h"

#include <algorithm>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "math/geometry/vector_ops.h"

namespace {

// Region codes follow the tested function: 0 is the face, 1 the edge V0-V2, 2 the edge V0-V1, 3
// the edge V1-V2, and 4, 5 and 6 are the corners V0, V1 and V2.
struct Reference {
  vectord3 point;
  double sq;
  int32_t region;
};

// Independent reference: the projection onto the plane when it lies inside the
// triangle, otherwise the best of the three edges (each clamped), with the
// feature read from the clamping.
Reference ClosestByCandidates(const vectord3& p, const vectord3& v0, const vectord3& v1,
                              const vectord3& v2)
{
  const vectord3 n = VectorCross3D(VectorSub3D(v1, v0), VectorSub3D(v2, v0));
  // The normal is not unit length, hence the division by its squared length. The triangle must
  // have area, or this becomes 0 / 0.
  const vectord3 q =
      VectorSub3D(p, VectorScale3D(n, VectorDot3D(n, VectorSub3D(p, v0)) / VectorDot3D(n, n)));
  // Positive when q is on the inner side of the edge from a to b. The normal comes from the same
  // corner order, so either winding works.
  auto side = [&](const vectord3& a, const vectord3& b) {
    return VectorDot3D(n, VectorCross3D(VectorSub3D(b, a), VectorSub3D(q, a)));
  };
  if (side(v0, v1) >= 0 && side(v1, v2) >= 0 && side(v2, v0) >= 0)
    return {q, VectorDistanceSq3D(p, q), 0};
  // The largest double as start lets the first edge replace this placeholder.
  Reference best{{}, std::numeric_limits<double>::max(), -1};
  struct Edge {
    vectord3 a, b;
    int32_t inside, atA, atB;
  } edges[] = {{v0, v1, 2, 4, 5}, {v0, v2, 1, 4, 6}, {v1, v2, 3, 5, 6}};
  for (const Edge& e : edges) {
    const vectord3 d = VectorSub3D(e.b, e.a);
    // Clamping returns the bounds themselves, so the exact tests against 0 and 1 below are
    // reliable. For p = (5, 0, 0) on the edge (0, 0, 0) to (2, 0, 0), t = 10 / 4 = 2.5 becomes 1,
    // which selects the code of corner b.
    const double t = std::clamp(VectorDot3D(d, VectorSub3D(p, e.a)) / VectorDot3D(d, d), 0.0, 1.0);
    const vectord3 c = VectorAdd3D(e.a, VectorScale3D(d, t));
    const double sq = VectorDistanceSq3D(p, c);
    // On a tie the earlier edge stays. Two edges that meet at a corner carry the same code for it,
    // so the order does not change the region there.
    if (sq < best.sq) best = {c, sq, t == 0 ? e.atA : (t == 1 ? e.atB : e.inside)};
  }
  return best;
}

}  // namespace

TEST(ClosestPoint, TriangleDoubleHandCases)
{
  const vectord3 v0{0, 0, 0}, v1{2, 0, 0}, v2{0, 2, 0};
  double sq;
  int32_t region;
  vectord3 c, bary;
  ASSERT_TRUE(ClosestPointOnTriangle3D(0.5, 0.5, 3, v0, v1, v2, sq, region, c, bary));
  EXPECT_EQ(region, 0);
  EXPECT_DOUBLE_EQ(sq, 9);
  EXPECT_DOUBLE_EQ(bary[0] + bary[1] + bary[2], 1.0);
  // The foot (0.5, 0.5, 0) is 0.25 of V1 plus 0.25 of V2, leaving 0.5 for V0.
  EXPECT_DOUBLE_EQ(bary[1], 0.25);
  ClosestPointOnTriangle3D(5, 0, 0, v0, v1, v2, sq, region, c, bary);  // beyond V1 along e0
  EXPECT_EQ(region, 5);
  EXPECT_DOUBLE_EQ(sq, 9);
  EXPECT_EQ(c, v1);
  ClosestPointOnTriangle3D(0.3, 0.4, 0, v0, v1, v2, sq, region, c,
                           bary);  // in the plane, on the face
  EXPECT_EQ(sq, 0);
  // The nearest point is the middle of the edge, (1, 1, 0), at squared distance 1 + 1 = 2.
  ClosestPointOnTriangle3D(2, 2, 0, v0, v1, v2, sq, region, c, bary);  // beyond the hypotenuse
  EXPECT_EQ(region, 3);
  EXPECT_DOUBLE_EQ(sq, 2);
  ClosestPointOnTriangle3D(-1, -1, 0, v0, v1, v2, sq, region, c, bary);
  EXPECT_EQ(region, 4);
  ClosestPointOnTriangle3D(-1, 1, 0, v0, v1, v2, sq, region, c, bary);
  EXPECT_EQ(region, 1);
  ClosestPointOnTriangle3D(1, -1, 0, v0, v1, v2, sq, region, c, bary);
  EXPECT_EQ(region, 2);
  ClosestPointOnTriangle3D(-1, 5, 0, v0, v1, v2, sq, region, c, bary);
  EXPECT_EQ(region, 6);
}

TEST(ClosestPoint, TriangleDoubleAgreesWithCandidateSearch)
{
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-3.0, 3.0);
  for (int n = 0; n < 2000; ++n) {
    const vectord3 v0{u(rng), u(rng), u(rng)}, v1{u(rng), u(rng), u(rng)},
        v2{u(rng), u(rng), u(rng)};
    // Query points span twice the range of the corners, so that many fall outside the triangle and
    // exercise edges and corners too.
    const vectord3 p{u(rng) * 2, u(rng) * 2, u(rng) * 2};
    double sq;
    int32_t region;
    vectord3 c, bary;
    ClosestPointOnTriangle3D(p[0], p[1], p[2], v0, v1, v2, sq, region, c, bary);
    const Reference ref = ClosestByCandidates(p, v0, v1, v2);
    EXPECT_NEAR(sq, ref.sq, 1e-9 * (1 + ref.sq)) << n;
    EXPECT_NEAR(VectorDistance3D(c, ref.point), 0.0, 1e-6) << n;
    EXPECT_EQ(region, ref.region) << n;
    // The weights must rebuild the returned point, which ties the two outputs together.
    const vectord3 fromBary =
        VectorAdd3D(VectorAdd3D(VectorScale3D(v0, bary[0]), VectorScale3D(v1, bary[1])),
                    VectorScale3D(v2, bary[2]));
    EXPECT_NEAR(VectorDistance3D(fromBary, c), 0.0, 1e-12) << n;
  }
}

// Triangles without area are their edges: hand-worked distances to the nearest point of
// the segment they cover (or of the point they collapse to).
TEST(ClosestPoint, TriangleDoubleWithoutAreaAnswersItsEdges)
{
  struct Case {
    vectord3 v0, v1, v2, p;
    double sq;
    vectord3 closest;
  } const cases[] = {
      // Collinear, V1 between V0 and V2: corners and the middle of the line.
      {{0, 0, 10}, {1, 0, 10}, {2, 0, 10}, {1, 0, 10}, 0, {1, 0, 10}},
      {{0, 0, 10}, {1, 0, 10}, {2, 0, 10}, {2, 0, 10}, 0, {2, 0, 10}},
      {{0, 0, 10}, {1, 0, 10}, {2, 0, 10}, {1, 0.5, 10}, 0.25, {1, 0, 10}},
      {{0, 0, 10}, {1, 0, 10}, {2, 0, 10}, {1.5, 3, 14}, 25, {1.5, 0, 10}},
      {{0, 0, 10}, {1, 0, 10}, {2, 0, 10}, {5, 0, 6}, 25, {2, 0, 10}},
      // Collinear with the far end first, and with two coincident corners.
      {{2, 0, 0}, {0, 0, 0}, {1, 0, 0}, {-1, 1, 0}, 2, {0, 0, 0}},
      {{0, 0, 0}, {0, 0, 0}, {0, 4, 0}, {3, 2, 0}, 9, {0, 2, 0}},
      // All three corners at one point.
      {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 3}, 4, {1, 1, 1}},
  };
  for (const Case& k : cases) {
    // Neither -1 is a valid answer, so an output left unwritten fails the checks below.
    double sq = -1;
    int32_t region = -1;
    vectord3 c, bary;
    ASSERT_TRUE(ClosestPointOnTriangle3D(k.p[0], k.p[1], k.p[2], k.v0, k.v1, k.v2, sq, region, c, bary));
    EXPECT_NEAR(sq, k.sq, 1e-12);
    EXPECT_NEAR(VectorDistance3D(c, k.closest), 0.0, 1e-12);
    // Only the face is ruled out. Edges overlap here, so one nearest point may carry several valid
    // edge or corner codes.
    EXPECT_GE(region, 1);
    EXPECT_NEAR(bary[0] + bary[1] + bary[2], 1.0, 1e-12);
    const vectord3 fromBary =
        VectorAdd3D(VectorAdd3D(VectorScale3D(k.v0, bary[0]), VectorScale3D(k.v1, bary[1])),
                    VectorScale3D(k.v2, bary[2]));
    EXPECT_NEAR(VectorDistance3D(fromBary, c), 0.0, 1e-12);
  }
}

TEST(ClosestPoint, TriangleSingleRegionsAndDegenerate)
{
  const vector3 a{0, 0, 0}, b{2, 0, 0}, c{0, 2, 0};
  vector3 closest;
  float sq;
  int32_t region = -1;
  ASSERT_TRUE(ClosestPointOnTriangleS(0.5, 0.5, 3, a, b, c, closest, sq, region));
  EXPECT_EQ(region, 0);
  EXPECT_FLOAT_EQ(sq, 9.0f);
  ASSERT_TRUE(ClosestPointOnTriangleS(5, 0, 0, a, b, c, closest, sq, region));  // beyond B
  EXPECT_EQ(region, 5);
  EXPECT_FLOAT_EQ(sq, 9.0f);
  ASSERT_TRUE(ClosestPointOnTriangleS(1, -1, 1, a, b, c, closest, sq, region));
  EXPECT_EQ(region, 2);
  EXPECT_FLOAT_EQ(sq, 2.0f);
  ASSERT_TRUE(ClosestPointOnTriangleS(2, 2, 0, a, b, c, closest, sq, region));
  EXPECT_EQ(region, 3);
  ASSERT_TRUE(ClosestPointOnTriangleS(-1, 5, 0, a, b, c, closest, sq, region));
  EXPECT_EQ(region, 6);
  // The edges (2, 0, 0) and (4, 0, 0) have a zero cross product. The single version then returns
  // false, with the first corner and the largest float as outputs.
  EXPECT_FALSE(
      ClosestPointOnTriangleS(1, 1, 1, a, b, {4, 0, 0}, closest, sq, region));  // collinear
  EXPECT_EQ(closest, a);
  EXPECT_EQ(sq, std::numeric_limits<float>::max());
}

TEST(ClosestPoint, SegmentSingle)
{
  float sq, x, y, z;
  // Segments have their own codes: 0 between the ends, 1 at the first end, 2 at the second.
  // Starting from 7 shows that the call writes one.
  int32_t region = 7;
  ClosestPointOnSegmentS({0, 0, 0}, {2, 0, 0}, 1, 1, 0, sq, x, y, z, region);
  EXPECT_EQ(region, 0);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(sq, 1.0f);
  ClosestPointOnSegmentS({0, 0, 0}, {2, 0, 0}, -1, 0, 0, sq, x, y, z, region);
  EXPECT_EQ(region, 1);
  ClosestPointOnSegmentS({0, 0, 0}, {2, 0, 0}, 3, 0, 0, sq, x, y, z, region);
  EXPECT_EQ(region, 2);
  EXPECT_EQ(sq, 1.0f);
  region = 7;  // too short to parametrise: A, region untouched
  // The ends are about 0.00001 apart, so the first end is the answer, at squared distance 1 + 1 +
  // 1 = 3 from the origin.
  ClosestPointOnSegmentS({1, 1, 1}, {1, 1, 1.00001f}, 0, 0, 0, sq, x, y, z, region);
  EXPECT_EQ(region, 7);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(sq, 3.0f);
}
