// Triangle kd-tree: closest surface points against Open3D's RaycastingScene
// (tests/data/mesh), with and without a matrix, the features and weights of hits,
// the selection filter, unsplittable runs, a tree without triangles, and a large tree
// (built on several threads, then rebuilt in place through a matrix) against a search
// over every triangle.

#include "mesh/spatial/kd_tree_tri.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "math/geometry/closest_point.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/support/mesh_fixtures.h"
#include "mesh/support/query_references.h"
#include "mesh/support/similarity.h"

namespace {

vectord3 Corner(const OffMesh& m, int32_t t, int c)
{
  const TMeshVertex& v = m.vertices[m.edges[3 * t + c].v];
  return vectord3{v.x, v.y, v.z};
}

OffMesh TriangleMesh(const std::vector<vector3>& corners)
{
  OffMesh m;
  for (const vector3& p : corners) {
    TMeshVertex v{};
    v.x = p[0], v.y = p[1], v.z = p[2];
    m.vertices.push_back(v);
    m.edges.push_back(TMeshEdge{static_cast<int32_t>(m.edges.size()), -1, 0});
  }
  return m;
}

struct Hit {
  int32_t tri;
  double dist = -1;
  int32_t region = -1;
  vectord3 point{}, bary{};
};

Hit Search(const TkdTreeTri& tree, const OffMesh& m, const vectord3& q,
           const TMatrix4d& matrix = MatrixIdentity4x4D())
{
  Hit h;
  h.tri = tree.SearchExactNN(q[0], q[1], q[2], h.dist, h.region, h.point, h.bary, m.vertices, m.edges, matrix);
  return h;
}

}  // namespace

TEST(KdTreeTri, ClosestPointsMatchRaycastingSceneOnEveryReferenceMesh)
{
  for (const std::string& name : QueryReferenceMeshes) {
    SCOPED_TRACE(name);
    const OffMesh mesh = ReadOffMesh(name);
    TkdTreeTri tree, moved;
    tree.BuildTree(mesh.vertices, mesh.edges, MatrixIdentity4x4D());
    moved.BuildTree(mesh.vertices, mesh.edges, SimilarityMatrix());
    const double tolerance = 1e-6 * mesh.size;
    for (const ClosestReference& ref : ReadQueryReferences(name).closest) {
      const Hit h = Search(tree, mesh, ref.query);
      ASSERT_GE(h.tri, 0);
      EXPECT_NEAR(h.dist, ref.distance, tolerance);
      EXPECT_LT(Distance(h.point, ref.point), tolerance);
      // the weights rebuild the point from the corners of the triangle found
      vectord3 rebuilt{};
      for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d) rebuilt[d] += h.bary[c] * Corner(mesh, h.tri, c)[d];
      EXPECT_LT(Distance(rebuilt, h.point), tolerance);
      EXPECT_NEAR(h.bary[0] + h.bary[1] + h.bary[2], 1.0, 1e-9);

      const Hit w = Search(moved, mesh, MatrixTransformPoint3D(ref.query, SimilarityMatrix()), SimilarityMatrix());
      EXPECT_NEAR(w.dist, SimilarityScale * ref.distance, 10 * tolerance);
      EXPECT_LT(Distance(w.point, MatrixTransformPoint3D(ref.point, SimilarityMatrix())), 10 * tolerance);
    }
  }
}

TEST(KdTreeTri, RegionsAndWeightsOfTheClosestFeature)
{
  const OffMesh m = TriangleMesh({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}});
  TkdTreeTri tree;
  tree.BuildTree(m.vertices, m.edges, MatrixIdentity4x4D());
  const struct {
    vectord3 q;
    int32_t region;
    double dist;
    vectord3 point;
  } cases[] = {
      {{1, 1, 3}, 0, 3, {1, 1, 0}},  // above the face
      {{1, 1, 0}, 0, 0, {1, 1, 0}},  // on the face
      {{-1, 2, 0}, 1, 1, {0, 2, 0}},  // beside V0-V2
      {{2, -2, 0}, 2, 2, {2, 0, 0}},  // beside V0-V1
      {{3, 3, 0}, 3, std::sqrt(2.0), {2, 2, 0}},  // beside V1-V2
      {{-1, -1, 0}, 4, std::sqrt(2.0), {0, 0, 0}},
      {{6, -1, 0}, 5, std::sqrt(5.0), {4, 0, 0}},
      {{-1, 6, 0}, 6, std::sqrt(5.0), {0, 4, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.region);
    const Hit h = Search(tree, m, c.q);
    EXPECT_EQ(h.tri, 0);
    EXPECT_EQ(h.region, c.region);
    EXPECT_NEAR(h.dist, c.dist, 1e-12);
    EXPECT_LT(Distance(h.point, c.point), 1e-12);
  }
  const Hit inside = Search(tree, m, vectord3{1, 1, 3});
  for (double w : inside.bary) {
    EXPECT_GT(w, 0);
    EXPECT_LT(w, 1);
  }
  EXPECT_NEAR(Search(tree, m, vectord3{-1, -1, 0}).bary[0], 1.0, 1e-12);

  // Points lying on the triangle are on its face, the rim included: each corner has its
  // own weight 1.
  const struct {
    vectord3 q;
    vectord3 bary;
  } onTriangle[] = {
      {{0, 0, 0}, {1, 0, 0}},     {{4, 0, 0}, {0, 1, 0}},       {{0, 4, 0}, {0, 0, 1}},
      {{2, 0, 0}, {0.5, 0.5, 0}}, {{0, 1, 0}, {0.75, 0, 0.25}}, {{2, 2, 0}, {0, 0.5, 0.5}},
  };
  for (const auto& c : onTriangle) {
    SCOPED_TRACE(testing::Message() << c.q[0] << " " << c.q[1]);
    const Hit h = Search(tree, m, c.q);
    EXPECT_EQ(h.region, 0);
    EXPECT_EQ(h.dist, 0);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(h.bary[k], c.bary[k], 1e-12);
  }
}

TEST(KdTreeTri, SelectionKeepsTrianglesSharingABitWithSel)
{
  // four parallel triangles at z = 0, 1, 2, 3 with group bytes 1, 4, 8, 2
  std::vector<vector3> corners;
  for (float z : {0.f, 1.f, 2.f, 3.f})
    for (vector3 p : {vector3{0, 0, 0}, vector3{1, 0, 0}, vector3{0, 1, 0}}) corners.push_back({p[0], p[1], z});
  const OffMesh m = TriangleMesh(corners);
  const T1DByteVector groups{1, 4, 8, 2};
  TkdTreeTri tree;
  tree.BuildTree(m.vertices, m.edges, MatrixIdentity4x4D());
  const struct {
    int32_t sel;
    double z;
    int32_t expected;
  } cases[] = {{12, -1, 1}, {12, 5, 2}, {1, 5, 0}, {2, -1, 3}, {15, -1, 0}, {16, 0, -1}};
  for (const auto& c : cases) {
    double dist = 0;
    int32_t region = 99;
    vectord3 point{7, 7, 7}, bary{7, 7, 7};
    const int32_t t = tree.SearchExactNNSelection(0.2, 0.2, c.z, dist, region, point, bary, m.vertices, m.edges,
                                                  groups, c.sel, MatrixIdentity4x4D());
    EXPECT_EQ(t, c.expected) << c.sel << " " << c.z;
    if (t < 0) {
      // nothing accepted: the outputs keep what the caller put there
      EXPECT_NEAR(dist, std::sqrt(double(FLT_MAX)), 1e13);
      EXPECT_EQ(region, 99);
      EXPECT_EQ(point, (vectord3{7, 7, 7}));
      EXPECT_EQ(bary, (vectord3{7, 7, 7}));
    }
  }
}

TEST(KdTreeTri, TrianglesThatNoSplitSeparatesMakeOneLeaf)
{
  // long triangles that all span the run: each has a corner at or below the mean
  std::vector<vector3> corners;
  for (int i = 0; i < 40; ++i) {
    const float y = float(i) * 0.01f;
    corners.insert(corners.end(), {{0, y, 0}, {10, y, 0}, {10, y + 0.005f, 0}});
  }
  const OffMesh m = TriangleMesh(corners);
  TkdTreeTri tree;
  tree.BuildTree(m.vertices, m.edges, MatrixIdentity4x4D());
  ASSERT_EQ(tree.nodesArray.size(), 1u);
  EXPECT_EQ(tree.nodesArray[0].binLen, 40);
  const Hit h = Search(tree, m, vectord3{5, 0.2, 1});
  EXPECT_EQ(h.tri, 20);
  EXPECT_NEAR(h.dist, 1.0, 1e-6);

  // Cleared, the tree finds nothing until it is built again.
  tree.Clear();
  EXPECT_EQ(tree.lastNodeIdx, -1);
  EXPECT_TRUE(tree.nodesArray.empty());
  EXPECT_TRUE(tree.binArray.empty());
  EXPECT_EQ(Search(tree, m, vectord3{5, 0.2, 1}).tri, -1);
  tree.BuildTree(m.vertices, m.edges, MatrixIdentity4x4D());
  EXPECT_EQ(Search(tree, m, vectord3{5, 0.2, 1}).tri, 20);
}

TEST(KdTreeTri, MeshWithoutTrianglesFindsNothing)
{
  const OffMesh none;
  TkdTreeTri tree;
  Hit unbuilt = Search(tree, none, vectord3{0, 0, 0});
  EXPECT_EQ(unbuilt.tri, -1);
  tree.BuildTree(none.vertices, none.edges, MatrixIdentity4x4D());
  ASSERT_EQ(tree.nodesArray.size(), 1u);
  const Hit h = Search(tree, none, vectord3{0, 0, 0});
  EXPECT_EQ(h.tri, -1);
  EXPECT_FLOAT_EQ(float(h.dist), 1.8446744e19f);
  EXPECT_EQ(h.region, -1);
}

// One triangle at z = 0 and, ten units above, one whose corners (0,0,10), (1,0,10),
// (2,0,10) lie on a line: the surface there is the segment, so its points are at
// distance 0 and a point beside it at its distance from the line.
TEST(KdTreeTri, ATriangleWithoutAreaIsTheSegmentItCovers)
{
  MeshDefaultUnits = 0;
  TMeshSurface m;
  const TReturnStruct r =
      m.LoadFromFile(std::string(MORVANE_TEST_DATA) + "/mesh/cases/closest_collinear_triangle.ply", nullptr, true);
  MeshDefaultUnits = 1;
  ASSERT_NE(r.returnType, rtFatal);
  TkdTreeTri tree;
  tree.BuildTree(m.vertices, m.edges, MatrixIdentity4x4D());
  const struct {
    vectord3 query, closest;
    double dist;
  } cases[] = {{{1, 0, 10}, {1, 0, 10}, 0},
               {{2, 0, 10}, {2, 0, 10}, 0},
               {{1, 0.5, 10}, {1, 0, 10}, 0.5},
               {{3, 0, 10}, {2, 0, 10}, 1},
               {{1, 1, 3}, {1, 1, 0}, 3}};
  for (const auto& c : cases) {
    double dist = -1;
    int32_t region = -1;
    vectord3 point{}, bary{};
    const int32_t tri =
        tree.SearchExactNN(c.query[0], c.query[1], c.query[2], dist, region, point, bary, m.vertices, m.edges,
                           MatrixIdentity4x4D());
    EXPECT_EQ(tri, c.query[2] == 10 ? 1 : 0);
    EXPECT_NEAR(dist, c.dist, 1e-12);
    EXPECT_NEAR(Distance(point, c.closest), 0.0, 1e-12);
  }
}

// A mesh large enough for the build to share its top splits among threads: a wavy grid of
// 300 x 200 quads (120 000 triangles). Every triangle sits in one leaf, every node's box
// holds its triangles, and the closest points of queries scattered about it (searched
// afresh, and each from the previous query's answer) are those of a search over every
// triangle.
TEST(KdTreeTri, ALargeTreeBuiltOnManyThreadsFindsWhatEveryTriangleGives)
{
  constexpr int32_t columns = 300, rows = 200;
  std::vector<vector3> grid;
  for (int32_t i = 0; i <= rows; ++i)
    for (int32_t j = 0; j <= columns; ++j)
      grid.push_back({float(j), float(i), float(3 * std::sin(j * 0.1) * std::cos(i * 0.07))});
  OffMesh m;
  for (const vector3& p : grid) {
    TMeshVertex v{};
    v.x = p[0], v.y = p[1], v.z = p[2];
    m.vertices.push_back(v);
  }
  const auto at = [](int32_t i, int32_t j) { return i * (columns + 1) + j; };
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j)
      for (int32_t v : {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i + 1, j)})
        m.edges.push_back(TMeshEdge{v, -1, 0});
  const int32_t triangles = int32_t(m.edges.size() / 3);
  TkdTreeTri tree;
  tree.BuildTree(m.vertices, m.edges, MatrixIdentity4x4D());

  std::vector<int32_t> seen(size_t(triangles), 0);
  for (const TkdTriNode& n : tree.nodesArray)
    if (n.splitDim == 255)
      for (int32_t i = n.binIdx; i < n.binIdx + n.binLen; ++i) ++seen[size_t(tree.binArray[size_t(i)])];
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), triangles);
  // Each node's box is the union of its children's, a leaf's that of its corners.
  const auto inside = [](const TkdTriBox& outer, const auto& p) {
    for (int d = 0; d < 3; ++d)
      if (p[d] < outer.lo[d] || p[d] > outer.hi[d]) return false;
    return true;
  };
  for (size_t k = 0; k < tree.nodesArray.size(); ++k) {
    const TkdTriNode& n = tree.nodesArray[k];
    if (n.splitDim == 255) {
      for (int32_t i = 3 * n.binIdx; i < 3 * (n.binIdx + n.binLen); ++i)
        ASSERT_TRUE(inside(tree.nodeBoxes[k], tree.binCorners[size_t(i)])) << k;
    } else {
      ASSERT_GT(n.nodeLeft, int32_t(k));
      ASSERT_GT(n.nodeRight, n.nodeLeft);
      for (int32_t child : {n.nodeLeft, n.nodeRight}) {
        ASSERT_TRUE(inside(tree.nodeBoxes[k], tree.nodeBoxes[size_t(child)].lo)) << k;
        ASSERT_TRUE(inside(tree.nodeBoxes[k], tree.nodeBoxes[size_t(child)].hi)) << k;
      }
    }
  }

  int32_t hint = -1;
  for (int32_t q = 0; q < 150; ++q) {
    const vectord3 p{std::fmod(q * 37.3, 320.0) - 10, std::fmod(q * 23.9, 220.0) - 10, 8 * std::sin(q * 1.7)};
    double best = DBL_MAX;
    for (int32_t t = 0; t < triangles; ++t) {
      double sq;
      int32_t region;
      vectord3 point, bary;
      ClosestPointOnTriangle3D(p[0], p[1], p[2], Corner(m, t, 0), Corner(m, t, 1), Corner(m, t, 2), sq, region,
                               point, bary);
      best = std::min(best, sq);
    }
    const Hit h = Search(tree, m, p);
    ASSERT_GE(h.tri, 0);
    EXPECT_EQ(h.dist, std::sqrt(best)) << q;
    double dist;
    int32_t region;
    vectord3 point, bary;
    const int32_t tri = tree.SearchExactNNFrom(p[0], p[1], p[2], hint, dist, region, point, bary);
    ASSERT_GE(tri, 0);
    EXPECT_EQ(tree.binArray[size_t(hint)], tri);
    EXPECT_EQ(dist, std::sqrt(best)) << q;
  }

  // Rebuilt in place through a matrix over the first half of the triangles: the old
  // arrays are reused and the corners are those transformed in Double.
  const TMatrix4d turn = MatrixTranslate4x4D(MatrixRotationAxis4x4D(0.6, 1, -2, 0.5), 30, -7, 4, true);
  m.edges.resize(m.edges.size() / 2);
  tree.BuildTree(m.vertices, m.edges, turn);
  ASSERT_EQ(tree.binArray.size(), m.edges.size() / 3);
  hint = -1;
  for (int32_t q = 0; q < 60; ++q) {
    const vectord3 p = MatrixTransformPoint3D(
        {std::fmod(q * 41.3, 320.0) - 10, std::fmod(q * 17.9, 120.0) - 10, 6 * std::cos(q * 1.3)}, turn);
    double best = DBL_MAX;
    for (int32_t t = 0; t < triangles / 2; ++t) {
      double sq;
      int32_t region;
      vectord3 point, bary;
      ClosestPointOnTriangle3D(p[0], p[1], p[2], MatrixTransformPoint3D(Corner(m, t, 0), turn),
                               MatrixTransformPoint3D(Corner(m, t, 1), turn),
                               MatrixTransformPoint3D(Corner(m, t, 2), turn), sq, region, point, bary);
      best = std::min(best, sq);
    }
    double dist;
    int32_t region;
    vectord3 point, bary;
    ASSERT_GE(tree.SearchExactNNFrom(p[0], p[1], p[2], hint, dist, region, point, bary), 0);
    EXPECT_EQ(dist, std::sqrt(best)) << q;
    EXPECT_EQ(Search(tree, m, p, turn).dist, std::sqrt(best)) << q;
  }
}
