#include "support/crossing_pairs.h"

#include <gtest/gtest.h>

#include "mesh/solid/solid_fixtures.h"

namespace {

using TCorners = std::array<vectord3, 3>;

}  // namespace

// Triangles joined at a vertex or a side touch there without crossing; beyond it they cross.
// T is (0,0,0) (4,0,0) (0,4,0), vertices 0, 1, 2.
TEST(SelfCrossings, JoinedTrianglesCrossOnlyBeyondWhatTheyShare)
{
  const std::array<int32_t, 3> vt{0, 1, 2};
  const TCorners ct{{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}};
  const struct {
    std::array<int32_t, 3> vg;
    TCorners cg;
    bool cross;
    const char* what;
  } cases[] = {
      {{1, 0, 3}, {{{4, 0, 0}, {0, 0, 0}, {2, -3, 0}}}, false, "side 0-1, flat, opposite sides"},
      {{1, 0, 3}, {{{4, 0, 0}, {0, 0, 0}, {2, 1, 0}}}, true, "side 0-1, folded onto T"},
      {{1, 0, 3}, {{{4, 0, 0}, {0, 0, 0}, {2, 1, 0.001}}}, false, "side 0-1, bent sharply"},
      {{0, 3, 4}, {{{0, 0, 0}, {-1, -1, 0}, {-2, 1, 0}}}, false, "vertex 0, beside T in its plane"},
      {{0, 3, 4}, {{{0, 0, 0}, {1, 1, 0}, {-1, 2, 0}}}, true, "vertex 0, overlapping T in its plane"},
      {{0, 3, 4}, {{{0, 0, 0}, {1, 1, -1}, {1, 1, 1}}}, true, "vertex 0, through T"},
      {{0, 3, 4}, {{{0, 0, 0}, {1, 1, 1}, {2, 1, 1}}}, false, "vertex 0, above T"},
      {{0, 3, 4}, {{{0, 0, 0}, {1, 0, 0}, {1, 0, 2}}}, true, "vertex 0, along T's side"},
      {{3, 4, 5}, {{{4, 0, 0}, {5, 0, 0}, {5, 1, 0}}}, true, "no common vertex, touching a corner"},
      {{3, 4, 5}, {{{5, 0, 0}, {6, 0, 0}, {6, 1, 0}}}, false, "no common vertex, apart"},
      {{2, 0, 1}, ct, true, "the same vertices"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MeshTrianglesCross(vt, ct, c.vg, c.cg), c.cross);
    EXPECT_EQ(MeshTrianglesCross(c.vg, c.cg, vt, ct), c.cross);
  }
}

// A closed box has no crossing pair; pushing one corner through the opposite face makes
// the three triangles of that corner's fan pass through the face's two triangles.
TEST(SelfCrossings, CornerPushedThroughABox)
{
  TMeshSurface box;
  BuildBox(box, {0, 0, 0}, {10, 10, 10});
  EXPECT_EQ(CrossingTrianglePairs(box), 0);
  for (TMeshVertex& v : box.vertices)
    if (v.x == 0 && v.y == 0 && v.z == 0) v.x = 13, v.y = 1, v.z = 1;
  EXPECT_GT(CrossingTrianglePairs(box), 0);
}
