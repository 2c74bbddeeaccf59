// The repair that runs when a loaded mesh is not 2-manifold: a vertex is split along the
// fans its triangles form across their twins whatever their winding, so every twin pair
// joins the same two vertices, no non-manifold vertex is left, and saving and loading
// again changes nothing.

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <utility>

#include <gtest/gtest.h>

#include "mesh/io/mesh_io_support.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

std::string CaseFile(const std::string& name)
{
  return MORVANE_TEST_DATA "/mesh/cases/" + name;
}

int32_t Start(const TMeshSurface& m, int32_t h)
{
  return m.edges[static_cast<size_t>(MeshPrev(h))].v;
}

// Every twin points back and joins the same two vertices; the open half-edges are exactly
// the vertex pairs only one half-edge joins, and a half-edge is marked as a further one of
// its edge only where three or more join the same two vertices.
::testing::AssertionResult ConsistentTwins(const TMeshSurface& m)
{
  std::map<std::pair<int32_t, int32_t>, int32_t> uses;
  const auto key = [&m](int32_t h) {
    const int32_t a = Start(m, h), b = m.edges[static_cast<size_t>(h)].v;
    return std::pair{std::min(a, b), std::max(a, b)};
  };
  for (int32_t h = 0; h < static_cast<int32_t>(m.edges.size()); ++h) ++uses[key(h)];
  int32_t open = 0;
  for (int32_t h = 0; h < static_cast<int32_t>(m.edges.size()); ++h) {
    const int32_t a = Start(m, h), b = m.edges[static_cast<size_t>(h)].v;
    const int32_t w = m.edges[static_cast<size_t>(h)].e;
    if (w == TwinNonManifold && uses[key(h)] < 3)
      return ::testing::AssertionFailure() << "half-edge " << h << " (" << a << "-" << b
                                           << ") is marked non-manifold on an edge of "
                                           << uses[key(h)] << " half-edges";
    if (w < 0) {
      ++open;
      continue;
    }
    if (m.edges[static_cast<size_t>(w)].e != h)
      return ::testing::AssertionFailure() << "twin of " << h << " does not point back";
    const int32_t c = Start(m, w), d = m.edges[static_cast<size_t>(w)].v;
    if (std::min(a, b) != std::min(c, d) || std::max(a, b) != std::max(c, d))
      return ::testing::AssertionFailure()
             << "half-edges " << h << " (" << a << "-" << b << ") and " << w << " (" << c << "-"
             << d << ") are twins";
  }
  const auto single =
      std::count_if(uses.begin(), uses.end(), [](const auto& u) { return u.second == 1; });
  if (single != open)
    return ::testing::AssertionFailure()
           << open << " open half-edges against " << single << " single vertex pairs";
  return ::testing::AssertionSuccess();
}

// Loads, checks the repaired mesh, then saves and loads it again: the same vertices and
// triangles must come back.
void LoadRepairedAndReload(const std::string& file, TMeshSurface& m)
{
  ASSERT_NE(m.LoadFromFile(file, nullptr, true).returnType, rtFatal) << file;
  EXPECT_TRUE(ConsistentTwins(m));
  EXPECT_EQ(m.CountNonManifoldVertices(), 0);
  EXPECT_EQ(m.TestManifold(nullptr, {}), 0);
  ScratchFolder dir;
  const std::string saved = dir.Path("again.ply");
  ASSERT_EQ(m.SaveToPLYFile(saved, true, false, false, false, false, false, false, 10), 0);
  TMeshSurface back;
  ASSERT_NE(back.LoadFromFile(saved, nullptr, true).returnType, rtFatal);
  ASSERT_EQ(back.vertices.size(), m.vertices.size());
  ASSERT_EQ(back.edges.size(), m.edges.size());
  // Positions go through the file's unit, so they may move by a rounding of a Single.
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    EXPECT_NEAR(back.vertices[i].x, m.vertices[i].x, 1e-5 * (1 + std::abs(m.vertices[i].x))) << i;
    EXPECT_NEAR(back.vertices[i].y, m.vertices[i].y, 1e-5 * (1 + std::abs(m.vertices[i].y))) << i;
    EXPECT_NEAR(back.vertices[i].z, m.vertices[i].z, 1e-5 * (1 + std::abs(m.vertices[i].z))) << i;
  }
  for (size_t h = 0; h < m.edges.size(); ++h) {
    EXPECT_EQ(back.edges[h].v, m.edges[h].v) << h;
    EXPECT_EQ(back.edges[h].e, m.edges[h].e) << h;
  }
}

class RepairOnLoad : public ::testing::Test {
protected:
  void SetUp() override { AutoCorrectMeshTopology = true; }
  void TearDown() override { AutoCorrectMeshTopology = true; }
  RecordingServices console;
};

// Triangles 0, 2 and 3 meet at vertex 3 in one fan (triangle 2 wound against both
// neighbours); triangle 1 touches vertex 3 alone. Only triangle 1 takes the copy.
TEST_F(RepairOnLoad, OnlyTheSecondFanTakesTheCopy)
{
  TMeshSurface m;
  LoadRepairedAndReload(CaseFile("repair_twin_across_split.ply"), m);
  ASSERT_EQ(m.vertices.size(), 8u);
  EXPECT_EQ(m.vertices[7].x, m.vertices[3].x);
  EXPECT_EQ(m.vertices[7].z, m.vertices[3].z);
  auto corners = [&m](int t, int32_t v) {
    int n = 0;
    for (int c = 0; c < 3; ++c) n += m.edges[static_cast<size_t>(3 * t + c)].v == v;
    return n;
  };
  for (int t : {0, 2, 3}) EXPECT_EQ(corners(t, 3), 1) << t;
  EXPECT_EQ(corners(1, 7), 1);
  EXPECT_TRUE(m.IsConsistentlyOriented());
}

// The same four facets as a binary STL (vertices welded by position), a sphere of six
// segments with 8 flipped triangles and 6 hanging from single vertices, and a sphere whose
// triangle (a, b, a) puts a third half-edge on the edge a-b until the repair drops it.
TEST_F(RepairOnLoad, CaseFilesRepairToConsistentTwins)
{
  for (const char* name : {"repair_twin_across_split_fuzz.stl", "repair_twin_sphere_example.ply",
                           "small_repeated_corner.ply"}) {
    SCOPED_TRACE(name);
    TMeshSurface m;
    LoadRepairedAndReload(CaseFile(name), m);
  }
}

// A cube of 10 file units (millimetres) with triangle 0 or triangle 5 reversed, and a
// sphere with one reversed: each loads facing outward, its signed volume positive (the
// cube's 1000 mm^3; the sphere's the measure's absolute value). Model units are 0.1 mm.
TEST_F(RepairOnLoad, AClosedMeshLoadsFacingOutwardWhicheverTriangleIsReversed)
{
  for (const char* file : {"cube_first_reversed.ply", "cube_sixth_reversed.ply", "small_flip1.ply"}) {
    SCOPED_TRACE(file);
    TMeshSurface m;
    LoadRepairedAndReload(CaseFile(file), m);
    EXPECT_TRUE(m.IsConsistentlyOriented());
    const double volume = SignedVolume(m) * 0.001;
    EXPECT_GT(volume, 0);
    EXPECT_NEAR(volume, file[0] == 'c' ? 1000 : m.MeshVolume(), 1e-9 * m.MeshVolume());
  }
}

// A six-segment sphere (seam welded, poles shared) as triangles over its vertices.
void SphereTriangles(int rings, int segments, std::vector<vector3>& pts, std::vector<Tri>& tris)
{
  const float pi = 3.14159265f;
  pts = {{0, 0, 10}};
  for (int r = 1; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const float th = pi * r / rings, ph = 2 * pi * s / segments;
      pts.push_back(
          {10 * std::sin(th) * std::cos(ph), 10 * std::sin(th) * std::sin(ph), 10 * std::cos(th)});
    }
  pts.push_back({0, 0, -10});
  const int south = static_cast<int>(pts.size()) - 1;
  auto at = [segments](int r, int s) { return 1 + (r - 1) * segments + (s % segments); };
  for (int s = 0; s < segments; ++s) tris.push_back({0, at(1, s), at(1, s + 1)});
  for (int r = 1; r + 1 < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      tris.push_back({at(r, s), at(r + 1, s), at(r + 1, s + 1)});
      tris.push_back({at(r, s), at(r + 1, s + 1), at(r, s + 1)});
    }
  for (int s = 0; s < segments; ++s)
    tris.push_back({south, at(rings - 1, s + 1), at(rings - 1, s)});
}

std::string AsciiPly(const std::vector<vector3>& pts, const std::vector<Tri>& tris)
{
  std::string t = "ply\nformat ascii 1.0\nelement vertex " + std::to_string(pts.size()) +
                  "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
                  std::to_string(tris.size()) +
                  "\nproperty list uchar int vertex_indices\nend_header\n";
  for (const vector3& p : pts)
    t += std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + "\n";
  for (const Tri& k : tris)
    t += "3 " + std::to_string(k[0]) + " " + std::to_string(k[1]) + " " + std::to_string(k[2]) +
         "\n";
  return t;
}

// Seeded random spheres with reversed triangles and triangles hanging from one vertex,
// shuffled: every one loads to consistent twins without non-manifold vertices, and reloads
// unchanged.
TEST_F(RepairOnLoad, RandomFlippedAndHangingTrianglesRepairToAFixedPoint)
{
  std::mt19937 rng(2024);
  ScratchFolder dir;
  for (int n = 0; n < 200; ++n) {
    SCOPED_TRACE(n);
    std::vector<vector3> pts;
    std::vector<Tri> tris;
    SphereTriangles(3 + static_cast<int>(rng() % 4), 4 + static_cast<int>(rng() % 5), pts, tris);
    const size_t original = tris.size();
    const int flipped = 1 + static_cast<int>(rng() % 9);
    for (int k = 0; k < flipped; ++k) {
      Tri& t = tris[rng() % original];
      std::swap(t[1], t[2]);
    }
    const int hanging = static_cast<int>(rng() % 7);
    for (int k = 0; k < hanging; ++k) {
      const int hub = static_cast<int>(rng() % pts.size());
      const int a = static_cast<int>(pts.size());
      const vector3 p = pts[static_cast<size_t>(hub)];  // a copy: the pushes below reallocate
      pts.push_back({p[0] * 1.3f, p[1] * 1.3f + 1, p[2] * 1.3f});
      pts.push_back({p[0] * 1.3f + 1, p[1] * 1.3f, p[2] * 1.3f + 1});
      tris.push_back(rng() % 2 ? Tri{hub, a, a + 1} : Tri{hub, a + 1, a});
    }
    std::shuffle(tris.begin(), tris.end(), rng);
    TMeshSurface m;
    LoadRepairedAndReload(dir.Write("random.ply", AsciiPly(pts, tris)), m);
    if (HasFailure()) break;
  }
}

}  // namespace
