// Filling holes by stitching and by minimum-area triangulation, checked against
// hand-worked holes, closed forms and the fill of an outside tool (vtkFillHolesFilter,
// tests/tools/mesh_holes_fixtures.py); fills that would cross the surface, below.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mesh/holes/fill_crossings.h"
#include "mesh/holes/hole_fixtures.h"
#include "mesh/holes/hole_min_area.h"
#include "mesh/holes/hole_stitch.h"
#include "mesh/holes/min_area_table.h"
#include "mesh/io/mesh_file_common.h"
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

// On a flat sheet the fan angle of cost 0 is the hole's interior angle, and cost 2's corner
// angle is the same: the quadrilateral A(-2,-1) B(2,-1) C(3,2) D(-2,0) has the angles 90,
// 108.4, 49.8 and 111.8 degrees by hand, so C goes first, then the cheaper of the two
// corners left beside the new diagonal. Where every corner rates the same (a square under
// cost 2, any flat hole under cost 1) the first corner of the loop goes first. The third
// half-edge of a clipped triangle points to the clipped corner.
TEST(HoleFill, StitchingClipsTheCheapestCornerFirst)
{
  const std::vector<vector3> quad = {{-2, -1, 0}, {2, -1, 0}, {3, 2, 0}, {-2, 0, 0}};
  const std::vector<vector3> square = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  struct Case {
    const std::vector<vector3>* hole;
    int32_t method;
    int32_t firstCorner;  // a vertex index, or -1 for the first vertex of the loop
  };
  for (const Case& c :
       {Case{&quad, 0, 2}, Case{&quad, 2, 2}, Case{&square, 2, -1}, Case{&quad, 1, -1}}) {
    TMeshSurface ring;
    BuildRing(ring, *c.hole);
    ring.DetectHoles(0);
    const auto hole =
        size_t(std::find_if(ring.meshHoles.begin(), ring.meshHoles.end(),
                            [](const T1DIntegerArray& h) { return h.size() == 4 && h[0] < 4; }) -
               ring.meshHoles.begin());
    ASSERT_LT(hole, ring.meshHoles.size());
    const int32_t expected = c.firstCorner >= 0 ? c.firstCorner : ring.meshHoles[hole][0];
    const auto first = ring.edges.size();
    ASSERT_TRUE(ring.CloseHolesStitch(int32_t(hole), false, c.method));
    ASSERT_EQ(ring.edges.size(), first + 6) << "method " << c.method;
    EXPECT_EQ(ring.edges[first + 2].v, expected) << "method " << c.method;
    EXPECT_EQ(OpenHalfEdges(ring), 4) << "only the outer border stays open";
  }
}

// A triangular hole takes one triangle whose sides become the twins of the three open
// half-edges around it.
TEST(HoleFill, MinimumAreaClosesATriangularHoleWithOneLinkedTriangle)
{
  TMeshSurface ring;
  BuildRing(ring, RegularPolygon(3, 1));
  ASSERT_EQ(ring.DetectHoles(0), 2);
  const int32_t before = ring.TriangleCount();
  const int32_t openBefore = OpenHalfEdges(ring);
  ASSERT_EQ(ring.CloseHolesMinimumArea(0, false), 1);
  ASSERT_EQ(ring.TriangleCount(), before + 1);
  EXPECT_EQ(OpenHalfEdges(ring), openBefore - 3);
  for (int32_t h = 3 * before; h < 3 * before + 3; ++h) {
    const int32_t twin = ring.edges[size_t(h)].e;
    ASSERT_GE(twin, 0) << h;
    EXPECT_LT(twin, 3 * before) << "paired with the old surface";
    EXPECT_EQ(ring.edges[size_t(twin)].e, h);
  }
  EXPECT_EQ(ring.DetectHoles(0), 1);
}

// The centred unit square: both diagonals give the sum 2, and the lowest split wins, so
// the triangles are (0, 1, 3) and (1, 2, 3) by loop position: the diagonal joins 1 and 3.
TEST(HoleFill, MinimumAreaBreaksATieWithTheFirstSplit)
{
  TMeshSurface ring;
  BuildRing(ring, {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
  ring.DetectHoles(0);
  const T1DIntegerArray loop = ring.meshHoles[0];
  ASSERT_EQ(loop.size(), 4u);
  const int32_t before = ring.TriangleCount();
  ASSERT_EQ(ring.CloseHolesMinimumArea(0, false), 2);
  EXPECT_NEAR(SquaredAreaFrom(ring, before), 0.5, 1e-12);
  EXPECT_GE(ring.GetConnectingEdge(loop[1], loop[3], true), 0);
  EXPECT_LT(ring.GetConnectingEdge(loop[0], loop[2], true), 0);
  EXPECT_LT(ring.GetConnectingEdge(loop[2], loop[0], true), 0);
}

// A hole of two vertices (an edge whose two half-edges lost each other) is closed by
// pairing them again; no triangle is added.
TEST(HoleFill, MinimumAreaPairsTheTwoSidesOfATwoVertexHole)
{
  TMeshSurface tet;
  BuildTetrahedron(tet);
  const int32_t h = 0, twin = tet.edges[0].e;
  ASSERT_GE(twin, 0);
  tet.edges[size_t(h)].e = -1;
  tet.edges[size_t(twin)].e = -1;
  ASSERT_EQ(tet.DetectHoles(0), 1);
  ASSERT_EQ(tet.meshHoles[0].size(), 2u);
  const int32_t before = tet.TriangleCount();
  EXPECT_EQ(tet.CloseHolesMinimumArea(0, false), 0);
  EXPECT_EQ(tet.TriangleCount(), before);
  EXPECT_EQ(tet.edges[size_t(h)].e, twin);
  EXPECT_EQ(tet.edges[size_t(twin)].e, h);
  EXPECT_EQ(OpenHalfEdges(tet), 0);
}

// A hexagon divided along the chord 0-3 in edit mode: the part whose closing pair is the
// chord gets a triangle on it whose chord side stays open until the other part's fill
// meets it there.
TEST(HoleFill, MinimumAreaFillsBothPartsOfADividedHoleAcrossTheChord)
{
  TMeshSurface ring;
  BuildRing(ring, RegularPolygon(6, 1));
  ring.DetectHoles(0);
  ring.SetHolesEditMode(true, -1);
  for (const int32_t v : {0, 3}) {
    const TMeshVertex& p = ring.vertices[size_t(v)];
    ASSERT_EQ(ring.ProcessHoleClick(p.x, p.y, p.z, 0), EC_NoError);
  }
  ASSERT_EQ(ring.meshHoles[2], (T1DIntegerArray{0, 5, 4, 3}));
  const int32_t before = ring.TriangleCount();
  ASSERT_EQ(ring.CloseHolesMinimumArea(2, false), 2);
  const int32_t chord = ring.GetConnectingEdge(0, 3, true);
  ASSERT_GE(chord, 3 * before) << "a side of the new triangles";
  EXPECT_EQ(ring.edges[size_t(chord)].e, -1);
  ASSERT_EQ(ring.CloseHolesMinimumArea(0, false), 2);
  EXPECT_GE(ring.edges[size_t(chord)].e, 0);
  EXPECT_EQ(ring.DetectHoles(0), 1) << "closed across the chord";
  EXPECT_NEAR(AreaFrom(ring, before), 3 * std::sqrt(3.0) / 2, 1e-5);
}

// On a flat sheet the fan angle of cost 0 is the hole's interior angle: the sharp corner
// of a long triangle-like hole is clipped first, as the corner angle of cost 2 would.
TEST(HoleFill, StitchingClosesEveryCornerWithLinkedTriangles)
{
  const ActiveSelectionScope group(2);
  for (int32_t method : {0, 1, 2})
    for (bool select : {false, true}) {
      TMeshSurface ring;
      BuildRing(ring, RegularPolygon(12, 1));
      ring.DetectHoles(0);
      const int32_t before = ring.TriangleCount();
      ASSERT_TRUE(ring.CloseHolesStitch(0, select, method));
      EXPECT_EQ(ring.TriangleCount() - before, 10);
      EXPECT_NEAR(AreaFrom(ring, before), 3.0, 1e-5) << "the dodecagon's area 3 r^2";
      EXPECT_EQ(ring.DetectHoles(0), 1) << "method " << method;
      for (int32_t t = 0; t < ring.TriangleCount(); ++t)
        EXPECT_EQ(ring.groupingTris[size_t(t)], select && t >= before ? 2 : 0);
    }
}

// An octahedron without three of its four upper faces: the loop's corner at the apex would
// cut off a copy of the face still standing there, its diagonal an edge the surface already
// has. That corner is never cut, whatever the cost, even when it rates cheapest (first in the
// loop, tied at 60 degrees); the other corners close the hole.
TEST(HoleFill, ACornerWhoseDiagonalTheMeshHasIsNeverCut)
{
  const std::vector<vector3> pts = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0},
                                    {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
  const std::vector<Tri> tris = {{0, 5, 2}, {1, 3, 2}, {1, 4, 3}, {1, 5, 4}, {1, 2, 5}};
  for (int32_t method : {0, 1, 2}) {
    TMeshSurface m;
    BuildMesh(m, pts, tris);
    ASSERT_EQ(m.DetectHoles(0), 1);
    T1DIntegerArray& loop = m.meshHoles[0];
    ASSERT_EQ(loop.size(), 5u);
    std::rotate(loop.begin(), std::find(loop.begin(), loop.end(), 0), loop.end());
    ASSERT_TRUE(m.CloseHolesStitch(0, false, method));
    ASSERT_EQ(m.TriangleCount(), 8) << "method " << method;
    std::vector<std::array<int32_t, 3>> faces;
    for (int32_t t = 0; t < m.TriangleCount(); ++t) {
      std::array<int32_t, 3> f{m.edges[size_t(3 * t)].v, m.edges[size_t(3 * t + 1)].v,
                               m.edges[size_t(3 * t + 2)].v};
      std::sort(f.begin(), f.end());
      faces.push_back(f);
    }
    std::sort(faces.begin(), faces.end());
    EXPECT_EQ(std::adjacent_find(faces.begin(), faces.end()), faces.end()) << "method " << method;
    EXPECT_EQ(OpenHalfEdges(m), 0) << "method " << method;
  }
}

// A hole of two vertices has no corner to cut: the stitch adds nothing, leaves both sides
// open and still reports the hole processed.
TEST(HoleFill, StitchingATwoVertexHoleAddsNothing)
{
  TMeshSurface tet;
  BuildTetrahedron(tet);
  const int32_t twin = tet.edges[0].e;
  tet.edges[0].e = -1;
  tet.edges[size_t(twin)].e = -1;
  ASSERT_EQ(tet.DetectHoles(0), 1);
  const size_t before = tet.edges.size();
  EXPECT_TRUE(tet.CloseHolesStitch(0, false, 0));
  EXPECT_EQ(tet.edges.size(), before);
  EXPECT_EQ(OpenHalfEdges(tet), 2);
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

// Fills that would cross the surface they close: a gear with two holes beside each other,
// the larger across the crease between its top and its bore, where some fills of either
// hole pass through the gear's own triangles. The crossing pairs are counted here by a test
// of its own (the intervals two triangles cut on the line where their planes meet, in long
// double): the unchecked stitches with cost 0 and 2 and the minimum area cross in 70, 2 and
// 450 pairs for the hole of 97 vertices, in 5, 0 and 12 for the hole of 128. CGAL 5.5's
// exact predicates, coincident points merged, find the same fills meeting the surface
// (counting touching too: 126, 14, 480 and 20, 0, 24 pairs). A fill the user asks for either
// closes its hole without a crossing or leaves the mesh as it was and says why.
namespace fill_crossing_pairs {


using Real = long double;
using Point = std::array<Real, 3>;

Point Sub(const Point& a, const Point& b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Point CrossOf(const Point& a, const Point& b)
{
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Real Dot(const Point& a, const Point& b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// A triangle by its corners and the numbers of their positions (coincident vertices of
// the mesh have one number, so that meeting there counts as sharing a corner).
struct TTri {
  Point p[3];
  int32_t id[3];
};

// The area two triangles of one plane have in common, seen along the axis dropped: the
// first clipped by the three sides of the second.
Real CommonArea(const TTri& a, const TTri& b, size_t drop)
{
  const size_t u = (drop + 1) % 3, v = (drop + 2) % 3;
  using P2 = std::array<Real, 2>;
  const auto flat = [&](const Point& p) { return P2{p[u], p[v]}; };
  const auto side = [](const P2& p, const P2& q, const P2& x) {
    return (q[0] - p[0]) * (x[1] - p[1]) - (q[1] - p[1]) * (x[0] - p[0]);
  };
  std::vector<P2> poly{flat(a.p[0]), flat(a.p[1]), flat(a.p[2])};
  P2 c[3] = {flat(b.p[0]), flat(b.p[1]), flat(b.p[2])};
  if (side(c[0], c[1], c[2]) < 0) std::swap(c[1], c[2]);
  for (size_t k = 0; k < 3 && !poly.empty(); ++k) {
    const P2 &p = c[k], &q = c[(k + 1) % 3];
    std::vector<P2> out;
    for (size_t i = 0; i < poly.size(); ++i) {
      const P2 &x = poly[i], &y = poly[(i + 1) % poly.size()];
      const Real sx = side(p, q, x), sy = side(p, q, y);
      if (sx >= 0) out.push_back(x);
      if ((sx > 0 && sy < 0) || (sx < 0 && sy > 0)) {
        const Real t = sx / (sx - sy);
        out.push_back({x[0] + t * (y[0] - x[0]), x[1] + t * (y[1] - x[1])});
      }
    }
    poly = out;
  }
  Real area = 0;
  for (size_t i = 1; i + 1 < poly.size(); ++i) area += side(poly[0], poly[i], poly[i + 1]) / 2;
  return std::abs(area);
}

// Whether the insides of two triangles meet: not lying in one plane, each reaches beyond
// both sides of the other's plane and the intervals they cut on the line where the planes
// meet overlap (Moller's test); in one plane, they have area in common. Neighbours across
// an edge meet only there unless they lie in one plane.
bool Crossing(const TTri& a, const TTri& b)
{
  int shared = 0;
  for (int32_t i : a.id)
    for (int32_t j : b.id) shared += i == j;
  const Point na = CrossOf(Sub(a.p[1], a.p[0]), Sub(a.p[2], a.p[0]));
  const Point nb = CrossOf(Sub(b.p[1], b.p[0]), Sub(b.p[2], b.p[0]));
  const Real la = std::sqrt(Dot(na, na)), lb = std::sqrt(Dot(nb, nb));
  if (la == 0 || lb == 0) return false;
  Real db[3], da[3];
  for (size_t k = 0; k < 3; ++k) {
    db[k] = Dot(na, Sub(b.p[k], a.p[0])) / la;
    da[k] = Dot(nb, Sub(a.p[k], b.p[0])) / lb;
  }
  const Real eps = 1e-9L;
  const auto flat = [eps](const Real* d) { return std::abs(d[0]) <= eps && std::abs(d[1]) <= eps && std::abs(d[2]) <= eps; };
  if (flat(db)) {
    size_t drop = 0;
    for (size_t k = 1; k < 3; ++k)
      if (std::abs(na[k]) > std::abs(na[drop])) drop = k;
    return CommonArea(a, b, drop) > 1e-9L * std::max(la, lb);
  }
  if (shared >= 2) return false;
  const auto straddles = [eps](const Real* d) {
    return std::max({d[0], d[1], d[2]}) > eps && std::min({d[0], d[1], d[2]}) < -eps;
  };
  if (!straddles(db) || !straddles(da)) return false;
  const Point line = CrossOf(na, nb);
  const Real ll = std::sqrt(Dot(line, line));
  // Each triangle's interval on the line: where its edges pass the other's plane.
  const auto interval = [&](const TTri& t, const Real* d, Real& lo, Real& hi) {
    lo = INFINITY;
    hi = -INFINITY;
    for (size_t k = 0; k < 3; ++k) {
      const size_t l = (k + 1) % 3;
      if ((d[k] <= 0 && d[l] >= 0) || (d[k] >= 0 && d[l] <= 0)) {
        const Real s = d[k] == d[l] ? 0 : d[k] / (d[k] - d[l]);
        const Point q{t.p[k][0] + s * (t.p[l][0] - t.p[k][0]), t.p[k][1] + s * (t.p[l][1] - t.p[k][1]),
                      t.p[k][2] + s * (t.p[l][2] - t.p[k][2])};
        const Real x = Dot(line, q) / ll;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
    }
  };
  Real a0, a1, b0, b1;
  interval(a, da, a0, a1);
  interval(b, db, b0, b1);
  return std::min(a1, b1) - std::max(a0, b0) > 1e-7L;
}

// Pairs of crossing triangles with at least one of the triangles from firstTri on.
int32_t CrossingPairs(const TMeshSurface& m, int32_t firstTri)
{
  std::map<std::array<float, 3>, int32_t> number;
  std::vector<TTri> tris(m.groupingTris.size());
  for (size_t t = 0; t < tris.size(); ++t)
    for (size_t k = 0; k < 3; ++k) {
      const TMeshVertex& v = m.vertices[size_t(m.edges[3 * t + k].v)];
      tris[t].p[k] = {v.x, v.y, v.z};
      tris[t].id[k] = number.emplace(std::array<float, 3>{v.x, v.y, v.z}, int32_t(number.size())).first->second;
    }
  const auto apart = [&tris](size_t a, size_t b) {
    for (size_t k = 0; k < 3; ++k) {
      const auto [alo, ahi] = std::minmax({tris[a].p[0][k], tris[a].p[1][k], tris[a].p[2][k]});
      const auto [blo, bhi] = std::minmax({tris[b].p[0][k], tris[b].p[1][k], tris[b].p[2][k]});
      if (ahi < blo || bhi < alo) return true;
    }
    return false;
  };
  int32_t pairs = 0;
  for (size_t a = size_t(firstTri); a < tris.size(); ++a)
    for (size_t b = 0; b < tris.size(); ++b)
      if ((b < size_t(firstTri) || b > a) && !apart(a, b) && Crossing(tris[a], tris[b])) ++pairs;
  return pairs;
}

void LoadGear(TMeshSurface& m)
{
  const int32_t units = MeshDefaultUnits;
  MeshDefaultUnits = 0;
  const TReturnStruct r = m.LoadFromFile(MORVANE_TEST_DATA "/mesh/holes/gear_hole_across_crease.ply", nullptr, true);
  MeshDefaultUnits = units;
  ASSERT_NE(r.returnType, rtFatal);
  ASSERT_EQ(m.DetectHoles(0), 2);
}

// The hole of the list with that many vertices.
int32_t HoleOfSize(const TMeshSurface& m, size_t size)
{
  for (size_t i = 0; i < m.meshHoles.size(); ++i)
    if (m.meshHoles[i].size() == size) return int32_t(i);
  return -1;
}

// The minimum-area triangulation the table finds, written as the fill would be without
// the crossing test.
void WriteMinimumAreaUnchecked(TMeshSurface& m, int32_t hole)
{
  const T1DIntegerArray loop = m.meshHoles[size_t(hole)];
  TMinAreaTable table;
  TMinAreaTriangulation fill;
  TriangulateMinimumArea(m, loop, table, fill);
  std::vector<Tri> tris;
  for (const auto& [i, k, l] : fill.triangles) tris.push_back({loop[size_t(l)], loop[size_t(k)], loop[size_t(i)]});
  const auto first = size_t(m.TriangleCount());
  m.SetEdgesLength(int32_t(3 * (first + tris.size())));
  for (size_t t = 0; t < tris.size(); ++t)
    for (size_t c = 0; c < 3; ++c) m.edges[3 * (first + t) + c] = {tris[t][c], -1, 0};
}

TEST(FillCrossings, FillsThatWouldCrossLeaveTheHoleOpenAndTheOthersCloseIt)
{
  struct Case {
    size_t hole;
    int32_t method;  // stitch cost 0 or 2, or -1 for the minimum area
    bool crosses;    // the unchecked fill crosses (CGAL's count above 0)
  } cases[] = {{97, 0, true}, {97, 2, true}, {97, -1, true},
               {128, 0, true}, {128, 2, false}, {128, -1, true}};
  TMeshSurface gear;
  LoadGear(gear);
  ASSERT_EQ(CrossingPairs(gear, 0), 0) << "the gear itself";
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.hole) + " vertices, method " + std::to_string(c.method);
    TMeshSurface unchecked, checked;
    unchecked.CopyDataFrom(gear);
    checked.CopyDataFrom(gear);
    for (TMeshSurface* m : {&unchecked, &checked}) ASSERT_EQ(m->DetectHoles(0), 2);
    const int32_t hole = HoleOfSize(gear, c.hole), first = gear.TriangleCount();
    ASSERT_GE(hole, 0);
    if (c.method < 0)
      WriteMinimumAreaUnchecked(unchecked, hole);
    else
      unchecked.CloseHolesStitch(hole, false, c.method);
    ASSERT_EQ(unchecked.TriangleCount(), first + int32_t(c.hole) - 2) << what;
    EXPECT_EQ(CrossingPairs(unchecked, first) > 0, c.crosses) << what;

    RecordingServices console;
    if (c.method < 0)
      checked.CloseHolesMinimumArea(hole, false);
    else
      CloseHoleStitchUncrossed(checked, hole, false, c.method);
    if (c.crosses) {
      EXPECT_TRUE(SameGeometry(checked, gear)) << what;
      ASSERT_EQ(console.lines.size(), 1u) << what;
      EXPECT_EQ(console.lines[0], "A hole of " + std::to_string(c.hole) +
                                      " vertices was left open: its fill would cross the surface. "
                                      "Try another fill, or divide the hole in edit mode.");
    } else {
      EXPECT_EQ(checked.TriangleCount(), first + int32_t(c.hole) - 2) << what;
      EXPECT_EQ(CrossingPairs(checked, first), 0) << what;
      EXPECT_TRUE(console.lines.empty()) << what;
    }
  }
}

// Hand-made pairs: a triangle through another, one lying on another in its plane, and
// neighbours that only touch.
TEST(FillCrossings, CrossingIsMeetingInsideNotTouching)
{
  TMeshSurface m;
  BuildMesh(m,
            {{0, 0, 0}, {4, 0, 0}, {0, 4, 0},  // the surface: one triangle in z = 0
             {1, 1, -1}, {1, 1, 1}, {3, 3, 1},  // through it
             {1, 1, 0}, {2, 1, 0}, {1, 2, 0},   // on it, in its plane
             {4, 4, 0}, {4, 0, 1}},             // beside it
            {{0, 1, 2}});
  struct Case {
    const char* what;
    TFillTriangle fill;
    bool crosses;
  } cases[] = {
      {"through", {3, 4, 5}, true},
      {"inside, in the plane", {6, 7, 8}, true},
      {"the triangle again", {0, 1, 2}, true},
      {"across the shared edge", {1, 9, 2}, false},
      {"standing on the edge", {1, 2, 10}, false},
      {"a corner on the edge", {6, 9, 10}, false},
  };
  // Asked one by one, and of one checker for all, which reads the mesh at the first
  // question and puts it in a grid at the second.
  const TFillCrossings shared(m);
  for (const Case& c : cases) {
    EXPECT_EQ(FillCrossesSurface(m, 1, {c.fill}), c.crosses) << c.what;
    EXPECT_EQ(shared.Crosses({c.fill}, 1), c.crosses) << c.what;
  }
  EXPECT_TRUE(FillCrossesSurface(m, 0, {{3, 4, 5}, {0, 1, 2}})) << "two of the fill's own";
}

}  // namespace fill_crossing_pairs
