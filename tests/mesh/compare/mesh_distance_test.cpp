// Distance maps against VTK's vtkDistancePolyDataFilter, vertex-to-vertex distances and
// the areas by distance band.

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <gtest/gtest.h>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/compare/align_thread.h"
#include "mesh/compare/align_types.h"
#include "mesh/compare/compare_fixtures.h"
#include "mesh/compare/distance_thread.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

TEST(MeshDistances, SignedDistancesAreVtksInMillimetres)
{
  TMeshSurface blob, shell;
  LoadCompareMesh(blob, "blob");
  LoadCompareMesh(shell, "shell");
  // VTK measures in file units, negative inside: our convention, in tenths of a millimetre.
  const std::vector<double> vtk = ReadCompareNumbers("shell_to_blob.txt");
  ASSERT_EQ(vtk.size(), shell.vertices.size());
  T1DSingleVector d;
  EXPECT_EQ(shell.Mesh2MeshDistance(blob, false, false, false, nullptr, d), int32_t(vtk.size()));
  ASSERT_EQ(d.size(), vtk.size());
  size_t inside = 0;
  for (size_t i = 0; i < d.size(); ++i) {
    EXPECT_NEAR(d[i], vtk[i] / LengthUnitFactor, 1e-6) << "vertex " << i;
    inside += d[i] < 0;
  }
  EXPECT_GT(inside, 0u);
  EXPECT_LT(inside, d.size()) << "the shell crosses the blob";

  T1DSingleVector plain;
  shell.Mesh2MeshDistance(blob, false, false, true, nullptr, plain);
  for (size_t i = 0; i < d.size(); ++i) EXPECT_EQ(plain[i], std::abs(d[i]));

  // Moved together, the map does not change.
  const TMatrix4d turn = MatrixTranslate4x4D(MatrixRotationAxis4x4D(0.7, 1, 2, 3), 40, -20, 5, true);
  blob.theMatrix = shell.theMatrix = turn;
  T1DSingleVector moved;
  shell.Mesh2MeshDistance(blob, false, false, false, nullptr, moved);
  for (size_t i = 0; i < d.size(); ++i) EXPECT_NEAR(moved[i], d[i], 1e-5);
}

TEST(MeshDistances, ThreadRangesAreFourFromTenThousandVertices)
{
  using TRanges = std::vector<std::pair<int32_t, int32_t>>;
  const std::pair<size_t, TRanges> cases[] = {
      {10000, {{0, 2499}, {2500, 4999}, {5000, 7499}, {7500, 9999}}},
      {10001, {{0, 2499}, {2500, 4999}, {5000, 7499}, {7500, 10000}}},
      {9999, {{0, 9998}}},
      {0, {{0, -1}}},
  };
  for (const auto& [count, ranges] : cases) EXPECT_EQ(DistanceThreadRanges(count), ranges) << count;
}

// One range on its own thread: unselected vertices keep the missing value and are not
// counted; a terminate request, even one made before the start, measures nothing more.
TEST(MeshDistances, AThreadMeasuresItsSelectedVerticesUntilTerminated)
{
  TMeshSurface cube;
  BuildCube(cube);
  const auto target = MeshWorkCopy(cube, TWorkTree::Triangles);
  auto source = std::make_shared<TMeshSurface>();
  BuildMesh(*source, {{0.5f, 0.5f, 3}, {0.5f, 0.5f, 0.5f}, {4, 0.5f, 0.5f}, {0.5f, 0.5f, 1}},
            {{0, 1, 2}, {0, 2, 3}});
  const auto selected =
      std::make_shared<const std::vector<bool>>(std::vector<bool>{true, true, false, true});

  TMyDistanceThread run(source, target, selected, false, false, 1, 3);
  run.Start();
  run.WaitFor();
  ASSERT_TRUE(run.Finished());
  EXPECT_FALSE(run.terminatedFlag());
  EXPECT_EQ(run.progressIdx(), 2);
  // Vertex 1 lies 0.5 inside the cube, vertex 3 on its top face; ten units to the millimetre.
  EXPECT_EQ(run.theDistances(), (T1DSingleVector{-0.05f, MissingDistance, 0.0f}));

  TMyDistanceThread stopped(source, target, selected, false, false, 0, 3);
  stopped.Terminate();
  stopped.Start();
  stopped.WaitFor();
  EXPECT_TRUE(stopped.terminatedFlag());
  EXPECT_EQ(stopped.progressIdx(), 0);
  EXPECT_EQ(stopped.theDistances(), T1DSingleVector(4, MissingDistance));

  // An empty range has nothing to measure and nothing to stop.
  TMyDistanceThread empty(source, target, selected, false, false, 0, -1);
  empty.Terminate();
  empty.Start();
  empty.WaitFor();
  EXPECT_TRUE(empty.theDistances().empty());
  EXPECT_FALSE(empty.terminatedFlag());
}

// A bar left by an earlier run at another scale is set back to 0 of 100 and ends full.
TEST(MeshDistances, TheBarRunsFromZeroToAHundred)
{
  class Bar : public TProgressGauge {
  public:
    int32_t Position() const override { return position; }
    void SetPosition(int32_t p) override
    {
      position = p;
      lowest = std::min(lowest, p);
    }
    int32_t Max() const override { return max; }
    void SetMax(int32_t m) override { max = m; }
    int32_t position = 5, lowest = 5, max = 7;
  };
  TMeshSurface blob, shell;
  LoadCompareMesh(blob, "blob");
  LoadCompareMesh(shell, "shell");
  T1DSingleVector d;
  Bar map;
  shell.Mesh2MeshDistance(blob, false, false, false, &map, d);
  EXPECT_EQ(map.max, 100);
  EXPECT_EQ(map.lowest, 0);
  EXPECT_EQ(map.position, 100);
  Bar points;
  blob.Coords2MeshDistance({{0, 0, 0}, {1, 2, 3}}, false, false, &points, d);
  EXPECT_EQ(points.max, 100);
  EXPECT_EQ(points.lowest, 0);
}

TEST(MeshDistances, AStoppedMapLeavesTheOldOne)
{
  TMeshSurface blob, shell;
  LoadCompareMesh(blob, "blob");
  LoadCompareMesh(shell, "shell");
  T1DSingleVector d{7};
  LongProcessStop = true;
  EXPECT_EQ(shell.Mesh2MeshDistance(blob, false, false, false, nullptr, d), -1);
  EXPECT_EQ(blob.Coords2MeshDistance({{0, 0, 0}}, false, false, nullptr, d), -1);
  LongProcessStop = false;
  EXPECT_EQ(d, T1DSingleVector{7});
}

TEST(MeshDistances, TheSelectionAndOpenBordersLeaveVerticesWithoutDistance)
{
  // The target: the cube without its top (z = 1) face; the source: points above it.
  TMeshSurface cube, source;
  BuildMesh(cube, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
            {{0, 2, 1}, {0, 3, 2}, {0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}});
  BuildMesh(source, {{0.5f, 0.5f, 2}, {0.5f, 0.5f, -1}, {2, 0.5f, 0.5f}}, {{0, 1, 2}});
  T1DSingleVector d;
  source.Mesh2MeshDistance(cube, false, true, false, nullptr, d);
  EXPECT_EQ(d[0], MissingDistance) << "closest on the open top border";
  EXPECT_FLOAT_EQ(d[1], 1.0f / LengthUnitFactor) << "outside the bottom face";
  EXPECT_FLOAT_EQ(d[2], 1.0f / LengthUnitFactor);
  source.Mesh2MeshDistance(cube, false, false, false, nullptr, d);
  // The closest point is the middle of a top edge; the side face it belongs to faces away.
  EXPECT_NEAR(d[0], -std::sqrt(1.0 + 0.25) / LengthUnitFactor, 1e-6) << "to the open edge, by its face";

  // Only the corners of the active selection group are measured.
  TMeshSurface two;
  BuildMesh(two, {{0.5f, 0.5f, 2}, {0.5f, 0.5f, -1}, {2, 0.5f, 0.5f}, {5, 5, 5}}, {{0, 1, 2}, {1, 3, 2}});
  two.groupingTris = {uint8_t(ActiveSelection), 0};
  two.Mesh2MeshDistance(cube, true, false, false, nullptr, d);
  EXPECT_LT(d[0], MissingDistance);
  EXPECT_EQ(d[3], MissingDistance) << "outside the selection";
  // An empty selection measures every vertex; a target without triangles none.
  two.groupingTris = {0, 0};
  two.Mesh2MeshDistance(cube, true, false, false, nullptr, d);
  EXPECT_EQ(std::count(d.begin(), d.end(), MissingDistance), 0);
  TMeshSurface bare;
  bare.vertices = cube.vertices;
  EXPECT_EQ(two.Mesh2MeshDistance(bare, false, false, false, nullptr, d), 0);
  EXPECT_EQ(d, T1DSingleVector(4, MissingDistance));
}

TEST(MeshDistances, VertexToVertexDistancesFollowTheIndices)
{
  TMeshSurface a, b;
  LoadCompareMesh(a, "shell");
  b.CopyDataFrom(a);
  b.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 3, 4, 0, true);
  T1DSingleVector d{42};
  a.Mesh2MeshDistanceByVertexIdx(b, false, d);
  ASSERT_EQ(d.size(), a.vertices.size());
  for (float x : d) EXPECT_FLOAT_EQ(x, 0.5f);
  a.Mesh2MeshDistanceByVertexIdx(b, true, d);
  EXPECT_TRUE(d.empty()) << "no selection, nothing measured";
  b.SetVerticesLength(int32_t(b.vertices.size()) + 1);
  d = {42};
  a.Mesh2MeshDistanceByVertexIdx(b, false, d);
  EXPECT_EQ(d, T1DSingleVector{42}) << "other vertex counts change nothing";
}

TEST(MeshDistances, AreasByBandSplitTrianglesAlongTheThresholds)
{
  TMeshSurface tri;
  BuildMesh(tri, {{0, 0, 0}, {30, 0, 0}, {7, 20, 0}}, {{0, 1, 2}});
  const double whole = 300.0 / 100;  // square millimetres
  struct Case {
    T1DSingleVector d;
    double low, high;
    vectord4 expected;
  };
  const Case cases[] = {
      {{-1, 0, 1}, -0.5, 0.5, {whole / 8, whole * 3 / 4, whole / 8, 0}},
      {{1, -1, 0}, -0.5, 0.5, {whole / 8, whole * 3 / 4, whole / 8, 0}},
      {{0, 0, 0}, -0.5, 0.5, {0, whole, 0, 0}},
      {{-1, 1, 1}, 0, 0, {whole / 4, 0, whole * 3 / 4, 0}},
      {{-1, MissingDistance, 1}, -0.5, 0.5, {0, 0, 0, whole}},
      {{std::numeric_limits<float>::quiet_NaN(), 0, 1}, -0.5, 0.5, {0, 0, 0, 0}},
      // A level line at fraction s of the two edges from a corner cuts off s * s of the
      // triangle there: two below and one between, and so on for each split by list sizes.
      {{-1, -1, -1}, -0.5, 0.5, {whole, 0, 0, 0}},
      {{1, 1, 1}, -0.5, 0.5, {0, 0, whole, 0}},
      {{0, 0, 1}, 0.5, 2, {whole * 3 / 4, whole / 4, 0, 0}},
      {{0, 1, 1}, 0.5, 2, {whole / 4, whole * 3 / 4, 0, 0}},
      {{0, 0, 1}, -1, 0.5, {0, whole * 3 / 4, whole / 4, 0}},
      {{0, 1, 1}, -1, 0.5, {0, whole / 4, whole * 3 / 4, 0}},
      {{0, 4, 4}, 1, 3, {whole / 16, whole / 2, whole * 7 / 16, 0}},
      {{0, 0, 4}, 1, 3, {whole * 7 / 16, whole / 2, whole / 16, 0}},
  };
  // The areas are those of the placed triangle: scaled 2 by 3 in its plane, six times as large.
  TMatrix4d stretch = MatrixIdentity4x4D();
  stretch[0] = 2, stretch[5] = 3;
  for (const TMatrix4d& m : {MatrixIdentity4x4D(), stretch}) {
    tri.theMatrix = m;
    const double scale = m == stretch ? 6 : 1;
    for (const Case& c : cases) {
      vectord4 areas;
      tri.AreaByThresholdDistances(c.low, c.high, c.d, areas);
      for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(areas[k], c.expected[k] * scale, 1e-5 * scale)
            << c.d[0] << " " << c.d[1] << " " << c.d[2] << " element " << k << " scale " << scale;
    }
  }
  tri.theMatrix = MatrixIdentity4x4D();
  vectord4 areas{1, 1, 1, 1};
  tri.AreaByThresholdDistances(0, 1, {0, 1}, areas);
  EXPECT_EQ(areas, (vectord4{0, 0, 0, 0})) << "one distance per vertex or nothing";

  // A whole map: the four areas add up to the surface.
  TMeshSurface blob, shell;
  LoadCompareMesh(blob, "blob");
  LoadCompareMesh(shell, "shell");
  T1DSingleVector d;
  shell.Mesh2MeshDistance(blob, false, false, false, nullptr, d);
  shell.AreaByThresholdDistances(-0.5, 0.5, d, areas);
  EXPECT_NEAR(areas[0] + areas[1] + areas[2] + areas[3], shell.MeshArea(), 1e-6 * shell.MeshArea());
  EXPECT_GT(areas[0], 0);
  EXPECT_GT(areas[1], 0);
  EXPECT_GT(areas[2], 0);
}

}  // namespace

namespace {

// Points to a placed unit cube: inside negative, outside positive, on it 0, ten units to
// the millimetre; the open top of a box gives no distance with excludeOverhang and the
// side face's sign without it, as the vertex map does.
TEST(MeshDistances, PointsToAPlacedMesh)
{
  TMeshSurface cube;
  BuildCube(cube);
  cube.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 10, 0, 0, true);
  const TVd3Array points{{10.5, 0.5, 0.5}, {10.5, 0.5, 3}, {10.5, 0.5, 1}, {8, 0.5, 0.5}};
  T1DSingleVector d;
  EXPECT_EQ(cube.Coords2MeshDistance(points, false, false, nullptr, d), 4);
  ASSERT_EQ(d.size(), 4u);
  EXPECT_FLOAT_EQ(d[0], -0.05f);
  EXPECT_FLOAT_EQ(d[1], 0.2f);
  EXPECT_FLOAT_EQ(d[2], 0.0f);
  EXPECT_FLOAT_EQ(d[3], 0.2f);
  cube.Coords2MeshDistance(points, false, true, nullptr, d);
  EXPECT_FLOAT_EQ(d[0], 0.05f);

  TMeshSurface box;
  BuildMesh(box, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
            {{0, 2, 1}, {0, 3, 2}, {0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}});
  const TVd3Array above{{0.5, 0.5, 2}, {0.5, 0.5, -1}};
  box.Coords2MeshDistance(above, true, false, nullptr, d);
  EXPECT_EQ(d[0], MissingDistance);
  EXPECT_FLOAT_EQ(d[1], 0.1f);
  box.Coords2MeshDistance(above, false, false, nullptr, d);
  EXPECT_NEAR(d[0], -std::sqrt(1.0 + 0.25) * 0.1, 1e-6);

  TMeshSurface empty;
  EXPECT_EQ(empty.Coords2MeshDistance(above, false, false, nullptr, d), 0);
  EXPECT_EQ(d, T1DSingleVector(2, MissingDistance));
}

}  // namespace

namespace {

// One ICP step of a copy of a sphere moved by 5 along x onto the sphere: every vertex meets
// its own counterpart, so the step is the translation back, its mean squared distance 25.
class IcpStepTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(source.CreateShape(1));
    ASSERT_TRUE(target.CreateShape(1));
    source.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 5, 0, 0, true);
    target.ConstructKdTree();
    target.ConstructKdTreeTri();
  }
  TMatrix4d Step(float overlap, double hard, int32_t matching)
  {
    return source.AlignByICP(target, overlap, hard, 100000, matching, 2, false, false, msd, ave);
  }
  TMeshSurface source, target;
  TVector4d msd{7, 7, 7, 7};
  TVector2d ave{7, 7};
};

TEST_F(IcpStepTest, TheStepCarriesTheCopyBack)
{
  for (const float overlap : {1.0f, 0.0f}) {
    const TMatrix4d T = Step(overlap, 0, 0);
    EXPECT_NEAR(T[12], -5, 1e-6) << overlap;
    EXPECT_NEAR(T[13], 0, 1e-6);
    EXPECT_NEAR(T[0], 1, 1e-9);
    EXPECT_NEAR(msd[1], 25, 1e-6);
    EXPECT_NEAR(ave[0], 5, 1e-7);
    EXPECT_EQ(msd[0], double(std::numeric_limits<float>::max()));
  }
  // Closest surface points lie nearer than the counterparts.
  Step(1, 0, 1);
  EXPECT_LT(msd[1], 25);
  EXPECT_GT(msd[1], 0);
}

TEST_F(IcpStepTest, NothingKeptOrStoppedGivesTheIdentity)
{
  const double largest = std::numeric_limits<float>::max();
  // A hard threshold of 24 (squared) keeps no pair at distance 5; matching 7 matches nothing.
  for (const auto& [hard, matching] : {std::pair{24.0, 0}, std::pair{0.0, 7}}) {
    msd = {7, 7, 7, 7};
    const TMatrix4d T = Step(1, hard, matching);
    EXPECT_TRUE(MatrixIsIdentity4x4D(T));
    EXPECT_EQ(msd, (TVector4d{largest, largest, largest, largest}));
  }
  // No sample asked of a mesh without vertices.
  TMeshSurface empty;
  msd = {7, 7, 7, 7};
  EXPECT_TRUE(MatrixIsIdentity4x4D(empty.AlignByICP(target, 1, 0, -1, 0, 2, false, false, msd, ave)));
  EXPECT_EQ(msd[1], largest);
  msd = {7, 7, 7, 7};
  source.breakLoop = true;
  EXPECT_TRUE(MatrixIsIdentity4x4D(Step(1, 0, 0)));
  EXPECT_EQ(msd, (TVector4d{7, 7, 7, 7}));
  EXPECT_FALSE(source.breakLoop);
}

// Five source points at distances 1 to 5 from the target's vertex at the origin (squared
// 1, 4, 9, 16, 25): the overlap quantile cuts at index (5 - 1) * overlap rounded half to
// even, the hard threshold is compared with squared distances, and a target that is all
// open border matches nothing when the overhang is excluded.
TEST(IcpStepTrimming, QuantileAndHardThresholdKeepTheNearPairs)
{
  TMeshSurface target, source;
  BuildMesh(target, {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}, {{0, 1, 2}});
  target.ConstructKdTree();
  BuildMesh(source, {{-1, 0, 0}, {0, -2, 0}, {0, 0, 3}, {-4, 0, 0}, {0, 0, -5}}, {}, false);
  struct Case {
    float overlap;
    double hard;
    double msd, ave;
  };
  const Case cases[] = {
      {1, 0, 11, 3},  // nothing dropped
      {0.5f, 0, 14 / 3.0, 2},  // index 2: up to 9
      {0.625f, 0, 14 / 3.0, 2},  // 2.5 rounds to 2
      {0.125f, 0, 1, 1},  // 0.5 rounds to 0
      {0, 0, 1, 1},  // the smallest only
      {-0.5f, 0, 1, 1},  // below 0 as 0
      {1, 4, 2.5, 1.5},  // squared 4: distances up to 2
      {0.5f, 3.9, 1, 1},
  };
  for (const Case& c : cases) {
    TVector4d msd{7, 7, 7, 7};
    TVector2d ave{7, 7};
    source.AlignByICP(target, c.overlap, c.hard, 100000, 0, 2, false, false, msd, ave);
    EXPECT_NEAR(msd[1], c.msd, 1e-12) << c.overlap << " " << c.hard;
    EXPECT_NEAR(ave[0], c.ave, 1e-12) << c.overlap << " " << c.hard;
    EXPECT_EQ(ave[1], 7) << "not written";
  }
  TVector4d msd{7, 7, 7, 7};
  TVector2d ave{7, 7};
  const double largest = std::numeric_limits<float>::max();
  EXPECT_TRUE(
      MatrixIsIdentity4x4D(source.AlignByICP(target, 1, 0, 100000, 0, 2, false, true, msd, ave)));
  EXPECT_EQ(msd, (TVector4d{largest, largest, largest, largest}));
  EXPECT_EQ(ave[0], 7);
  TVd3Array points;
  EXPECT_EQ(source.PointsUsedByICP(target, 0.5f, 0, 100000, 0, 2, false, false, points), 3);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[2][2], 3);
}

TEST_F(IcpStepTest, PointsUsedAreTheKeptSamplesInTheOwnFrame)
{
  TVd3Array points;
  EXPECT_EQ(source.PointsUsedByICP(target, 1, 0, 100000, 0, 2, false, false, points), int32_t(source.vertices.size()));
  ASSERT_EQ(points.size(), source.vertices.size());
  for (size_t i = 0; i < points.size(); ++i) EXPECT_NEAR(points[i][0], source.vertices[i].x, 1e-4);
  // Only the corners of the active group's one triangle.
  source.groupingTris.assign(source.groupingTris.size(), 0);
  source.groupingTris[0] = uint8_t(ActiveSelection);
  EXPECT_EQ(source.PointsUsedByICP(target, 1, 0, 100000, 0, 2, true, false, points), 3);
  // None kept: the list stays.
  EXPECT_EQ(source.PointsUsedByICP(target, 1, 1, 100000, 0, 2, false, false, points), 0);
  EXPECT_EQ(points.size(), 3u);
}

}  // namespace
