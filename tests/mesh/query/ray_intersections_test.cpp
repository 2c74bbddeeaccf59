// Rays and lines against a mesh record: first hits against a numpy reference
// (tests/data/mesh), all hits along a line, clipping and the widened line test.

#include <cmath>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "mesh/support/mesh_fixtures.h"
#include "mesh/support/query_references.h"
#include "mesh/support/similarity.h"

namespace {

vectord3 Along(const vectord3& p, const vectord3& d, double t)
{
  return vectord3{p[0] + t * d[0], p[1] + t * d[1], p[2] + t * d[2]};
}

}  // namespace

TEST(RayIntersections, FirstHitsMatchRaycastingScene)
{
  for (const std::string& name : QueryReferenceMeshes) {
    SCOPED_TRACE(name);
    const OffMesh off = ReadOffMesh(name);
    TMeshSurface mesh, moved;
    BuildReferenceMesh(mesh, off);
    BuildReferenceMesh(moved, off);
    moved.theMatrix = SimilarityMatrix();
    const double tolerance = 1e-6 * off.size;
    int hits = 0;
    const QueryReferences refs = ReadQueryReferences(name);
    for (size_t i = 0; i < refs.rays.size(); ++i) {
      const RayReference& ref = refs.rays[i];
      // rays from a vertex may meet its own triangles within rounding: not compared
      if (refs.nearest[i].distance == 0) continue;
      vectord3 found{};
      const int32_t t = mesh.TriRayIntersection(ref.origin, ref.direction, found, true);
      if (ref.triangle < 0) {
        EXPECT_EQ(t, -1) << i;
        continue;
      }
      ++hits;
      ASSERT_GE(t, 0);
      EXPECT_LT(Distance(found, Along(ref.origin, ref.direction, ref.t)), tolerance);
      const vectord3 o = MatrixTransformPoint3D(ref.origin, SimilarityMatrix()),
                     e = MatrixTransformPoint3D(Along(ref.origin, ref.direction, 1), SimilarityMatrix());
      const vectord3 d{e[0] - o[0], e[1] - o[1], e[2] - o[2]};
      ASSERT_GE(moved.TriRayIntersection(o, d, found, false), 0);
      EXPECT_LT(Distance(found, Along(o, d, ref.t)), 50 * tolerance);
      // the first hit ahead is the smallest positive distance of all hits
      TRulerIntersectionArray all;
      EXPECT_GE(mesh.TriRayAllIntersections(ref.origin, ref.direction, all), 0);
      double nearest = 1e300;
      for (const TRulerIntersection& h : all)
        if (h.distance > 0) nearest = std::min(nearest, h.distance);
      const double length = std::hypot(ref.direction[0], ref.direction[1], ref.direction[2]);
      EXPECT_NEAR(nearest, ref.t * length, tolerance);
    }
    EXPECT_GT(hits, 3);
  }
}

TEST(RayIntersections, AllHitsListBothSidesAndSharedEdges)
{
  TMeshSurface cube;
  BuildCube(cube);
  cube.CalculateBoundingCoords();
  TRulerIntersectionArray hits;
  EXPECT_GE(cube.TriRayAllIntersections(vectord3{0.3, 0.4, 0.5}, vectord3{0, 0, 2}, hits), 0);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_DOUBLE_EQ(std::min(hits[0].distance, hits[1].distance), -0.5);
  EXPECT_DOUBLE_EQ(std::max(hits[0].distance, hits[1].distance), 0.5);

  // through the diagonal shared by the bottom triangles 0 and 1: both listed, the
  // first hit reports the later one
  vectord3 found{};
  EXPECT_EQ(cube.TriRayAllIntersections(vectord3{0.5, 0.5, -1}, vectord3{0, 0, 1}, hits), 3);
  int onBottom = 0;
  for (const auto& h : hits) onBottom += h.idx <= 1;
  EXPECT_EQ(onBottom, 2);
  EXPECT_EQ(cube.TriRayIntersection(vectord3{0.5, 0.5, -1}, vectord3{0, 0, 1}, found, false), 1);
  EXPECT_LT(Distance(found, vectord3{0.5, 0.5, 0}), 1e-12);

  // from the surface outwards: the start triangle is not hit
  found = {9, 9, 9};
  EXPECT_EQ(cube.TriRayIntersection(vectord3{0.3, 0.3, 1}, vectord3{0, 0, 1}, found, false), -1);
  EXPECT_EQ(found, (vectord3{9, 9, 9}));
}

TEST(RayIntersections, ClippedTrianglesAreNeverHit)
{
  TMeshSurface cube;
  BuildCube(cube);
  cube.CalculateBoundingCoords();
  vectord3 found{};
  const vectord3 above{0.3, 0.6, 2}, down{0, 0, -1};
  EXPECT_EQ(cube.TriRayIntersection(above, down, found, false), 3);
  // cut at z = 0.9: every triangle with a corner on the top face is out, the bottom stays
  cube.clip[1][2] = 0.9;
  EXPECT_EQ(cube.TriRayIntersection(above, down, found, false), 1);
  EXPECT_NEAR(found[2], 0, 1e-12);
  TRulerIntersectionArray hits;
  EXPECT_EQ(cube.TriRayAllIntersections(above, down, hits), 1);
  EXPECT_EQ(hits.size(), 1u);
}

TEST(RayIntersections, LineTestIsWidenedByOnePercent)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {{0, 1, 2}});
  const struct {
    vectord3 start;
    int32_t expected;
  } cases[] = {
      {{1, 1, 2}, 1},  // ahead
      {{1, 1, -2}, -1},  // behind
      {{-0.02, 1, 2}, 1},  // 0.5 % outside the V0-V2 edge
      {{-0.1, 1, 2}, 0},  // 2.5 % outside
  };
  for (const auto& c : cases) {
    vectord3 found{}, bcoords{};
    EXPECT_EQ(m.TriLineIntersection(c.start, vectord3{0, 0, -1}, 0, found, bcoords, false), c.expected);
    if (c.expected == 0) continue;
    EXPECT_NEAR(found[2], 0, 1e-6);
    EXPECT_NEAR(bcoords[0] + bcoords[1] + bcoords[2], 1, 1e-6);
    EXPECT_GE(bcoords[1], 0);
  }
  vectord3 found{}, bcoords{};
  ASSERT_EQ(m.TriLineIntersection(vectord3{-0.02, 1, 2}, vectord3{0, 0, -1}, 0, found, bcoords, false), 1);
  EXPECT_FLOAT_EQ(float(bcoords[1]), 0);  // V1's weight would be negative: raised to 0
}
