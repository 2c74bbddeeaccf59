// The repair sequence and its console lines.

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "framework/program/progress_gauge.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

std::vector<std::string> Expected(int unreferenced, int triangles, int added)
{
  return {"Unreferenced vertices found and deleted: " + std::to_string(unreferenced) + ".",
          "Triangles with non-manifold edges found and deleted: " + std::to_string(triangles) + ".",
          "Non-manifold vertices repaired. Vertices added: " + std::to_string(added) + "."};
}

TEST(RepairSequence, ManifoldMeshKeepsItsGeometry)
{
  RecordingServices console;
  TMeshSurface m;
  BuildCube(m);
  TMeshSurface before;
  before.CopyDataFrom(m);
  EXPECT_EQ(m.FixNonManifold(0, nullptr), 0);
  EXPECT_EQ(console.lines, Expected(0, 0, 0));
  EXPECT_TRUE(SameGeometry(m, before));
}

// Fixed fault: the line said triangles but counted edges (1 here, for 2 triangles).
TEST(RepairSequence, TwoCubesSharingAnEdge)
{
  RecordingServices console;
  TMeshSurface m;
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  for (int c = 0; c < 2; ++c) {
    TMeshSurface cube;
    BuildCube(cube);
    const int32_t base = static_cast<int32_t>(pts.size());
    for (const TMeshVertex& v : cube.vertices) pts.push_back({v.x + c, v.y + c, v.z});
    for (size_t t = 0; t < 12; ++t)
      tris.push_back({cube.edges[3 * t].v + base, cube.edges[3 * t + 1].v + base, cube.edges[3 * t + 2].v + base});
  }
  // The second cube's corners (1,1,0) and (1,1,1) are the first cube's 2 and 6.
  for (Tri& t : tris)
    for (int32_t& v : t) v = v == 8 ? 2 : v == 12 ? 6 : v;
  BuildMesh(m, pts, tris);
  m.FixNonManifold(4, nullptr);
  EXPECT_EQ(console.lines, Expected(2, 2, 2));
  EXPECT_EQ(m.TriangleCount(), 22);
  EXPECT_EQ(m.TestManifold(nullptr, {}), 0);
}

TEST(RepairSequence, TetrahedraSharingAVertex)
{
  RecordingServices console;
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
            {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}, {0, 4, 5}, {0, 6, 4}, {4, 6, 5}, {0, 5, 6}});
  m.FixNonManifold(0, nullptr);
  EXPECT_EQ(console.lines, Expected(0, 0, 1));
  EXPECT_FALSE(m.isNonManifold);
}

// The progress bar: the edge test sets it to 0 of 100 on a mesh of more than 1000 vertices,
// then the vertex repair runs it up to 64.
TEST(RepairSequence, ProgressBarOfTheEdgeTestAndTheVertexRepair)
{
  class TRecordingGauge : public TProgressGauge {
  public:
    std::vector<int32_t> maxima;
    int32_t position = -1, max = 0;
    int32_t Position() const override { return position; }
    void SetPosition(int32_t p) override { position = p; }
    int32_t Max() const override { return max; }
    void SetMax(int32_t m) override { maxima.push_back(max = m); }
  };
  RecordingServices console;
  for (const auto& [side, maxima] : {std::pair{40, std::vector<int32_t>{100, 64}}, {20, {64}}}) {
    TMeshSurface m;
    BuildHeightField(m, side, side, 0, 0, 1, [](double) { return 0.0; });
    TRecordingGauge gauge;
    m.FixNonManifold(0, &gauge);
    EXPECT_EQ(gauge.maxima, maxima) << side * side << " vertices";
    EXPECT_EQ(gauge.position, 63);
  }
}

TEST(RepairSequence, FixCodeDoesNotMatter)
{
  TMeshSurface a, b;
  for (TMeshSurface* m : {&a, &b}) {
    BuildCube(*m);
    m->SetVerticesLength(9);
    m->FlipTriangle(3);
  }
  a.FixNonManifold(0, nullptr);
  b.FixNonManifold(4, nullptr);
  EXPECT_TRUE(SameGeometry(a, b));
  EXPECT_EQ(a.vertices.size(), 8u);
  EXPECT_TRUE(a.IsConsistentlyOriented());
}

}  // namespace

namespace {

// A Moebius strip of eight quads: 2-manifold, but no orientation fits all of it. The three
// count lines say 0 and the warning follows.
TEST(RepairSequence, AMoebiusStripEndsWithTheOrientationWarning)
{
  constexpr int n = 8;
  std::vector<vector3> pts;
  for (int i = 0; i < n; ++i) {
    const double theta = 2 * std::numbers::pi * i / n, phi = theta / 2;
    for (int side : {1, -1}) {
      const double radial = 10 + 2 * side * std::cos(phi);
      pts.push_back({float(radial * std::cos(theta)), float(radial * std::sin(theta)),
                     float(2 * side * std::sin(phi))});
    }
  }
  // Top i is 2i, bottom i is 2i + 1; after the half turn top n is bottom 0 and back.
  std::vector<Tri> tris;
  for (int i = 0; i < n; ++i) {
    const int32_t t0 = 2 * i, b0 = 2 * i + 1;
    const int32_t t1 = i + 1 < n ? 2 * (i + 1) : 1, b1 = i + 1 < n ? 2 * (i + 1) + 1 : 0;
    tris.push_back({t0, b0, b1});
    tris.push_back({t0, b1, t1});
  }
  TMeshSurface m;
  BuildMesh(m, pts, tris);
  RecordingServices console;
  EXPECT_EQ(m.FixNonManifold(0, nullptr), 0);
  std::vector<std::string> expected = Expected(0, 0, 0);
  expected.push_back("Mesh is not consistently oriented and cannot be fixed.");
  EXPECT_EQ(console.lines, expected);
  EXPECT_EQ(console.priorities, (std::vector<uint8_t>{0, 0, 0, 1}));
  EXPECT_EQ(m.TriangleCount(), 2 * n);
  EXPECT_FALSE(m.isNonManifold);
}

}  // namespace
