// Nearest vertices through the kd-tree of a mesh record, the first triangle on a line,
// edge steps from the boundary and extreme vertices along a direction.

#include <cmath>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "mesh/support/mesh_fixtures.h"
#include "mesh/support/query_references.h"
#include "mesh/support/similarity.h"

namespace {

// A flat square grid of n x n cells in z = 0, two triangles per cell.
void BuildLookupGrid(TMeshSurface& m, int n)
{
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) pts.push_back({float(i), float(j), 0});
  auto at = [n](int i, int j) { return j * (n + 1) + i; };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      tris.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      tris.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  BuildMesh(m, pts, tris);
}

}  // namespace

TEST(VertexLookups, ClosestVertexThroughTheKdTreeInWorldCoordinates)
{
  const OffMesh off = ReadOffMesh("torus");
  TMeshSurface mesh;
  BuildReferenceMesh(mesh, off);
  mesh.theMatrix = SimilarityMatrix();
  mesh.ConstructKdTree();
  for (const NearestReference& ref : ReadQueryReferences("torus").nearest) {
    const vectord3 q = MatrixTransformPoint3D(ref.query, SimilarityMatrix());
    for (int32_t mode : {1, 2, 3}) {
      double dist = 0;
      const int32_t v = mesh.ClosestVertexIdx(q[0], q[1], q[2], vector3{0, 0, 0}, dist, mode);
      ASSERT_GE(v, 0);
      EXPECT_GE(std::sqrt(dist), SimilarityScale * ref.distance - 1e-4);
      if (mode >= 2) {
        EXPECT_NEAR(std::sqrt(dist), SimilarityScale * ref.distance, 1e-4);
      }
    }
  }
  // mode 2 ignores nv, other modes apply it
  TMeshSurface tri;
  BuildMesh(tri, {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {{0, 1, 2}});
  tri.CalculateVertexNormalsFromFaces(true);
  tri.ConstructKdTree();
  double dist = 0;
  EXPECT_EQ(tri.ClosestVertexIdx(0, 0, 1, vector3{0, 0, -1}, dist, 2), 0);
  EXPECT_EQ(tri.ClosestVertexIdx(0, 0, 1, vector3{0, 0, -1}, dist, 3), -1);
  EXPECT_EQ(tri.ClosestVertexIdx(0, 0, 1, vector3{0, 0, -1}, dist, -1), -1);
  EXPECT_EQ(tri.ClosestVertexIdx(0, 0, 1, vector3{0, 0, 1}, dist, 3), 0);

  tri.isoLinePoints = {{5, 5, 5}, {1, 1, 1}};
  tri.ConstructKdTreeIsoPoints();
  EXPECT_EQ(tri.ClosestIsoPointIdx(0, 0, 0, dist, 2), 1);
  EXPECT_DOUBLE_EQ(dist, 3.0);
}

TEST(VertexLookups, LineIntersectionTakesTheFirstTriangleInIndexOrder)
{
  // two parallel triangles, the lower-indexed one farther from the start
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 5}, {4, 0, 5}, {0, 4, 5}}, {{0, 1, 2}, {3, 4, 5}});
  vector3 found{};
  EXPECT_EQ(m.LineIntersection(vector3{1, 1, 6}, vector3{0, 0, -1}, 0, -1, found), 1);
  EXPECT_EQ(found, (vector3{1, 1, 0}));
  EXPECT_EQ(m.LineIntersection(vector3{1, 1, 6}, vector3{0, 0, -1}, 0, 1, found), 1);
  EXPECT_EQ(found, (vector3{1, 1, 5}));
  EXPECT_EQ(m.LineIntersection(vector3{1, 1, 6}, vector3{0, 0, 1}, 0, 1, found), -1);
  EXPECT_EQ(m.LineIntersection(vector3{9, 9, 6}, vector3{0, 0, 1}, 0, -1, found), 0);
  // bit 0 without a scanner direction: along z, whatever theDir says
  EXPECT_EQ(m.LineIntersection(vector3{1, 1, 6}, vector3{1, 0, 0}, 1, 1, found), -1);
  m.scannerDir = {0, 0, -3};
  EXPECT_EQ(m.LineIntersection(vector3{1, 1, 6}, vector3{1, 0, 0}, 1, 1, found), 1);
}

TEST(VertexLookups, EdgeStepsFromTheBoundary)
{
  TMeshSurface grid;
  BuildLookupGrid(grid, 6);
  T1DByteVector dist(grid.vertices.size());
  grid.EdgesFromBoundary(dist);
  for (int j = 0; j <= 6; ++j)
    for (int i = 0; i <= 6; ++i)
      EXPECT_EQ(dist[j * 7 + i], std::min({i, j, 6 - i, 6 - j})) << i << "," << j;

  TMeshSurface cube;
  BuildCube(cube);
  T1DByteVector closed(cube.vertices.size(), 0);
  cube.EdgesFromBoundary(closed);
  EXPECT_EQ(closed, T1DByteVector(8, 255));
  // open edges left by hole filling are no boundary here
  for (auto& e : grid.edges)
    if (e.e == TwinOpen) e.e = TwinHoleFill;
  grid.EdgesFromBoundary(dist);
  EXPECT_EQ(dist, T1DByteVector(dist.size(), 255));
  T1DByteVector wrong(3, 0);
  grid.EdgesFromBoundary(wrong);
  EXPECT_EQ(wrong, T1DByteVector(3, 255));
}

TEST(VertexLookups, StripLongerThan254StepsKeeps255Beyond)
{
  // a strip 1 cell wide and 300 long, open only at x = 0
  TMeshSurface strip;
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  for (int i = 0; i <= 300; ++i) pts.insert(pts.end(), {{float(i), 0, 0}, {float(i), 1, 0}});
  for (int i = 0; i < 300; ++i) {
    tris.push_back({2 * i, 2 * i + 2, 2 * i + 3});
    tris.push_back({2 * i, 2 * i + 3, 2 * i + 1});
  }
  BuildMesh(strip, pts, tris);
  for (auto& e : strip.edges) e.e = e.e == TwinOpen ? TwinHoleFill : e.e;
  for (int32_t h = 0; h < int32_t(strip.edges.size()); ++h) {
    const int32_t a = strip.edges[MeshPrev(h)].v, b = strip.edges[h].v;
    if (strip.edges[h].e == TwinHoleFill && std::max(a, b) <= 1) strip.edges[h].e = TwinOpen;
  }
  T1DByteVector dist(strip.vertices.size());
  strip.EdgesFromBoundary(dist);
  EXPECT_EQ(dist[2 * 254], 254);
  EXPECT_EQ(dist[2 * 255], 255);
  EXPECT_EQ(dist[2 * 300 + 1], 255);
}

TEST(VertexLookups, ExtremeVertexAlongADirection)
{
  TMeshSurface cube;
  BuildCube(cube);
  vectord3 found{};
  int32_t v = -1;
  ASSERT_TRUE(cube.ExtremeAlongDir(vectord3{1, 1, 1}, 0, found, v));
  EXPECT_EQ(v, 6);
  // ties: vertices 0, 3, 4 and 7 share x = 0, the lowest index wins
  ASSERT_TRUE(cube.ExtremeAlongDir(vectord3{-1, 0, 0}, 0, found, v));
  EXPECT_EQ(v, 0);
  // a group without triangles or above MaxSelections: the whole mesh
  for (int32_t sel : {3, 25, -1}) {
    ASSERT_TRUE(cube.ExtremeAlongDir(vectord3{1, 1, 1}, sel, found, v));
    EXPECT_EQ(v, 6) << sel;
  }
  // within group 3, the bottom face: the first corner met in triangle order wins ties
  cube.groupingTris[0] = cube.groupingTris[1] = 3;
  ASSERT_TRUE(cube.ExtremeAlongDir(vectord3{1, 1, 1}, 3, found, v));
  EXPECT_EQ(v, 2);
  ASSERT_TRUE(cube.ExtremeAlongDir(vectord3{0, 0, 1}, 3, found, v));
  EXPECT_EQ(v, 0);
  cube.theMatrix = SimilarityMatrix();
  ASSERT_TRUE(cube.ExtremeAlongDir(vectord3{1, 1, 1}, 0, found, v));
  const vectord3 corner = MatrixTransformPoint3D(vectord3{1, 1, 1}, SimilarityMatrix());
  EXPECT_EQ(found, corner);
  TMeshSurface empty;
  found = {4, 4, 4};
  EXPECT_FALSE(empty.ExtremeAlongDir(vectord3{1, 0, 0}, 0, found, v));
  EXPECT_EQ(found, (vectord3{4, 4, 4}));
}

TEST(VertexLookups, ExtremeOnAPlaneIsTheFarthestCrossing)
{
  TMeshSurface cube;
  BuildCube(cube);
  vectord3 found{};
  // the plane z = 0.5 cuts the side faces; farthest along x + y is the edge x = y = 1
  ASSERT_TRUE(cube.ExtremeAlongDirOnPlane(vectord3{1, 1, 0}, vectord3{0.5, 0.5, 0.5}, vectord3{0, 0, 1}, found));
  EXPECT_NEAR(found[0] + found[1], 2, 1e-12);
  EXPECT_NEAR(found[2], 0.5, 1e-12);
  EXPECT_FALSE(cube.ExtremeAlongDirOnPlane(vectord3{1, 1, 0}, vectord3{0, 0, 5}, vectord3{0, 0, 1}, found));
  EXPECT_FALSE(cube.ExtremeAlongDirOnPlane(vectord3{0, 0, 1}, vectord3{0, 0, 0.5}, vectord3{0, 0, 1}, found));
}
