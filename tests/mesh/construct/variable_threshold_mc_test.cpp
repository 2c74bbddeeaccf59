// Marching cubes with local thresholds: the blend, the integral adjustment, orientation
// toward the voxels above, growth past the first reservation and refused input.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "framework/program/progress_gauge.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"
#include "mesh/support/volume_grids.h"

namespace {

int32_t Build(TMeshSurface& m, const TIsoThresholdPtArray& pts, const TestGrid& g)
{
  return m.ConstructMesh_MCVariableThreshold(pts, g.voxels, g.lut, nullptr);
}

TEST(VariableThresholdTest, OneThresholdEverywhereFacesTheVoxelsAbove)
{
  const TestGrid g = SphereGrid(20, 19, 18, 10, 9, 8, 2000, 20);
  TMeshSurface m;
  ASSERT_EQ(Build(m, {{3, 4, 5, 1000.5f}}, g), 0);
  EXPECT_EQ(static_cast<int64_t>(m.vertices.size()), CrossedEdges(g, 1000.5));
  EXPECT_TRUE(ClosedAndConsistent(m));
  EXPECT_LT(SignedVolume(m), 0);  // facing the ball's inside, where values are higher
  const TMeshVertex v = m.vertices[0];
  const double toCentre[3] = {10 - v.x, 9 - v.y, 8 - v.z};
  EXPECT_GT(v.nx * toCentre[0] + v.ny * toCentre[1] + v.nz * toCentre[2], 0);
}

TEST(VariableThresholdTest, AWholeThresholdIsRaisedWhereASingleCanHoldIt)
{
  // Threshold 1000 becomes 1000.0001: a voxel of 1000 is not above.
  const TestGrid g = MakeGrid(2, 2, 2, [](int x, int, int) { return x == 0 ? 1000 : 1001; });
  TMeshSurface m;
  ASSERT_EQ(Build(m, {{0, 0, 0, 1000}}, g), 0);
  ASSERT_EQ(m.vertices.size(), 4u);
  EXPECT_NEAR(m.vertices[0].x, 1000.0001f - 1000.0, 1e-9);
  // At 3000 the Single keeps the threshold whole: the vertex sits on the voxel of 3000.
  const TestGrid high = MakeGrid(2, 2, 2, [](int x, int, int) { return x == 0 ? 3000 : 3010; });
  ASSERT_EQ(Build(m, {{0, 0, 0, 3000}}, high), 0);
  ASSERT_EQ(m.vertices.size(), 4u);
  EXPECT_EQ(m.vertices[0].x, 0.0f);
}

TEST(VariableThresholdTest, APointOnAGridPointDecidesItAlone)
{
  // Grid point (0,0,0) gets 50 from the first point on it; the far point would give 500.
  const TestGrid g =
      MakeGrid(2, 2, 2, [](int x, int y, int z) { return x + y + z == 0 ? 100 : 0; });
  TMeshSurface m;
  ASSERT_EQ(Build(m, {{0, 0, 0, 50}, {0, 0, 0, 5000}, {1, 1, 1, 500}}, g), 0);
  EXPECT_EQ(m.vertices.size(), 3u);
  EXPECT_EQ(m.TriangleCount(), 1);
}

// Two points of a = 777.125 and the next Single b at squared distance 3 from (0, 1, 1):
// its threshold is their mean, a tie that rounds to the even a; (1, 1, 1), at squared
// distances 6 and 2, gets 0.25 a + 0.75 b, which rounds to b. The one voxel of 778 at
// (0, 1, 1) puts the vertex of its x-edge at s = (778 - a) / (778 - a + b).
TEST(VariableThresholdTest, WeightsAreTheInverseSquaredDistances)
{
  const float a = 777.125f, b = std::nextafter(a, 1000.f);
  const TestGrid g =
      MakeGrid(3, 3, 3, [](int x, int y, int z) { return x == 0 && y == 1 && z == 1 ? 778 : 0; });
  TMeshSurface m;
  ASSERT_EQ(Build(m, {{-1, 0, 0, a}, {1, 2, 2, b}}, g), 0);
  const double s = (778.0 - a) / (778.0 - a + b);
  int found = 0;
  for (const TMeshVertex& v : m.vertices)
    if (v.y == 1 && v.z == 1) {
      EXPECT_EQ(v.x, static_cast<float>(s));
      ++found;
    }
  EXPECT_EQ(found, 1);
}

TEST(VariableThresholdTest, GrowsPastTheFirstReservation)
{
  // A checkerboard crosses every edge: far more vertices than 1 % of the grid points.
  const TestGrid g =
      MakeGrid(12, 12, 12, [](int x, int y, int z) { return (x + y + z) % 2 ? 900 : 100; });
  TMeshSurface m;
  ASSERT_EQ(Build(m, {{5, 5, 5, 500}}, g), 0);
  EXPECT_EQ(static_cast<int64_t>(m.vertices.size()), CrossedEdges(g, 500.0001));
  EXPECT_EQ(m.edges.size() % 3, 0u);
}

TEST(VariableThresholdTest, TheMarchingCubesTableChoiceChangesNothing)
{
  const TestGrid g = SphereGrid(12, 11, 10, 6, 5, 4, 2000, 150);
  const bool kept = MCSplitsHighVoxels;
  TMeshSurface low, high;
  MCSplitsHighVoxels = false;
  ASSERT_EQ(Build(low, {{0, 0, 0, 1200}, {11, 10, 9, 900}}, g), 0);
  MCSplitsHighVoxels = true;
  ASSERT_EQ(Build(high, {{0, 0, 0, 1200}, {11, 10, 9, 900}}, g), 0);
  MCSplitsHighVoxels = kept;
  ASSERT_GT(low.TriangleCount(), 0);
  EXPECT_TRUE(SameGeometry(low, high));
  EXPECT_EQ(low.edges.size(), high.edges.size());
  for (size_t k = 0; k < low.edges.size() && k < high.edges.size(); ++k)
    ASSERT_EQ(low.edges[k].v, high.edges[k].v) << "half-edge " << k;
}

TEST(VariableThresholdTest, NoCrossingGivesAnEmptyMesh)
{
  const TestGrid g = MakeGrid(3, 3, 3, [](int x, int y, int z) { return 100 + x + y + z; });
  for (float level : {50.0f, 500.0f}) {
    TMeshSurface m;
    BuildCube(m);
    ASSERT_EQ(Build(m, {{1, 1, 1, level}}, g), 0) << level;
    EXPECT_TRUE(m.vertices.empty()) << level;
    EXPECT_TRUE(m.edges.empty()) << level;
  }
}

class RecordingGauge : public TProgressGauge {
public:
  int32_t Position() const override { return shown.empty() ? 0 : shown.back(); }
  void SetPosition(int32_t p) override { shown.push_back(p); }
  int32_t Max() const override { return max; }
  void SetMax(int32_t m) override { max = m; }
  std::vector<int32_t> shown;
  int32_t max = 0;
};

// The bar starts at 0 of nz and shows each finished slab pair one further on, ending at
// nz - 1.
TEST(VariableThresholdTest, TheBarRunsToOneBelowTheSliceCount)
{
  const TestGrid g = SphereGrid(6, 6, 5, 3, 3, 2, 2000, 100);
  TMeshSurface m;
  RecordingGauge gauge;
  ASSERT_EQ(m.ConstructMesh_MCVariableThreshold({{3, 3, 2, 1000}}, g.voxels, g.lut, &gauge), 0);
  EXPECT_EQ(gauge.max, 5);
  ASSERT_FALSE(gauge.shown.empty());
  EXPECT_EQ(gauge.shown.front(), 0);
  EXPECT_EQ(gauge.Position(), 4);
}

TEST(VariableThresholdTest, RefusedInputLeavesTheMeshAlone)
{
  TMeshSurface m, before;
  BuildCube(m);
  BuildCube(before);
  const TestGrid g = MakeGrid(3, 3, 3);
  EXPECT_EQ(Build(m, {}, g), -1);
  EXPECT_EQ(m.ConstructMesh_MCVariableThreshold({{0, 0, 0, 1}}, {}, g.lut, nullptr), -1);
  EXPECT_EQ(Build(m, {{0, 0, 0, 1}}, MakeGrid(3, 1, 3)), -1);
  EXPECT_TRUE(SameGeometry(m, before));
}

}  // namespace
