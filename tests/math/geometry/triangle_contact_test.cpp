/*
 * Tests whether closed triangles and segments meet, counting contact at a corner, a side or a face
 * as meeting. The cases lie around one right triangle in the plane z = 0, whose long side is x + y
 * = 4, so each answer can be checked by adding coordinates. They include coplanar and degenerate
 * shapes.
 */
#include "math/geometry/triangle_contact.h"

#include <gtest/gtest.h>

namespace {

using TTri = std::array<vectord3, 3>;

// Every order of the corners and of the two triangles gives the same answer.
void ExpectMeet(const TTri& a, const TTri& b, bool expected)
{
  // Each round starts a at another corner and runs through b in reverse, so the two windings
  // differ as well as the starting corners. Both calls together also exchange the triangles.
  for (int r = 0; r < 3; ++r) {
    const TTri ar{a[size_t(r)], a[size_t((r + 1) % 3)], a[size_t((r + 2) % 3)]};
    const TTri br{b[size_t((r + 2) % 3)], b[size_t((r + 1) % 3)], b[size_t(r)]};
    EXPECT_EQ(TrianglesMeet(ar[0], ar[1], ar[2], br[0], br[1], br[2]), expected);
    EXPECT_EQ(TrianglesMeet(br[0], br[1], br[2], ar[0], ar[1], ar[2]), expected);
  }
}

}  // namespace

// Closed triangles against A = (0,0,0) (4,0,0) (0,4,0), worked by hand: touching counts,
// in space and in A's plane.
TEST(TriangleContact, TrianglesMeetTouchingIncluded)
{
  const TTri a{{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}};
  // On the long side x + y is 4, so (2, 2) touches it, (2.1, 2) is just past it and (3, 3) is well
  // outside. The two degenerate triangles are segments along z, through (1, 1), which is inside,
  // and (5, 1), which is not.
  const struct {
    TTri b;
    bool meet;
    const char* what;
  } cases[] = {
      {{{{1, 1, -1}, {1, 1, 1}, {1, 3, 1}}}, true, "crosses A"},
      {{{{1, 1, 0}, {1, 1, 1}, {2, 1, 1}}}, true, "a corner on A's face"},
      {{{{0, 0, 0}, {-1, 0, 1}, {-1, -1, 1}}}, true, "a corner on A's corner"},
      {{{{2, 2, 0}, {2, 2, 3}, {5, 5, 0}}}, true, "a side through A's long side"},
      {{{{1, 1, 1}, {2, 1, 1}, {1, 2, 1}}}, false, "above A"},
      {{{{5, 5, -1}, {5, 5, 1}, {6, 5, 1}}}, false, "crosses A's plane beside A"},
      {{{{2.1, 2, -1}, {2.1, 2, 1}, {5, 5, 0}}}, false, "crosses A's plane just past its long side"},
      {{{{1, 1, 0}, {2, 1, 0}, {1, 2, 0}}}, true, "coplanar, inside A"},
      {{{{-1, -1, 0}, {9, -1, 0}, {-1, 9, 0}}}, true, "coplanar, A inside"},
      {{{{2, 2, 0}, {5, 2, 0}, {2, 5, 0}}}, true, "coplanar, touching A's long side"},
      {{{{3, 3, 0}, {5, 3, 0}, {3, 5, 0}}}, false, "coplanar, beside A"},
      {{{{-1, 1, 0}, {5, 1, 0}, {2, -0.5, 0}}}, true, "coplanar, sides crossing, no corner inside"},
      {{{{1, 1, -1}, {1, 1, 1}, {1, 1, 3}}}, true, "degenerate, a segment through A"},
      {{{{5, 1, -1}, {5, 1, 1}, {5, 1, 3}}}, false, "degenerate, a segment beside A"},
  };
  for (const auto& c : cases) {
    // Adds the case's description to a failure, since the line reported inside ExpectMeet is the
    // same for all cases.
    SCOPED_TRACE(c.what);
    ExpectMeet(a, c.b, c.meet);
  }
}

TEST(TriangleContact, SegmentsAndSegmentsWithTriangles)
{
  const vectord3 t0{0, 0, 0}, t1{4, 0, 0}, t2{0, 4, 0};
  EXPECT_TRUE(SegmentMeetsTriangle({1, 1, -1}, {1, 1, 1}, t0, t1, t2));
  EXPECT_TRUE(SegmentMeetsTriangle({1, 1, 0}, {1, 1, 5}, t0, t1, t2)) << "an end on the face";
  EXPECT_FALSE(SegmentMeetsTriangle({1, 1, 0.5}, {1, 1, 5}, t0, t1, t2));
  // Along y = 2 the segment crosses the side x = 0 at (0, 2, 0). The next one stops at x = -0.5,
  // short of that side.
  EXPECT_TRUE(SegmentMeetsTriangle({-1, 2, 0}, {1, 2, 0}, t0, t1, t2)) << "in the plane, across a side";
  EXPECT_FALSE(SegmentMeetsTriangle({-1, 2, 0}, {-0.5, 2, 0}, t0, t1, t2));
  // Both segments have their middle at (1, 1, 1). Raising one end to z = 2.5 lifts that middle to
  // 1.25, and they pass without meeting.
  EXPECT_TRUE(SegmentsMeet({0, 0, 0}, {2, 2, 2}, {2, 0, 0}, {0, 2, 2}));
  EXPECT_FALSE(SegmentsMeet({0, 0, 0}, {2, 2, 2}, {2, 0, 0}, {0, 2, 2.5})) << "skew";
  // The shared stretch runs from (1, 1, 1) to (2, 2, 2).
  EXPECT_TRUE(SegmentsMeet({0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {3, 3, 3})) << "collinear, overlapping";
  EXPECT_FALSE(SegmentsMeet({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3})) << "collinear, apart";
  // x and y are 0 throughout, so only z, with the ranges 0 to 1 and 2 to 3, can show the gap.
  EXPECT_FALSE(SegmentsMeet({0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}))
      << "collinear along an axis, apart";
}
