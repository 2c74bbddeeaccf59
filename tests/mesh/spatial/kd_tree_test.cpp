// Point kd-tree: exact nearest points against scipy's cKDTree (tests/data/mesh), with
// and without a matrix, the approximate searches, the normal filter, the empty-ball
// test, the build on coinciding and nearly coinciding points, the build on many threads
// against a build node after node, and the hinted search against brute force and the
// search from the root.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "mesh/spatial/kd_tree.h"
#include "mesh/support/query_references.h"
#include "mesh/support/similarity.h"

namespace {

TkdTree BuildOver(const TV3Array& points, const TMatrix4d& m = MatrixIdentity4x4D())
{
  TkdTree tree;
  EXPECT_TRUE(tree.Initialize(static_cast<int32_t>(points.size())));
  tree.BuildTree(points, m);
  return tree;
}

TkdTree BuildOver(const TMeshVertexArray& points, const TMatrix4d& m = MatrixIdentity4x4D())
{
  TkdTree tree;
  EXPECT_TRUE(tree.Initialize(static_cast<int32_t>(points.size())));
  tree.BuildTree(points, m);
  return tree;
}

// The squared distance as the searches measure it.
float SqDist(const vector3& p, const vectord3& q)
{
  const double dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
  return float(dx * dx + dy * dy + dz * dz);
}

double PointDistance(const vector3& p, const vectord3& q)
{
  return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

TMeshVertex VertexAt(float x, float y, float z, vector3 n = {0, 0, 1})
{
  TMeshVertex v{};
  v.x = x, v.y = y, v.z = z;
  v.nx = n[0], v.ny = n[1], v.nz = n[2];
  return v;
}

// The leaves' runs cover every point exactly once.
void ExpectSoundTree(const TkdTree& tree, const TV3Array& points)
{
  std::vector<int> covered(points.size(), 0);
  for (const TkdNode& n : tree.nodesArray) {
    if (n.splitDim != KdLeafDim) continue;
    for (int32_t i = n.binIdx; i < n.binIdx + n.binLen; ++i) ++covered[tree.binArray[i]];
  }
  for (int c : covered) EXPECT_EQ(c, 1);
}

}  // namespace

TEST(KdTree, ExactNearestMatchesCKDTreeOnEveryReferenceMesh)
{
  for (const std::string& name : QueryReferenceMeshes) {
    SCOPED_TRACE(name);
    const OffMesh mesh = ReadOffMesh(name);
    const TMatrix4d identity = MatrixIdentity4x4D(), similarity = SimilarityMatrix();
    const TkdTree v3Tree = BuildOver(mesh.points), vertexTree = BuildOver(mesh.vertices),
                  movedTree = BuildOver(mesh.vertices, similarity);
    ExpectSoundTree(v3Tree, mesh.points);
    const double tolerance = 1e-6 * mesh.size;
    for (const NearestReference& ref : ReadQueryReferences(name).nearest) {
      const auto [x, y, z] = ref.query;
      double minDist = 0;
      const int32_t a = v3Tree.SearchExactNN(x, y, z, minDist, mesh.points, identity);
      ASSERT_GE(a, 0);
      EXPECT_NEAR(std::sqrt(minDist), ref.distance, tolerance);
      EXPECT_NEAR(PointDistance(mesh.points[a], ref.query), ref.distance, tolerance);
      const int32_t b = vertexTree.SearchExactNN(x, y, z, vector3{0, 0, 0}, minDist, mesh.vertices, identity);
      EXPECT_NEAR(PointDistance(mesh.points[b], ref.query), ref.distance, tolerance);
      // in the frame of a similarity, distances scale with it
      const vectord3 q = MatrixTransformPoint3D(ref.query, similarity);
      const int32_t c = movedTree.SearchExactNN(q[0], q[1], q[2], vector3{0, 0, 0}, minDist, mesh.vertices,
                                                similarity);
      ASSERT_GE(c, 0);
      EXPECT_NEAR(std::sqrt(minDist), SimilarityScale * ref.distance, 10 * tolerance);
      // the approximate searches never beat the exact one
      double annDist = 0, perturbedDist = 0;
      EXPECT_GE(v3Tree.SearchANN(x, y, z, annDist, mesh.points, identity), 0);
      EXPECT_GE(v3Tree.SearchPerturbationANN(x, y, z, perturbedDist, mesh.points, identity), 0);
      EXPECT_GE(std::sqrt(annDist), ref.distance - tolerance);
      EXPECT_LE(perturbedDist, annDist);
      EXPECT_GE(std::sqrt(perturbedDist), ref.distance - tolerance);
    }
  }
}

TEST(KdTree, FewPointsMakeOneLeafAndTheApproximateSearchIsExact)
{
  TV3Array points{{0, 0, 0}, {4, 0, 0}, {0, 2, 0}, {1, 1, 1}, {3, 3, 3}};
  const TkdTree tree = BuildOver(points);
  ASSERT_EQ(tree.nodesArray.size(), 1u);
  EXPECT_EQ(tree.nodesArray[0].splitDim, KdLeafDim);
  double minDist = 0;
  // a point at distance 2 reports its square
  EXPECT_EQ(tree.SearchANN(0, 4, 0, minDist, points, MatrixIdentity4x4D()), 2);
  EXPECT_DOUBLE_EQ(minDist, 4.0);
  // equal distances: the first point of the leaf wins
  EXPECT_EQ(tree.SearchExactNN(2, -3, 0, minDist, points, MatrixIdentity4x4D()), 0);
}

TEST(KdTree, CoincidingAndNearlyCoincidingPointsEndInOneLeaf)
{
  // 1000 copies of one point: no extent to split
  const TkdTree copies = BuildOver(TV3Array(1000, vector3{1, 2, 3}));
  ASSERT_EQ(copies.nodesArray.size(), 1u);
  EXPECT_EQ(copies.nodesArray[0].binLen, 1000);

  // ten points one unit in the last place above 1 and then one at 1: the mean rounds
  // onto the largest coordinate, every point goes left, and the build must still end
  const float above = std::nextafter(1.0f, 2.0f);
  TV3Array close(10, vector3{above, 0, 0});
  close.push_back(vector3{1, 0, 0});
  const TkdTree tree = BuildOver(close);
  ExpectSoundTree(tree, close);
  double minDist = 0;
  EXPECT_EQ(tree.SearchExactNN(0, 0, 0, minDist, close, MatrixIdentity4x4D()), 10);
}

TEST(KdTree, QueryOnASplitCoordinateDescendsLeft)
{
  TV3Array points;
  for (int i = 0; i < 20; ++i) points.push_back(vector3{float(i), 0, 0});
  const TkdTree tree = BuildOver(points);
  const TkdNode& root = tree.nodesArray[0];
  ASSERT_EQ(root.splitDim, 0);
  EXPECT_FLOAT_EQ(root.splitPos, 9.5f);
  double minDist = 0;
  // 9.5 lies between 9 and 10 at equal distance; going left finds 9 in its one leaf
  EXPECT_EQ(tree.SearchANN(9.5, 0, 0, minDist, points, MatrixIdentity4x4D()), 9);
  EXPECT_DOUBLE_EQ(minDist, 0.25);
}

TEST(KdTree, NormalFilterPassesOverVerticesFacingAway)
{
  TMeshVertexArray vertices{VertexAt(0, 0, 0, {1, 0, 0}), VertexAt(5, 0, 0, {0, 0, 1}),
                            VertexAt(9, 0, 0, {0, 0.8f, 0.6f})};
  const TkdTree tree = BuildOver(vertices);
  const TMatrix4d identity = MatrixIdentity4x4D();
  double minDist = 0;
  EXPECT_EQ(tree.SearchExactNN(0, 0, 0, vector3{0, 0, 0}, minDist, vertices, identity), 0);
  EXPECT_EQ(tree.SearchExactNN(0, 0, 0, vector3{0, 0, 1}, minDist, vertices, identity), 1);
  EXPECT_DOUBLE_EQ(minDist, 25.0);
  // (0, 0.8, 0.6) is 53 degrees from z, 37 from y: only the third qualifies for y
  EXPECT_EQ(tree.SearchExactNN(0, 0, 0, vector3{0, 1, 0}, minDist, vertices, identity), 2);
  EXPECT_EQ(tree.SearchExactNN(0, 0, 0, vector3{0, -1, 0}, minDist, vertices, identity), -1);
  EXPECT_EQ(minDist, double(FLT_MAX));
  // normals turn with the matrix: the similarity turns (1, 0, 0) by 30 degrees
  const TkdTree moved = BuildOver(vertices, SimilarityMatrix());
  const vector3 turned{float(std::cos(M_PI / 6)), float(std::sin(M_PI / 6)), 0};
  const vectord3 q = MatrixTransformPoint3D(vectord3{0, 0, 0}, SimilarityMatrix());
  EXPECT_EQ(moved.SearchExactNN(q[0], q[1], q[2], turned, minDist, vertices, SimilarityMatrix()), 0);
}

TEST(KdTree, EmptyBallIgnoresExcludedVerticesAndTheRim)
{
  TMeshVertexArray vertices;
  for (int i = 0; i < 30; ++i) vertices.push_back(VertexAt(float(i), 0, 0));
  const TkdTree tree = BuildOver(vertices);
  const struct {
    double rad;
    vectord3 center;
    int32_t ex1, ex2, ex3;
    bool expected;
  } cases[] = {
      {0.5, {10, 0, 0}, 10, -1, -1, false},  // only the excluded vertex inside
      {1.0, {10, 0, 0}, 10, -1, -1, false},  // the neighbours lie exactly on the rim
      {1.01, {10, 0, 0}, 10, -1, -1, true},
      {1.5, {10, 0, 0}, 9, 10, 11, false},
      {2.5, {10, 0, 0}, 9, 10, 11, true},
      {1.0, {40, 0, 0}, -1, -1, -1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tree.SearchExactNNExclude(c.rad, c.center, c.ex1, c.ex2, c.ex3, vertices), c.expected) << c.rad;
}

TEST(KdTree, UnbuiltOrEmptyTreeFindsNothing)
{
  const TV3Array none;
  TkdTree tree;
  double minDist = 0;
  EXPECT_EQ(tree.SearchExactNN(0, 0, 0, minDist, none, MatrixIdentity4x4D()), -1);
  EXPECT_EQ(minDist, double(FLT_MAX));
  const TkdTree empty = BuildOver(none);
  EXPECT_EQ(empty.SearchANN(0, 0, 0, minDist, none, MatrixIdentity4x4D()), -1);
  EXPECT_EQ(empty.SearchPerturbationANN(0, 0, 0, minDist, none, MatrixIdentity4x4D()), -1);
  EXPECT_FALSE(empty.SearchExactNNExclude(1, vectord3{0, 0, 0}, -1, -1, -1, TMeshVertexArray{}));
  TkdTree cleared = BuildOver(TV3Array{{1, 1, 1}});
  cleared.Clear();
  EXPECT_EQ(cleared.SearchExactNN(1, 1, 1, minDist, none, MatrixIdentity4x4D()), -1);
}

namespace {

// The tree the build rule gives, built one node after the other: split at the mean of
// the widest axis, points at or below it to the left, runs of ten or fewer points (or
// without extent, or that the mean does not split) a leaf. Positions as the tree reads
// them.
struct TSerialTree {
  TkdTreeArray nodes;
  std::vector<int32_t> bins;
  const TV3Array& pos;

  void Build(int32_t lo, int32_t hi)
  {
    const int32_t count = hi - lo + 1;
    if (count <= 0) return;
    const size_t node = nodes.size();
    nodes.push_back({});
    const auto leaf = [&] {
      nodes[node].splitDim = KdLeafDim;
      nodes[node].binIdx = lo;
      nodes[node].binLen = count;
      nodes[node].nodeRight = -1;
    };
    if (count <= kdTreeMaxLeafCount) return leaf();
    vector3 low{FLT_MAX, FLT_MAX, FLT_MAX}, high{-FLT_MAX, -FLT_MAX, -FLT_MAX}, sum{0, 0, 0};
    for (int32_t i = lo; i <= hi; ++i)
      for (int d = 0; d < 3; ++d) {
        low[d] = std::min(low[d], pos[bins[i]][d]);
        high[d] = std::max(high[d], pos[bins[i]][d]);
        sum[d] += pos[bins[i]][d];
      }
    const vector3 extent{high[0] - low[0], high[1] - low[1], high[2] - low[2]};
    if (extent[0] == 0 && extent[1] == 0 && extent[2] == 0) return leaf();
    const uint8_t dim = extent[0] >= extent[1] ? (extent[2] > extent[0] ? 2 : 0) : (extent[2] > extent[1] ? 2 : 1);
    const float split = sum[dim] / float(count);
    int32_t i = lo, j = hi;
    while (i <= j) {
      if (split >= pos[bins[i]][dim])
        ++i;
      else
        std::swap(bins[i], bins[j--]);
    }
    if (j < lo || j >= hi) return leaf();
    nodes[node].splitDim = dim;
    nodes[node].splitPos = split;
    nodes[node].nodeLeft = int32_t(node) + 1;
    Build(lo, j);
    nodes[node].nodeRight = int32_t(nodes.size());
    Build(j + 1, hi);
  }
};

// Points on a grid of half units (many at equal distances from a query), some doubled.
TV3Array HalfUnitPoints(size_t count, uint32_t seed)
{
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> coordinate(-80, 80);
  TV3Array points(count);
  for (vector3& p : points) p = {coordinate(random) * 0.5f, coordinate(random) * 0.5f, coordinate(random) * 0.125f};
  for (size_t i = 0; i + 1 < count; i += 97) points[i + 1] = points[i];
  return points;
}

// The least distance to any point, as the searches measure it.
float BruteNearest(const TV3Array& points, const vectord3& q)
{
  float best = FLT_MAX;
  for (const vector3& p : points) best = std::min(best, SqDist(p, q));
  return best;
}

}  // namespace

TEST(KdTree, ALargeTreeBuiltOnManyThreadsIsTheOneBuiltNodeAfterNode)
{
  const TV3Array points = HalfUnitPoints(150000, 11);
  const TkdTree tree = BuildOver(points);
  TSerialTree serial{{}, {}, points};
  for (int32_t i = 0; i < int32_t(points.size()); ++i) serial.bins.push_back(i);
  serial.Build(0, int32_t(points.size()) - 1);
  ASSERT_EQ(tree.nodesArray.size(), serial.nodes.size());
  EXPECT_EQ(tree.binArray, serial.bins);
  for (size_t k = 0; k < serial.nodes.size(); ++k) {
    const TkdNode &a = tree.nodesArray[k], &b = serial.nodes[k];
    ASSERT_EQ(a.splitDim, b.splitDim) << k;
    ASSERT_EQ(a.nodeLeft, b.nodeLeft) << k;
    ASSERT_EQ(a.nodeRight, b.nodeRight) << k;
    ASSERT_EQ(a.binIdx, b.binIdx) << k;
  }
  // every point lies in the cell of its leaf
  for (size_t i = 0; i < tree.binArray.size(); ++i) {
    ASSERT_EQ(tree.binPoints[i], points[tree.binArray[i]]);
    const TkdCell& cell = tree.nodeCells[tree.binLeaf[i]];
    for (int d = 0; d < 3; ++d) {
      EXPECT_LT(cell.lo[d], tree.binPoints[i][d]);
      EXPECT_LE(tree.binPoints[i][d], cell.hi[d]);
    }
  }
}

TEST(KdTree, TheHintedSearchFindsTheNearestPointAndBreaksTiesAsTheSearchFromTheRoot)
{
  struct Fixture {
    const char* name;
    TV3Array points;
    TMatrix4d matrix;
  };
  TV3Array lattice;
  for (int i = 0; i < 30; ++i)
    for (int j = 0; j < 30; ++j)
      for (int k = 0; k < 3; ++k) lattice.push_back({float(i), float(j), float(k)});
  const Fixture fixtures[] = {{"lattice", lattice, MatrixIdentity4x4D()},
                              {"half units, many threads", HalfUnitPoints(120000, 5), MatrixIdentity4x4D()},
                              {"moved by a similarity", HalfUnitPoints(3000, 7), SimilarityMatrix()}};
  std::mt19937 random(3);
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    const TkdTree tree = BuildOver(f.points, f.matrix);
    TV3Array world;  // the positions as the tree reads them
    for (const vector3& p : f.points) world.push_back(MatrixTransformPoint3S(p, f.matrix));
    std::uniform_int_distribution<int32_t> slot(0, int32_t(f.points.size()) - 1);
    std::vector<vectord3> queries{{0.5, 0.5, 0.5}, {14.5, 14.5, 1}, {3, 4, 2}, {-1000, 20, 7}, {5e5, -3e5, 1e4}};
    for (int n = 0; n < 300; ++n) {
      const vector3& p = world[size_t(slot(random))];
      queries.push_back({p[0] + 0.25 * (n % 5), p[1] - 0.5 * (n % 3), p[2] + 0.125 * (n % 7)});
    }
    for (const vectord3& q : queries) {
      double rootDist = 0;
      const int32_t root = tree.SearchExactNN(q[0], q[1], q[2], rootDist, f.points, f.matrix);
      ASSERT_GE(root, 0);
      ASSERT_EQ(float(rootDist), BruteNearest(world, q)) << q[0] << ' ' << q[1] << ' ' << q[2];
      // no hint, a random place, the farthest, out of range, and every point at the least
      // distance (the later ties must not win)
      std::vector<int32_t> hints{-1, slot(random), 0, int32_t(world.size()), -7};
      for (int32_t i = 0; i < int32_t(world.size()); ++i) {
        const float di = SqDist(world[size_t(tree.binArray[i])], q);
        if (di > SqDist(world[size_t(tree.binArray[hints[2]])], q)) hints[2] = i;
        if (di == float(rootDist)) hints.push_back(i);
      }
      double d = 0;
      for (int32_t hint : hints) {
        const int32_t given = hint;
        EXPECT_EQ(tree.SearchExactNNFrom(q[0], q[1], q[2], hint, d), root) << "hint " << given;
        EXPECT_EQ(d, rootDist);
        ASSERT_GE(hint, 0);
        EXPECT_EQ(tree.binArray[size_t(hint)], root);
      }
    }
  }
}

TEST(KdTree, TheHintedSearchOnNothingOrAtNaNFindsNothing)
{
  const TkdTree empty = BuildOver(TV3Array{}), unbuilt;
  const TkdTree some = BuildOver(TV3Array{{1, 2, 3}, {4, 5, 6}});
  struct Case {
    const TkdTree* tree;
    double x;
    int32_t hint;
  } cases[] = {{&empty, 0, -1}, {&empty, 0, 0}, {&unbuilt, 0, 3}, {&some, std::nan(""), 0}, {&some, std::nan(""), -1}};
  for (const Case& c : cases) {
    int32_t hint = c.hint;
    double d = 0;
    EXPECT_EQ(c.tree->SearchExactNNFrom(c.x, 0, 0, hint, d), -1);
    EXPECT_EQ(hint, -1);
    EXPECT_EQ(d, double(FLT_MAX));
  }
}
