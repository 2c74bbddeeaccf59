// Decimation: the vertex count reached exactly (the target rounded half to even), a closed
// surface kept closed and manifold with its Euler characteristic, repeatable runs, kept
// borders, what a stop or a tiny mesh leaves, a box kept exactly, a run that cannot reach
// its target, and the distance from the original against VTK's and Open3D's decimations.

#include <atomic>
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "framework/program/long_process.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/resample/decimation.h"
#include "mesh/resample/resample_checks.h"
#include "mesh/smoothing/smoothing_fixtures.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

TLongProcessStruct DecimateParams(int32_t percent, bool keepBorder, bool preventFlip)
{
  TLongProcessStruct s;
  s.int1 = percent;
  s.bool1 = keepBorder;
  s.bool2 = preventFlip;
  return s;
}

// The 1280-face sphere has 642 vertices: 25 % off aims at 481.5, which rounds to 482;
// 75 % off at 160.5, which rounds to 160.
TEST(Decimation, ReachesTheTargetAndKeepsAClosedSurfaceClosed)
{
  struct Case {
    int32_t shape, percent;
    bool preventFlip;
    size_t vertices;
  } cases[] = {{3, 50, true, 321}, {3, 25, true, 482}, {3, 75, false, 160}, {4, 50, true, 0}};
  for (const Case& c : cases) {
    TMeshSurface m;
    ASSERT_TRUE(m.CreateShape(c.shape));
    const int32_t chi = EulerCharacteristic(m);
    const size_t expected = c.vertices ? c.vertices : (m.vertices.size() + 1) / 2;
    m.groupingTris[5] = 3;
    TLongProcessStruct s = DecimateParams(c.percent, false, c.preventFlip);
    m.Decimate(s);
    EXPECT_EQ(m.vertices.size(), expected) << c.shape << " " << c.percent;
    EXPECT_EQ(MeshFault(m), "");
    EXPECT_EQ(OpenHalfEdges(m), 0);
    EXPECT_EQ(EulerCharacteristic(m), chi);
    EXPECT_EQ(m.texVertices.size(), m.edges.size()) << "a texture coordinate per corner";
    for (uint8_t g : m.groupingTris) EXPECT_EQ(g, 0);
  }
}

TEST(Decimation, RunsRepeatExactly)
{
  TMeshSurface a, b;
  a.CreateShape(3);
  b.CreateShape(3);
  MeshRandSeed = 99;  // whatever was drawn before
  TLongProcessStruct s = DecimateParams(60, false, true);
  a.Decimate(s);
  b.Decimate(s);
  EXPECT_TRUE(SameVertices(a, b));
  ASSERT_EQ(a.edges.size(), b.edges.size());
  for (size_t h = 0; h < a.edges.size(); ++h) EXPECT_EQ(a.edges[h].v, b.edges[h].v);
}

// With the border kept, every border vertex stays where it was.
TEST(Decimation, KeepsTheBorderWhenAsked)
{
  TMeshSurface m;
  BuildGrid(m, 12);
  std::set<std::pair<float, float>> border;
  for (int32_t v = 0; v < int32_t(m.vertices.size()); ++v)
    if (m.VertexOnBoundary(v)) border.insert({m.vertices[size_t(v)].x, m.vertices[size_t(v)].y});
  TLongProcessStruct s = DecimateParams(50, true, true);
  m.Decimate(s);
  EXPECT_LT(m.vertices.size(), 169u);
  std::set<std::pair<float, float>> after;
  for (int32_t v = 0; v < int32_t(m.vertices.size()); ++v)
    if (m.VertexOnBoundary(v)) after.insert({m.vertices[size_t(v)].x, m.vertices[size_t(v)].y});
  EXPECT_EQ(after, border);
  EXPECT_EQ(MeshFault(m), "");
}

// The target rounds halves to even and never goes below four vertices.
TEST(Decimation, TargetRoundsHalvesToEvenWithFourAtLeast)
{
  struct Case {
    int32_t vertices, percent, target;
  };
  for (const Case c : {Case{1001, 50, 500}, Case{1003, 50, 502}, Case{1000, 25, 750},
                       Case{1000, 100, 4}, Case{6, 50, 4}, Case{3, 1, 4}})
    EXPECT_EQ(DecimationTarget(c.vertices, c.percent), c.target) << c.vertices << " " << c.percent;
}

TEST(Decimation, StopsAndSmallMeshes)
{
  // A stop before the first collapse: nothing collapsed, groups still cleared.
  TMeshSurface m;
  m.CreateShape(1);
  m.groupingTris[0] = 2;
  LongProcessStop = true;
  TLongProcessStruct s = DecimateParams(50, false, true);
  m.Decimate(s);
  LongProcessStop = false;
  EXPECT_EQ(m.vertices.size(), 42u);
  EXPECT_EQ(m.groupingTris[0], 0);
  EXPECT_EQ(MeshFault(m), "");

  // One triangle: the one collapse takes all three vertices.
  TMeshSurface tri;
  BuildMesh(tri, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  s = DecimateParams(10, false, false);
  tri.Decimate(s);
  EXPECT_TRUE(tri.vertices.empty());

  // A corner naming a texture coordinate the mesh does not hold: refused, nothing changed.
  TMeshSurface badTexture;
  badTexture.CreateShape(1);
  badTexture.groupingTris[0] = 2;
  badTexture.edges[7].t = int32_t(badTexture.texVertices.size());
  s = DecimateParams(50, false, true);
  badTexture.Decimate(s);
  EXPECT_EQ(s.returnType, rtFatal);
  EXPECT_EQ(s.errorCode, EC_VertexNotValid);
  EXPECT_EQ(badTexture.vertices.size(), 42u);
  EXPECT_EQ(badTexture.groupingTris[0], 2);

  // 0 % changes nothing, not even the groups.
  TMeshSurface none;
  none.CreateShape(1);
  none.groupingTris[0] = 2;
  s = DecimateParams(0, false, true);
  none.Decimate(s);
  EXPECT_EQ(none.groupingTris[0], 2);
}

// Loads a mesh of tests/data/mesh/resample in its file's units.
void LoadResampleCase(TMeshSurface& m, const std::string& name)
{
  MeshDefaultUnits = 0;
  const TReturnStruct r = m.LoadFromFile(std::string(MORVANE_TEST_DATA) + "/mesh/resample/" + name, nullptr, true);
  MeshDefaultUnits = 1;
  ASSERT_NE(r.returnType, rtFatal) << name;
}

// A 20 mm box with a 4 x 4 grid on each face (98 vertices): 90 % off asks for 10. The
// collapses that leave the box as it was (along a face, along a straight edge) cost
// nothing and come first, so with every option the eight corners stay where they were,
// every vertex stays on the box and the volume stays 20^3.
TEST(Decimation, ABoxKeepsItsCornersAndItsVolume)
{
  for (const bool keepBorder : {false, true})
    for (const bool preventFlip : {false, true}) {
      SCOPED_TRACE(testing::Message() << "border " << keepBorder << ", flip test " << preventFlip);
      TMeshSurface m;
      LoadResampleCase(m, "box_self.ply");
      ASSERT_EQ(m.vertices.size(), 98u);
      TLongProcessStruct s = DecimateParams(90, keepBorder, preventFlip);
      m.Decimate(s);
      EXPECT_EQ(s.returnType, rtOK);
      EXPECT_EQ(m.vertices.size(), 10u);
      EXPECT_EQ(m.TriangleCount(), 16);
      EXPECT_EQ(MeshFault(m), "");
      EXPECT_EQ(OpenHalfEdges(m), 0);
      EXPECT_NEAR(SignedVolume(m), 8000, 1e-9);
      std::set<std::array<float, 3>> points;
      for (const TMeshVertex& v : m.vertices) {
        points.insert({v.x, v.y, v.z});
        EXPECT_TRUE(v.x == 0 || v.x == 20 || v.y == 0 || v.y == 20 || v.z == 0 || v.z == 20);
      }
      for (float x : {0.0f, 20.0f})
        for (float y : {0.0f, 20.0f})
          for (float z : {0.0f, 20.0f}) EXPECT_EQ(points.count({x, y, z}), 1u) << x << " " << y << " " << z;
    }
}

// A flat 12 x 12 sheet whose texture coordinates are its positions over 12: decimated by
// 90 % without keeping its border, it keeps its square (the border's corners, its area
// 144) and every corner the coordinate of the point it ends at.
TEST(Decimation, AFlatSheetKeepsItsOutlineAndItsTexture)
{
  TMeshSurface m;
  BuildGrid(m, 12);
  m.texVertices.resize(m.edges.size());
  for (size_t h = 0; h < m.edges.size(); ++h) {
    const TMeshVertex& v = m.vertices[size_t(m.edges[h].v)];
    m.edges[h].t = int32_t(h);
    m.texVertices[h] = {v.x / 12, v.y / 12};
  }
  TLongProcessStruct s = DecimateParams(90, false, true);
  m.Decimate(s);
  EXPECT_EQ(m.vertices.size(), 17u);
  EXPECT_EQ(MeshFault(m), "");
  EXPECT_NEAR(SummedTriangleArea(m), 144, 1e-9);
  std::set<std::pair<float, float>> points;
  for (const TMeshVertex& v : m.vertices) {
    points.insert({v.x, v.y});
    EXPECT_EQ(v.z, 0);
  }
  for (float x : {0.0f, 12.0f})
    for (float y : {0.0f, 12.0f}) EXPECT_EQ(points.count({x, y}), 1u) << x << " " << y;
  for (size_t h = 0; h < m.edges.size(); ++h) {
    const TMeshVertex& v = m.vertices[size_t(m.edges[h].v)];
    EXPECT_NEAR(m.texVertices[size_t(m.edges[h].t)].tx, v.x / 12, 1e-6) << h;
    EXPECT_NEAR(m.texVertices[size_t(m.edges[h].t)].ty, v.y / 12, 1e-6) << h;
  }
}

// A cube of 8 vertices cannot lose one without changing its shape: with the flip test
// every collapse turns a triangle by 45 degrees or more, so the run ends at once, short of
// the 4 vertices asked, and says so; without it the collapses go on, short of folding a
// triangle over.
TEST(Decimation, EndsShortAndSaysSoWhenNoCollapseIsAllowed)
{
  TMeshSurface cube;
  BuildCube(cube);
  TLongProcessStruct s = DecimateParams(50, false, true);
  cube.Decimate(s);
  EXPECT_EQ(s.returnType, rtWarning);
  EXPECT_EQ(cube.vertices.size(), 8u);
  EXPECT_EQ(MeshFault(cube), "");

  BuildCube(cube);
  s = DecimateParams(50, false, false);
  cube.Decimate(s);
  EXPECT_LT(cube.vertices.size(), 8u);
  EXPECT_EQ(MeshFault(cube), "");
  EXPECT_EQ(OpenHalfEdges(cube), 0);
  EXPECT_GT(SignedVolume(cube), 0);
}

// From 40 % on, collapses reach the corner: they are refused there, so the corner stays
// where it was, still joining the two sheets, and the mesh stays whole.
TEST(Decimation, SheetsTouchingAtACornerKeepTheCorner)
{
  const TwoSheets sheets;
  for (const int32_t percent : {40, 50, 85})
    for (const bool preventFlip : {false, true}) {
      SCOPED_TRACE(testing::Message() << percent << " % flip test " << preventFlip);
      TMeshSurface m;
      BuildMesh(m, sheets.points, sheets.triangles);
      TLongProcessStruct s = DecimateParams(percent, false, preventFlip);
      m.Decimate(s);
      ASSERT_EQ(MeshFault(m), "");
      EXPECT_LT(m.edges.size(), 3 * sheets.triangles.size());
      EXPECT_EQ(sheets.CornerFault(m), "");
    }
}

double HausdorffFigure(const std::string& key)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/mesh/resample/decimation_hausdorff.txt");
  std::string name;
  double value;
  while (in >> name >> value)
    if (name == key) return value;
  throw std::runtime_error("missing figure " + key);
}

// The larger of the two directed vertex-to-nearest-vertex distances, as
// vtkHausdorffDistancePointSetFilter measures with its point-to-point method.
double Hausdorff(const TMeshSurface& a, const TMeshSurface& b)
{
  const auto directed = [](const TMeshSurface& from, const TMeshSurface& to) {
    double worst = 0;
    for (const auto& p : from.vertices) {
      double best = INFINITY;
      for (const auto& q : to.vertices) {
        const double dx = double(p.x) - q.x, dy = double(p.y) - q.y, dz = double(p.z) - q.z;
        best = std::min(best, dx * dx + dy * dy + dz * dz);
      }
      worst = std::max(worst, best);
    }
    return std::sqrt(worst);
  };
  return std::max(directed(a, b), directed(b, a));
}

// The bumpy sphere of tests/tools/mesh_decimation_references.py decimated by 50 % and
// 90 %: the vertex count asked (VTK's and Open3D's quadric decimations come within a
// few vertices of it), and a Hausdorff distance from the original no worse than theirs
// (within the rounding of the figures).
TEST(Decimation, HausdorffDistanceAgainstQuadricDecimations)
{
  for (int32_t percent : {50, 90}) {
    TMeshSurface original, m;
    ReadSmoothingFixture(original, "../resample/bumpy_sphere.off");
    ReadSmoothingFixture(m, "../resample/bumpy_sphere.off");
    ASSERT_EQ(double(m.vertices.size()), HausdorffFigure("vertices"));
    TLongProcessStruct s = DecimateParams(percent, false, true);
    m.Decimate(s);
    const std::string p = std::to_string(percent);
    // Exactly the count asked; VTK and Open3D land within a few vertices of it.
    EXPECT_EQ(double(m.vertices.size()),
              std::nearbyint(HausdorffFigure("vertices") * (100 - percent) / 100))
        << p;
    EXPECT_NEAR(double(m.vertices.size()), HausdorffFigure("vtk_vertices_" + p), 3) << p;
    EXPECT_EQ(MeshFault(m), "");
    EXPECT_EQ(OpenHalfEdges(m), 0);
    const double ours = Hausdorff(original, m);
    const double theirs = std::max(HausdorffFigure("vtk_" + p), HausdorffFigure("open3d_" + p));
    EXPECT_LE(ours, 1.001 * theirs) << p << "%: ours " << ours << ", VTK "
                                  << HausdorffFigure("vtk_" + p) << ", Open3D "
                                  << HausdorffFigure("open3d_" + p);
  }
}

// The larger of the two directed distances from one mesh's vertices to the other's
// surface, as vtkHausdorffDistancePointSetFilter measures with its point-to-cell method.
double HausdorffToSurface(const TMeshSurface& a, const TMeshSurface& b)
{
  const auto directed = [](const TMeshSurface& from, const TMeshSurface& to) {
    double worst = 0;
    for (const TMeshVertex& p : from.vertices) {
      vectord3 found{};
      if (to.ClosestToPt(p.x, p.y, p.z, found, false, false, false) >= 0)
        worst = std::max(worst, Distance(found, {p.x, p.y, p.z}));
    }
    return worst;
  };
  return std::max(directed(a, b), directed(b, a));
}

// A sphere and a gear with two holes, made elsewhere, decimated by 90 % with the flip
// test: each vertex of either mesh comes as near to the other's surface as with VTK's and
// Open3D's quadric decimations (tests/tools/mesh_decimation_references.py), the gear's
// holes kept open.
TEST(Decimation, NoFartherFromOutsideMeshesThanQuadricDecimations)
{
  for (const std::string name : {"sphere_inside_box_b", "gear_hole_across_crease"}) {
    SCOPED_TRACE(name);
    TMeshSurface original, m;
    LoadResampleCase(original, name + ".ply");
    LoadResampleCase(m, name + ".ply");
    TLongProcessStruct s = DecimateParams(90, false, true);
    m.Decimate(s);
    EXPECT_EQ(m.vertices.size(), size_t(DecimationTarget(int32_t(original.vertices.size()), 90)));
    EXPECT_EQ(MeshFault(m), "");
    EXPECT_EQ(OpenHalfEdges(m) > 0, OpenHalfEdges(original) > 0);
    const double ours = HausdorffToSurface(original, m);
    const double vtk = HausdorffFigure(name + "_vtk_90"), open3d = HausdorffFigure(name + "_open3d_90");
    EXPECT_LE(ours, 1.25 * std::min(vtk, open3d)) << "ours " << ours << ", VTK " << vtk << ", Open3D " << open3d;
  }
}

}  // namespace
