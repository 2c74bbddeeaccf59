// Closest points of a mesh record: the whole surface against Open3D's RaycastingScene
// (tests/data/mesh) in mesh and world coordinates, and the filters, rims, weights,
// centroid test and tangents of the other closest-point queries.

#include <cfloat>
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "math/geometry/closest_point.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/query/mesh_frames.h"
#include "mesh/support/mesh_fixtures.h"
#include "mesh/support/query_references.h"
#include "mesh/support/similarity.h"

namespace {

// The triangle (0,0,0), (4,0,0), (0,4,0) with vertex normals +z.
void BuildTriangle(TMeshSurface& m)
{
  BuildMesh(m, {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {{0, 1, 2}});
  m.CalculateVertexNormalsFromFaces(true);
}

}  // namespace

TEST(ClosestPoint, WholeSurfaceMatchesRaycastingScene)
{
  for (const std::string& name : QueryReferenceMeshes) {
    SCOPED_TRACE(name);
    const OffMesh off = ReadOffMesh(name);
    TMeshSurface mesh, moved;
    BuildReferenceMesh(mesh, off);
    BuildReferenceMesh(moved, off);
    moved.theMatrix = SimilarityMatrix();
    const double tolerance = 1e-6 * off.size;
    const vectord3 nan{std::nan(""), 0, 0};
    for (const ClosestReference& ref : ReadQueryReferences(name).closest) {
      vectord3 found{};
      ASSERT_GE(mesh.ClosestToPt(ref.query[0], ref.query[1], ref.query[2], found, false, false, false), 0);
      EXPECT_NEAR(Distance(found, ref.query), ref.distance, tolerance);
      EXPECT_LT(Distance(found, ref.point), tolerance);
      vectord3 norm{};
      EXPECT_EQ(mesh.ClosestToPtNN(ref.query, nan, found, norm), 0);
      EXPECT_LT(Distance(found, ref.point), tolerance);
      float distance = 0;
      if (name != "mobius") {  // closed: every edge has its twin
        EXPECT_GE(mesh.PointToMeshDistance(ref.query[0], ref.query[1], ref.query[2], distance, false, false), 0);
        EXPECT_NEAR(distance, ref.distance, 10 * tolerance);
      }
      // world coordinates go through the matrix as Singles
      const vectord3 q = MatrixTransformPoint3D(ref.query, SimilarityMatrix());
      ASSERT_GE(moved.ClosestToPt(q[0], q[1], q[2], found, false, false, true), 0);
      EXPECT_NEAR(Distance(found, q), SimilarityScale * ref.distance, 50 * tolerance);
    }
  }
}

// A sphere of radius 20 and, 100 above it, a folded pair of triangles whose corners lie on
// one line (their area is rounding noise): each of 2000 points far and near gets the
// brute-force closest distance (tests/tools/mesh_closest_point_reference.py), the pair
// counting as the segments it covers; the point found lies on the triangle answered.
TEST(ClosestPoint, ATriangleWithoutAreaCountsAsItsSegments)
{
  const std::string cases = MORVANE_TEST_DATA "/mesh/cases/";
  MeshDefaultUnits = 0;
  TMeshSurface m;
  const TReturnStruct loaded = m.LoadFromFile(cases + "closest_degenerate.ply", nullptr, true);
  MeshDefaultUnits = 1;
  ASSERT_NE(loaded.returnType, rtFatal);
  std::ifstream queries(cases + "closest_degenerate_qry.f64", std::ios::binary);
  std::ifstream distances(cases + "closest_degenerate_dist.txt");
  using mesh_query::PosD;
  int32_t checked = 0, onSegments = 0;
  for (double q[3], reference; queries.read(reinterpret_cast<char*>(q), sizeof q) && distances >> reference;) {
    SCOPED_TRACE(checked);
    // The query rounds its point to Singles, as the reference does: the distances may
    // differ by that rounding.
    const vectord3 p{q[0], q[1], q[2]};
    vectord3 found{};
    const int32_t t = m.ClosestToPt(p[0], p[1], p[2], found, false, false, false);
    ASSERT_GE(t, 0);
    EXPECT_NEAR(Distance(found, p), reference, 1e-9 * reference + 2e-7 * Distance(p, {0, 0, 0}));
    double sq;
    int32_t region;
    vectord3 onTriangle, bary;
    ClosestPointOnTriangle3D(found[0], found[1], found[2], PosD(m, 3 * t), PosD(m, 3 * t + 1), PosD(m, 3 * t + 2),
                             sq, region, onTriangle, bary);
    EXPECT_LT(sq, 1e-8);  // the face takes projections up to 1e-4 of its weights outside
    onSegments += PosD(m, 3 * t)[2] > 100;
    ++checked;
  }
  EXPECT_EQ(checked, 2000);
  EXPECT_GT(onSegments, 600);  // the points nearer to the pair than to the sphere
}

TEST(ClosestPoint, EnforceInsideAndSelectionFilterTriangles)
{
  TMeshSurface m;
  BuildTriangle(m);
  vectord3 found{9, 9, 9};
  // beside the rim: the edge would be nearest, but only the inside counts
  EXPECT_EQ(m.ClosestToPt(-1, 1, 0, found, false, false, false), 0);
  EXPECT_LT(Distance(found, vectord3{0, 1, 0}), 1e-6);
  found = {9, 9, 9};
  EXPECT_EQ(m.ClosestToPt(-1, 1, 0, found, false, true, false), -1);
  EXPECT_EQ(found, (vectord3{9, 9, 9}));
  // |n| = 16: height 4 (squared 16) is accepted, height 4.1 not
  EXPECT_EQ(m.ClosestToPt(1, 1, 4, found, false, true, false), 0);
  EXPECT_EQ(m.ClosestToPt(1, 1, 4.1, found, false, true, false), -1);
  // a corner is reached through the projection, at distance 0
  EXPECT_EQ(m.ClosestToPt(4, 0, 0, found, false, true, false), 0);
  EXPECT_LT(Distance(found, vectord3{4, 0, 0}), 1e-9);

  const int32_t saved = ActiveSelection;
  ActiveSelection = 2;
  EXPECT_EQ(m.ClosestToPt(1, 1, 1, found, true, false, false), -1);
  m.groupingTris[0] = 2;
  EXPECT_EQ(m.ClosestToPt(1, 1, 1, found, true, false, false), 0);
  ActiveSelection = saved;
}

TEST(ClosestPoint, NormalFilterOnAMovedMeshAndWhenItAcceptsNothing)
{
  TMeshSurface m;
  BuildTriangle(m);
  m.theMatrix = SimilarityMatrix();
  vectord3 found{7, 7, 7}, norm{8, 8, 8};
  EXPECT_EQ(m.ClosestToPtNN(vectord3{0, 0, 9}, vectord3{0, 0, -1}, found, norm), -1);
  EXPECT_EQ(found, (vectord3{7, 7, 7}));
  EXPECT_EQ(norm, (vectord3{8, 8, 8}));
  // the normal goes through the inverse transpose of the matrix's linear part: the
  // translation takes no part, the scale 2 halves it
  const vectord3 above = MatrixTransformPoint3D(vectord3{0.5, 0.5, 3}, SimilarityMatrix());
  EXPECT_EQ(m.ClosestToPtNN(above, vectord3{0, 0, 1}, found, norm), 0);
  EXPECT_LT(std::hypot(norm[0], norm[1], norm[2] - 0.5), 1e-12);
  EXPECT_LT(Distance(found, MatrixTransformPoint3D(vectord3{0.5, 0.5, 0}, SimilarityMatrix())), 1e-12);
}

TEST(ClosestPoint, PointToMeshDistanceIgnoresOpenRims)
{
  TMeshSurface m;
  BuildTriangle(m);
  float distance = 0;
  EXPECT_EQ(m.PointToMeshDistance(1, 1, 2, distance, false, false), 0);
  EXPECT_FLOAT_EQ(distance, 2);
  EXPECT_EQ(m.PointToMeshDistance(-1, 1, 0, distance, false, false), -1);
  EXPECT_EQ(distance, std::sqrt(FLT_MAX));
  // on a closed tetrahedron the same kind of point is measured to the edge
  TMeshSurface tet;
  BuildTetrahedron(tet);
  EXPECT_GE(tet.PointToMeshDistance(-1, -1, 0.5, distance, false, false), 0);
  EXPECT_NEAR(distance, std::sqrt(2.0), 1e-6);
}

TEST(ClosestPoint, OneTriangleGivesWeightsOfV2V1V0AndASquaredDistance)
{
  TMeshSurface m;
  BuildTriangle(m);
  vector3 found{}, bcoords{};
  double dist = 0;
  ASSERT_TRUE(m.PointOnTriangleClosestToPoint(1, 2, 3, 0, false, found, bcoords, dist));
  EXPECT_DOUBLE_EQ(dist, 9.0);
  EXPECT_EQ(found, (vector3{1, 2, 0}));
  EXPECT_FLOAT_EQ(bcoords[0], 0.5f);  // V2 = (0, 4, 0)
  EXPECT_FLOAT_EQ(bcoords[1], 0.25f);  // V1 = (4, 0, 0)
  EXPECT_FLOAT_EQ(bcoords[2], 0.25f);
  ASSERT_TRUE(m.PointOnTriangleClosestToPoint(-2, 1, 0, 0, false, found, bcoords, dist));
  EXPECT_DOUBLE_EQ(dist, 4.0);
  EXPECT_EQ(found, (vector3{0, 1, 0}));
  TMeshSurface flat;
  BuildMesh(flat, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}}, false);
  EXPECT_FALSE(flat.PointOnTriangleClosestToPoint(0, 1, 0, 0, false, found, bcoords, dist));
}

TEST(ClosestPoint, NearestVertexHonoursSelectionBits)
{
  TMeshSurface m;
  BuildCube(m);
  EXPECT_EQ(m.VertexIdxClosestToPt(0.9, 0.9, 1.2, false, false), 6);
  EXPECT_EQ(m.VertexIdxClosestToPt(0.9, 0.9, 1.2, true, false), -1);
  m.vertices[0].bitFlag = 1;
  EXPECT_EQ(m.VertexIdxClosestToPt(0.9, 0.9, 1.2, true, false), 0);
  m.theMatrix = SimilarityMatrix();
  const vectord3 q = MatrixTransformPoint3D(vectord3{0.1, 0.9, 0.2}, SimilarityMatrix());
  EXPECT_EQ(m.VertexIdxClosestToPt(q[0], q[1], q[2], false, true), 3);
}

TEST(ClosestPoint, CentroidTestDoesNotDependOnTheScale)
{
  // the same point relative to the triangle at scales 0.01 to 1000
  for (float scale : {0.01f, 1.0f, 1000.0f}) {
    SCOPED_TRACE(scale);
    TMeshSurface m;
    BuildMesh(m, {{0, 0, 0}, {3 * scale, 0, 0}, {0, 3 * scale, 0}}, {{0, 1, 2}});
    // the centroid (1, 1, 0) lies sqrt 5 from its farthest corner
    EXPECT_EQ(m.FindClosestTriangleByCentroid(1 * scale, 1 * scale, 2 * scale), 0);
    EXPECT_EQ(m.FindClosestTriangleByCentroid(1 * scale, 1 * scale, 5 * scale), -1);
  }
  TMeshSurface empty;
  EXPECT_EQ(empty.FindClosestTriangleByCentroid(0, 0, 0), -1);
}

TEST(ClosestPoint, TangentPlaneAtTheNearestVertex)
{
  TMeshSurface m;
  BuildTriangle(m);
  vectord3 v{}, w{};
  ASSERT_TRUE(m.TangentAtPt(0.1, 0.1, 1, v, w));
  EXPECT_LT(Distance(w, vectord3{0, 1, 0}), 1e-12);
  EXPECT_LT(Distance(v, vectord3{-1, 0, 0}), 1e-12);
  m.theMatrix = SimilarityMatrix();
  ASSERT_TRUE(m.TangentAtPt(0, 0, 0, v, w));
  EXPECT_NEAR(std::hypot(v[0], v[1], v[2]), 1.0, 1e-12);
  EXPECT_NEAR(w[0], -std::sin(M_PI / 6), 1e-6);
  for (auto& vertex : m.vertices) vertex.nx = vertex.ny = vertex.nz = 0;
  EXPECT_FALSE(m.TangentAtPt(0, 0, 0, v, w));
}
