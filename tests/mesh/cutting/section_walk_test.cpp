// Walks along a plane on the surface, hand-worked on a flat 3 x 3 grid of unit quads and on
// the unit cube: the records of edge crossings, of vertices passed and of edges lying in
// the plane, the path-length limit, the start moved through the nearest corner, closed
// cuts, and the mesh's placement.
#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

// Vertex 4 i + j at (j, i, 0); quad (i, j) holds triangles 2 (3 i + j) = {a, a + 1, a + 5}
// and 2 (3 i + j) + 1 = {a, a + 5, a + 4}, a = 4 i + j.
void BuildGrid(TMeshSurface& m)
{
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  for (int32_t i = 0; i < 4; ++i)
    for (int32_t j = 0; j < 4; ++j) pts.push_back({float(j), float(i), 0});
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = 0; j < 3; ++j) {
      const int32_t a = 4 * i + j;
      tris.push_back({a, a + 1, a + 5});
      tris.push_back({a, a + 5, a + 4});
    }
  BuildMesh(m, pts, tris);
}

struct Rec {
  int32_t v1, v2;
  double c;
};

void ExpectRecords(const TEdgeInterArray& got, const std::vector<Rec>& want)
{
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(got[k].v1, want[k].v1) << k;
    EXPECT_EQ(got[k].v2, want[k].v2) << k;
    EXPECT_NEAR(got[k].c, want[k].c, 1e-12) << k;
  }
}

double PathLength(const TMeshSurface& m, const TEdgeInterArray& r, size_t from, size_t to)
{
  double length = 0;
  for (size_t k = from; k < to; ++k)
    length += VectorLength3D(VectorSub3D(m.EdgeInterPoint(r[k + 1]), m.EdgeInterPoint(r[k])));
  return length;
}

constexpr double Far = 100;
const vectord3 AlongY{0, 1, 0};

// The plane y = 1.5 through triangle 9 = {5, 10, 9}, where corner 5 lies alone below it:
// R1 on the side (9, 5), R2 on the diagonal (10, 5); leftwards two crossings to the border
// at x = 0, rightwards three to x = 3, every crossing halfway along its edge.
TEST(SectionWalk, CrossingsOnBothSidesOfTheStartUpToTheLengthOrTheBorder)
{
  TMeshSurface m;
  BuildGrid(m);
  const vectord3 at{1.25, 1.5, 0};
  ExpectRecords(
      m.SliceSectionPointsVertices(9, at, AlongY, Far),
      {{4, 8, .5}, {4, 9, .5}, {9, 5, .5}, {10, 5, .5}, {10, 6, .5}, {11, 6, .5}, {11, 7, .5}});
  // Each direction ends at the first record whose path length reaches the limit; the
  // second direction's length counts from R1.
  ExpectRecords(m.SliceSectionPointsVertices(9, at, AlongY, 0.75),
                {{4, 8, .5}, {4, 9, .5}, {9, 5, .5}, {10, 5, .5}, {10, 6, .5}});
  ExpectRecords(m.SliceSectionPointsVertices(9, at, AlongY, 0), {{9, 5, .5}, {10, 5, .5}});
  // One direction, chosen by startDir, with the start crossing named from the lone corner.
  ExpectRecords(m.WalkOnMeshCutPlane(9, at, AlongY, {1, 0, 0}, Far),
                {{5, 10, .5}, {10, 6, .5}, {11, 6, .5}, {11, 7, .5}});
  ExpectRecords(m.WalkOnMeshCutPlane(9, at, AlongY, {-1, 0, 0}, Far),
                {{5, 9, .5}, {4, 9, .5}, {4, 8, .5}});
  ExpectRecords(m.WalkOnMeshCutPlane(9, at, AlongY, {1, 0, 0}, 0), {{5, 10, .5}, {10, 6, .5}});
  // A zero direction projects both start points to 0: R1.
  EXPECT_EQ(m.WalkOnMeshCutPlane(9, at, AlongY, {0, 0, 0}, 0).front().v2, 9);
  // The same points as world positions, each segment stored in Single.
  const TV3Array points = m.SliceSectionPoints(9, at, AlongY, Far);
  const TV3Array expected{{0, 1.5f, 0}, {0.5f, 1.5f, 0}, {1, 1.5f, 0}, {1.5f, 1.5f, 0},
                          {2, 1.5f, 0}, {2.5f, 1.5f, 0}, {3, 1.5f, 0}};
  EXPECT_EQ(points, expected);
}

// The plane x + y = 2 runs through vertices 8, 5 and 2 and crosses the sides between them;
// triangle 3 = {1, 6, 5} has corner 5 on it. Triangle 0 = {0, 1, 5} only touches it at 5,
// so the walk moves to the next triangle around 5, which is triangle 3.
TEST(SectionWalk, VerticesOnThePlaneAreRecordedAndATouchingStartMovesOn)
{
  TMeshSurface m;
  BuildGrid(m);
  const std::vector<Rec> want{{8, 0, 1}, {4, 9, .5}, {5, 0, 1}, {1, 6, .5}, {2, 0, 1}};
  for (int32_t start : {3, 0}) {
    ExpectRecords(m.SliceSectionPointsVertices(start, {1, 1, 0}, {1, 1, 0}, Far), want);
    ExpectRecords(m.WalkOnMeshCutPlane(start, {1, 1, 0}, {1, 1, 0}, {-1, 1, 0}, Far),
                  {{5, 0, 1}, {4, 9, .5}, {8, 0, 1}});
  }
  // A plane through a vertex where every other triangle lies on one side gives nothing.
  EXPECT_TRUE(m.SliceSectionPointsVertices(0, {0, 0, 0}, {1, 1, 0}, Far).empty());
}

// The plane y = 5 misses triangle 9 = {5, 10, 9}; its corners 10 and 9 at y = 2 are equally
// near, the later, 9, is taken, and the walk follows y = 2, which holds the grid row 8 to
// 11: the start edge 10-9 as (10, 9) and (9, 10), then one vertex record per edge of the
// row, never turning back along the edge it came by.
TEST(SectionWalk, APlaneMissingTheStartIsMovedThroughItsNearestCorner)
{
  TMeshSurface m;
  BuildGrid(m);
  ExpectRecords(m.SliceSectionPointsVertices(9, {0, 5, 0}, AlongY, Far),
                {{11, 11, 1}, {10, 9, 1}, {9, 10, 1}, {8, 8, 1}});
  const TV3Array points = m.SliceSectionPoints(9, {0, 5, 0}, AlongY, Far);
  EXPECT_EQ(points, (TV3Array{{3, 2, 0}, {2, 2, 0}, {1, 2, 0}, {0, 2, 0}}));
  // A start triangle lying in the plane, or a zero normal: nothing to follow.
  EXPECT_TRUE(m.SliceSectionPointsVertices(9, {0, 0, 0}, {0, 0, 1}, Far).empty());
  EXPECT_TRUE(m.WalkOnMeshCutPlane(9, {0, 5, 0}, {0, 0, 0}, {1, 0, 0}, Far).empty());
  EXPECT_TRUE(m.SliceSectionPoints(9, {1.25, 1.5, 0}, {0, 0, 0}, Far).empty());
  EXPECT_TRUE(m.SliceSectionPointsVertices(18, {1.25, 1.5, 0}, AlongY, Far).empty());
}

// Side values below 1e-12 count as on the plane for the record walks, not for the points:
// just above the grid row at y = 2, triangle 14 = {9, 10, 14} has its side 9-10 on the
// plane for the records, and for the points the plane crosses the seven upward sides and
// diagonals from that row.
TEST(SectionWalk, TinySideValuesCountAsOnThePlaneOnlyForTheRecords)
{
  TMeshSurface m;
  BuildGrid(m);
  const vectord3 at{0, 2 + 5e-13, 0};
  ExpectRecords(m.SliceSectionPointsVertices(14, at, AlongY, Far),
                {{8, 8, 1}, {9, 10, 1}, {10, 9, 1}, {11, 11, 1}});
  EXPECT_EQ(m.SliceSectionPoints(14, at, AlongY, Far).size(), 7u);
}

// The plane z = 0.5 cuts the unit cube along a closed square of length 4. One direction
// stops where it crosses its first edge again; both directions go round again until the
// length is reached, and with no finite limit stop after a lap.
TEST(SectionWalk, ClosedCuts)
{
  TMeshSurface m;
  BuildCube(m);
  const vectord3 at{1, 0, 0.5}, up{0, 0, 1};
  // Triangle 4 = {0, 1, 5}: corner 5 alone above; R2 on the side 1-5 lies farther along x.
  const TEdgeInterArray loop = m.WalkOnMeshCutPlane(4, at, up, {1, 0, 0}, Far);
  ASSERT_GE(loop.size(), 3u);
  EXPECT_EQ(loop.front().v1, 5);
  EXPECT_EQ(loop.front().v2, 1);
  EXPECT_EQ(std::minmax(loop.back().v1, loop.back().v2), std::minmax(5, 1));
  EXPECT_NEAR(PathLength(m, loop, 0, loop.size() - 1), 4, 1e-12);

  const TEdgeInterArray around = m.SliceSectionPointsVertices(4, at, up, 6);
  size_t r1 = 0;
  while (r1 < around.size() &&
         !(around[r1].v1 == 5 && around[r1].v2 == 0 && r1 + 1 < around.size() &&
           around[r1 + 1].v1 == 5 && around[r1 + 1].v2 == 1))
    ++r1;
  ASSERT_LT(r1, around.size()) << "R1 and R2 side by side";
  for (double length :
       {PathLength(m, around, 0, r1), PathLength(m, around, r1, around.size() - 1)}) {
    EXPECT_GE(length, 6);
    EXPECT_LT(length, 6 + std::sqrt(0.5) + 1e-9);
  }
  const TEdgeInterArray endless =
      m.SliceSectionPointsVertices(4, at, up, std::numeric_limits<double>::infinity());
  EXPECT_GT(PathLength(m, endless, 0, endless.size() - 1), 8);
  EXPECT_LT(PathLength(m, endless, 0, endless.size() - 1), 2 * (4 + 4 + 1));
}

// Placed by a stretch, a quarter turn and a move, the walk gives the records of the
// unplaced mesh cut by the plane placed alike; the points come back in world coordinates.
TEST(SectionWalk, ThePlacementCarriesThePlane)
{
  TMeshSurface m;
  BuildGrid(m);
  // Mesh x doubled and turned onto world y, mesh y onto world -x, then moved.
  m.theMatrix = {0, 2, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, -3, 7, 1};
  // The mesh plane x + y = 2 through vertex 5: in the world through the image of (1, 1, 0)
  // and spanned by the images (1, 2, 0) of (1, -1, 0) and (0, 0, 1) of itself.
  const vectord3 pos = MatrixTransformPoint3D({1, 1, 0}, m.theMatrix);
  const vectord3 norm = VectorCross3D({1, 2, 0}, {0, 0, 1});
  ExpectRecords(m.SliceSectionPointsVertices(3, pos, norm, Far),
                {{8, 0, 1}, {4, 9, .5}, {5, 0, 1}, {1, 6, .5}, {2, 0, 1}});
  const TV3Array points = m.SliceSectionPoints(3, pos, norm, Far);
  ASSERT_EQ(points.size(), 5u);
  EXPECT_EQ(points.back(), (vector3{5, 1, 7}));  // vertex 2 at (2, 0, 0)
  EXPECT_EQ(points[1], (vector3{3.5f, -2, 7}));  // the crossing at (0.5, 1.5, 0)
}

}  // namespace
