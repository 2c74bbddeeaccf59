// Filling holes by stitching and by minimum-area triangulation, checked against
// hand-worked holes, closed forms and the fill of an outside tool (vtkFillHolesFilter,
// tests/tools/mesh_holes_fixtures.py).

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "mesh/holes/hole_fixtures.h"
#include "mesh/holes/hole_min_area.h"
#include "mesh/model/mesh_settings.h"

namespace {

// The diagonal of the filled quadrilateral hole 0..3: true for 0-2, false for 1-3.
bool JoinsZeroAndTwo(const TMeshSurface& m)
{
  return m.GetConnectingEdge(0, 2, true) >= 0 || m.GetConnectingEdge(2, 0, true) >= 0;
}

TEST(HoleFill, ASquareHoleGetsTwoTrianglesAndTheBoxCloses)
{
  for (int32_t method : {0, 1, 2, -1}) {
    TMeshSurface box;
    BuildOpenBox(box);
    ASSERT_EQ(box.DetectHoles(0), 1);
    ASSERT_EQ(box.meshHoles[0].size(), 4u);
    const int32_t before = box.TriangleCount();
    if (method < 0)
      EXPECT_EQ(box.CloseHolesMinimumArea(0, false), 2);
    else
      EXPECT_TRUE(box.CloseHolesStitch(0, false, method));
    EXPECT_EQ(box.TriangleCount(), before + 2) << "method " << method;
    EXPECT_EQ(OpenHalfEdges(box), 0) << "method " << method;
    EXPECT_EQ(box.NumberOfHoles(), 0);
    EXPECT_NEAR(AreaFrom(box, before), 1.0, 1e-6);
    EXPECT_GT(box.MeshVolume(), 0) << "closed and facing out";
  }
}

// Quadrilateral A(-2,-1) B(2,-1) C(3,2) D(-2,0): the diagonal A-C gives the triangle areas
// 6 and 2.5 (36 + 6.25 = 42.25), the diagonal B-D 2 and 6.5 (4 + 42.25 = 46.25).
TEST(HoleFill, MinimumAreaTakesTheDiagonalWithTheSmallerSumOfSquaredAreas)
{
  TMeshSurface ring;
  BuildRing(ring, {{-2, -1, 0}, {2, -1, 0}, {3, 2, 0}, {-2, 0, 0}});
  ring.DetectHoles(0);
  const int32_t before = ring.TriangleCount();
  ASSERT_EQ(ring.CloseHolesMinimumArea(0, false), 2);
  EXPECT_TRUE(JoinsZeroAndTwo(ring));
  EXPECT_NEAR(SquaredAreaFrom(ring, before), 42.25, 1e-4);
  EXPECT_EQ(ring.DetectHoles(0), 1) << "only the outer border is left";
}

// The regular hexagon of circumradius 1 has area 3 sqrt(3) / 2; its best triangulations
// (a fan, or the zig-zag) have squared areas 2 (3/16) + 2 (3/4) = 1.875, against 2.25 for
// the one with a central triangle.
TEST(HoleFill, MinimumAreaOfTheRegularHexagonHasItsClosedForm)
{
  TMeshSurface ring;
  BuildRing(ring, RegularPolygon(6, 1));
  ring.DetectHoles(0);
  const int32_t before = ring.TriangleCount();
  ASSERT_EQ(ring.CloseHolesMinimumArea(0, true), 4);
  EXPECT_NEAR(AreaFrom(ring, before), 3 * std::sqrt(3.0) / 2, 1e-5);
  EXPECT_NEAR(SquaredAreaFrom(ring, before), 1.875, 1e-5);
  for (int32_t t = 0; t < ring.TriangleCount(); ++t)
    EXPECT_EQ(ring.groupingTris[size_t(t)], t >= before ? ActiveSelection : 0);
  EXPECT_EQ(ring.DetectHoles(0), 1);
}

// On a flat sheet the fan angle of cost 0 is the hole's interior angle: the sharp corner
// of a long triangle-like hole is clipped first, as the corner angle of cost 2 would.
TEST(HoleFill, StitchingClosesEveryCornerWithLinkedTriangles)
{
  for (int32_t method : {0, 1, 2}) {
    TMeshSurface ring;
    BuildRing(ring, RegularPolygon(12, 1));
    ring.DetectHoles(0);
    const int32_t before = ring.TriangleCount();
    ASSERT_TRUE(ring.CloseHolesStitch(0, false, method));
    EXPECT_EQ(ring.TriangleCount() - before, 10);
    EXPECT_NEAR(AreaFrom(ring, before), 3.0, 1e-5) << "the dodecagon's area 3 r^2";
    EXPECT_EQ(ring.DetectHoles(0), 1) << "method " << method;
    for (int32_t t = before; t < ring.TriangleCount(); ++t)
      EXPECT_EQ(ring.groupingTris[size_t(t)], 0);
  }
}

TEST(HoleFill, BadHolesAreRefusedAndTheMeshStaysAsItWas)
{
  TMeshSurface ring;
  BuildRing(ring, RegularPolygon(6, 1));
  ring.DetectHoles(0);
  ring.meshHoles[0][3] = ring.meshHoles[0][1];
  TMeshSurface copy;
  copy.CopyDataFrom(ring);
  EXPECT_EQ(ring.CloseHolesMinimumArea(0, false), 0);
  EXPECT_FALSE(ring.CloseHolesStitch(0, false, 0));
  EXPECT_EQ(ring.CloseHolesMinimumArea(7, false), 0);
  EXPECT_FALSE(ring.CloseHolesStitch(-1, false, 2));
  EXPECT_TRUE(SameGeometry(ring, copy));
}

// A three-sided cone open at its base, the base sides the longest of their triangles, its
// list held across a subdivision of the open edges (as a window shows it): the
// subdivision forgets the list, and a fill from the held one finds sides that are no
// longer open half-edges and refuses it; the list detected again fills the new loop.
TEST(HoleFill, ALoopWhoseSidesAreNoLongerOpenIsRefused)
{
  std::vector<vector3> points = {{0, 0, 1}};
  for (const vector3& p : RegularPolygon(3, 2 / std::sqrt(3.0))) points.push_back(p);
  TMeshSurface cone;
  BuildMesh(cone, points, {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}});
  ASSERT_EQ(cone.DetectHoles(0), 1);
  const T2DIntegerArray held = cone.meshHoles;
  const std::vector<TMeshHole> heldInfo = cone.meshHolesInfo;
  ASSERT_EQ(cone.SubdivideMeshSqrt3(0, 0, 0, true), 3);
  EXPECT_TRUE(cone.meshHoles.empty()) << "the subdivision forgets the list";
  ASSERT_EQ(OpenHalfEdges(cone), 6) << "each side of the opening split";
  cone.meshHoles = held;
  cone.meshHolesInfo = heldInfo;
  TMeshSurface copy;
  copy.CopyDataFrom(cone);
  EXPECT_FALSE(cone.CloseHolesStitch(0, false, 0));
  EXPECT_EQ(cone.CloseHolesMinimumArea(0, false), 0);
  EXPECT_TRUE(SameGeometry(cone, copy));

  ASSERT_EQ(cone.DetectHoles(0), 1);
  EXPECT_EQ(cone.CloseHolesMinimumArea(0, false), 4);
  EXPECT_EQ(OpenHalfEdges(cone), 0);
  EXPECT_EQ(cone.TestManifold(nullptr, {}), 0);
}

// A loop past the limit would need a table of limit^2 cells and limit^3 steps: it is
// stitched, and the console says so.
TEST(HoleFill, LongLoopsAreStitchedInsteadOfTriangulatedByArea)
{
  RecordingServices console;
  TMeshSurface ring;
  const int32_t n = MinimumAreaFillLimit + 50;
  BuildRing(ring, RegularPolygon(n, 10));
  ring.DetectHoles(0);
  const int32_t before = ring.TriangleCount();
  EXPECT_EQ(ring.CloseHolesMinimumArea(0, false), n - 2);
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_NE(console.lines[0].find("stitched"), std::string::npos);
  EXPECT_NEAR(AreaFrom(ring, before), 0.5 * n * 100 * std::sin(2 * M_PI / n), 1e-2);
  EXPECT_EQ(ring.DetectHoles(0), 1);
}

// The vertices whose normal differs in any bit from the one a whole recompute gives.
int32_t NormalsUnlikeAWholeRecompute(const TMeshSurface& mesh)
{
  TMeshSurface whole;
  whole.CopyDataFrom(mesh);
  whole.CalculateVertexNormalsFromFaces(true);
  int32_t unlike = 0;
  for (size_t v = 0; v < mesh.vertices.size(); ++v) {
    const TMeshVertex &a = mesh.vertices[v], &b = whole.vertices[v];
    unlike += std::memcmp(&a.nx, &b.nx, sizeof(float)) != 0 || std::memcmp(&a.ny, &b.ny, sizeof(float)) != 0 ||
              std::memcmp(&a.nz, &b.nz, sizeof(float)) != 0;
  }
  return unlike;
}

// A stitch renews the normals of its corners only: on a scan-like torus, a sphere with
// slivers at its rims and a long wavy loop (stitched by the minimum-area fill), every
// normal after the fill is the one a recompute of the whole mesh gives, bit for bit.
TEST(HoleFill, NormalsAfterStitchingAreThoseOfAWholeRecompute)
{
  RecordingServices console;
  for (const std::string name : {"poisson_torus", "openscad_sphere"})
    for (int32_t method : {0, 1, 2}) {
      SCOPED_TRACE(name + " method " + std::to_string(method));
      TMeshSurface mesh;
      ASSERT_TRUE(mesh.CreateFromTriSoup(ReadOffSoup("holes/" + name + ".off")));
      mesh.CalculateVertexNormalsFromFaces(true);
      const int32_t holes = mesh.DetectHoles(0);
      ASSERT_GT(holes, 0);
      for (int32_t h = 0; h < holes; ++h) ASSERT_TRUE(mesh.CloseHolesStitch(h, false, method));
      EXPECT_EQ(NormalsUnlikeAWholeRecompute(mesh), 0);
    }
  TMeshSurface ring;
  const int32_t n = MinimumAreaFillLimit + 50;
  BuildRing(ring, RegularPolygon(n, 10));
  for (TMeshVertex& v : ring.vertices) v.z = float(std::sin(v.x / 3) * std::cos(v.y / 5));
  ring.CalculateVertexNormalsFromFaces(true);
  ring.DetectHoles(0);
  ASSERT_EQ(ring.CloseHolesMinimumArea(0, false), n - 2);
  EXPECT_EQ(NormalsUnlikeAWholeRecompute(ring), 0);
}

std::map<std::string, double> ReadFigures(const std::string& name)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/mesh/holes/" + name);
  std::map<std::string, double> figures;
  std::string key;
  double value;
  while (in >> key >> value) figures[key] = value;
  return figures;
}

// Holes punched into spheres by vtk (five, cut along triangle edges) and by an OpenSCAD
// boolean (four round ones with the slivers of the cut at their rims), and six cut out of
// a scan-like torus from open3d's Poisson reconstruction: every fill closes all of them
// into a closed surface of the shape's Euler characteristic V - E + F (2 for the spheres, 0
// for the torus), and the surface comes to within a few per cent of vtkFillHolesFilter's.
TEST(HoleFill, FillingAllPunchedHolesClosesTheShapeLikeAnOutsideTool)
{
  RecordingServices console;
  const std::pair<std::string, int64_t> shapes[] = {
      {"punched_sphere", 2}, {"openscad_sphere", 2}, {"poisson_torus", 0}};
  for (const auto& [name, euler] : shapes) {
    const auto figures = ReadFigures(name + ".txt");
    for (int32_t method : {0, 1, 2, -1}) {
      SCOPED_TRACE(name + " method " + std::to_string(method));
      TMeshSurface mesh;
      ASSERT_TRUE(mesh.CreateFromTriSoup(ReadOffSoup("holes/" + name + ".off")));
      ASSERT_EQ(OpenHalfEdges(mesh), figures.at("boundaryEdges"));
      const int32_t holes = mesh.DetectHoles(0);
      ASSERT_EQ(holes, figures.at("holes"));
      for (int32_t h = 0; h < holes; ++h)
        if (method < 0)
          mesh.CloseHolesMinimumArea(h, false);
        else
          mesh.CloseHolesStitch(h, false, method);
      EXPECT_EQ(OpenHalfEdges(mesh), 0);
      EXPECT_EQ(mesh.DetectHoles(0), 0);
      const auto faces = int64_t(mesh.TriangleCount());
      EXPECT_EQ(int64_t(mesh.vertices.size()) - 3 * faces / 2 + faces, euler);
      const double area = mesh.MeshArea() * 100;
      EXPECT_NEAR(area, figures.at("vtkFilledArea"), 0.02 * figures.at("vtkFilledArea"));
      EXPECT_GT(area, figures.at("area"));
    }
  }
}

}  // namespace
