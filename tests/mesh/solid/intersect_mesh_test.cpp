// Cutting a mesh along its crossing with another: which triangles count as crossing (a
// table of hand-worked pairs), the band refined to the seam width in world units, the
// enclosed triangles that go with the band, the cut that parts a sphere, and the crossing
// curve inside the band against python3-vtk9's vtkIntersectionPolyDataFilter
// (tests/data/mesh/solid, made by tests/tools/mesh_crossing_references.py).

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>

#include <gtest/gtest.h>

#include "framework/program/long_process.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/solid/solid_fixtures.h"
#include "mesh/support/mesh_fixtures.h"
#include "support/allocation_failures.h"

namespace {

class IntersectMeshTest : public ::testing::Test {
protected:
  void TearDown() override
  {
    IntersectSeamWidth = 30;
    IntersectSelectOnly = false;
    ActiveSelection = 1;
    LongProcessStop = false;
  }
};

vectord3 Corner(const TMeshSurface& m, size_t h)
{
  const TMeshVertex& v = m.vertices[size_t(m.edges[h].v)];
  return {v.x, v.y, v.z};
}

// The points where the edges of triangle a meet the plane of triangle b: none when a lies
// on one side, else the two ends of a's piece of the line the planes share.
int PlanePiece(const vectord3 a[3], const vectord3 b[3], vectord3 out[2])
{
  const vectord3 n = VectorCross3D(VectorSub3D(b[1], b[0]), VectorSub3D(b[2], b[0]));
  double d[3];
  for (int i = 0; i < 3; ++i) d[i] = VectorDot3D(n, VectorSub3D(a[i], b[0]));
  int count = 0;
  for (int i = 0; i < 3 && count < 2; ++i) {
    const int j = (i + 1) % 3;
    if (d[i] == 0) out[count++] = a[i];
    else if (d[i] * d[j] < 0)
      out[count++] = VectorAdd3D(a[i], VectorScale3D(VectorSub3D(a[j], a[i]), d[i] / (d[i] - d[j])));
  }
  return count;
}

// The length of the segment the two triangles share (0 when they do not cross).
double SharedLength(const vectord3 t[3], const vectord3 u[3])
{
  vectord3 p[2], q[2];
  if (PlanePiece(t, u, p) < 2 || PlanePiece(u, t, q) < 2) return 0;
  const vectord3 dir = VectorSub3D(p[1], p[0]);
  const double len = VectorLength3D(dir);
  if (len == 0) return 0;
  const auto at = [&](const vectord3& x) { return VectorDot3D(VectorSub3D(x, p[0]), dir) / len; };
  const double q0 = at(q[0]), q1 = at(q[1]);
  return std::max(0.0, std::min(len, std::max(q0, q1)) - std::max(0.0, std::min(q0, q1)));
}

// The length of the curve where the triangles of a (those with group byte sel, or all when
// sel < 0) cross the surface of b; both in the same frame.
double CrossingLength(const TMeshSurface& a, const TMeshSurface& b, int32_t sel = -1)
{
  double total = 0;
  for (size_t t = 0; t < a.edges.size(); t += 3) {
    if (sel >= 0 && a.groupingTris[t / 3] != sel) continue;
    const vectord3 tc[3] = {Corner(a, t), Corner(a, t + 1), Corner(a, t + 2)};
    for (size_t u = 0; u < b.edges.size(); u += 3) {
      const vectord3 uc[3] = {Corner(b, u), Corner(b, u + 1), Corner(b, u + 2)};
      bool apart = false;
      for (size_t k = 0; k < 3 && !apart; ++k)
        apart = std::max({tc[0][k], tc[1][k], tc[2][k]}) < std::min({uc[0][k], uc[1][k], uc[2][k]}) ||
                std::max({uc[0][k], uc[1][k], uc[2][k]}) < std::min({tc[0][k], tc[1][k], tc[2][k]});
      if (!apart) total += SharedLength(tc, uc);
    }
  }
  return total;
}

double IntersectionReference(const std::string& key)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/mesh/solid/crossing.txt");
  std::string word;
  double value = NAN;
  while (in >> word)
    if (word == key) in >> value;
  return value;
}

void MakeOneTriangle(TMeshSurface& m, const vector3& a, const vector3& b, const vector3& c)
{
  BuildMesh(m, {a, b, c}, {{0, 1, 2}});
}

// One triangle against another: crossing as the exact orientation signs decide, touching
// and coplanar contact included in "not crossing". The first triangle is
// (0, 0, 0), (4, 0, 0), (0, 4, 0).
TEST_F(IntersectMeshTest, CrossingIsDecidedPairByPairWithExactSigns)
{
  struct Case {
    const char* what;
    vector3 b0, b1, b2;
    bool crossing;
  };
  const float tiny = 1e-12f;
  const Case cases[] = {
      {"edge through the interior", {1, 1, -1}, {1, 1, 1}, {1, 3, 1}, true},
      {"two edges pierce, one at the rim", {1, -1, -1}, {1, 3, 1}, {1, 3, -1}, true},
      {"corner touches the interior", {1, 1, 0}, {1, 1, 1}, {2, 1, 1}, false},
      {"corner touches a corner", {0, 0, 0}, {-1, -1, 1}, {-1, 0, 1}, false},
      {"shares an edge, other plane", {0, 0, 0}, {4, 0, 0}, {2, 0, 3}, false},
      {"coplanar, overlapping", {1, 1, 0}, {3, 1, 0}, {1, 3, 0}, false},
      {"coplanar, apart", {5, 5, 0}, {7, 5, 0}, {5, 7, 0}, false},
      {"parallel plane above", {0, 0, 1}, {4, 0, 1}, {0, 4, 1}, false},
      {"a hair below the plane: crossing", {1, 1, -tiny}, {1, 1, 1}, {1, 3, 1}, true},
      {"a hair above the plane: apart", {1, 1, tiny}, {1, 1, 1}, {1, 3, 1}, false},
  };
  IntersectSelectOnly = true;
  ActiveSelection = 4;
  for (const Case& c : cases) {
    TMeshSurface a, b;
    MakeOneTriangle(a, {0, 0, 0}, {4, 0, 0}, {0, 4, 0});
    MakeOneTriangle(b, c.b0, c.b1, c.b2);
    a.groupingTris[0] = 0x62;  // group 2 with leftover labels
    ASSERT_EQ(a.IntersectMesh(b, nullptr), EC_NoError) << c.what;
    EXPECT_EQ(a.groupingTris[0], c.crossing ? 4 : 2) << c.what;
  }
}

// A flat grid of 10-unit squares at z = 0 crossed by the wall x = 53: in select-only mode
// the band is refined until no edge of it is longer than the seam width, which is a world
// length: the same mesh scaled by 2 keeps edges up to half of it in its own units.
TEST_F(IntersectMeshTest, TheBandIsRefinedToTheSeamWidthInWorldUnits)
{
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  for (int j = 0; j <= 10; ++j)
    for (int i = 0; i <= 10; ++i) pts.push_back({10.0f * i, 10.0f * j, 0});
  for (int j = 0; j < 10; ++j)
    for (int i = 0; i < 10; ++i) {
      const int32_t v = j * 11 + i;
      tris.push_back({v, v + 1, v + 12});
      tris.push_back({v, v + 12, v + 11});
    }
  IntersectSelectOnly = true;
  ActiveSelection = 3;
  IntersectSeamWidth = 4;
  for (double scale : {1.0, 2.0}) {
    // Both placed by the same matrix, so they meet where they did.
    TMeshSurface grid, wall;
    BuildMesh(grid, pts, tris);
    BuildMesh(wall, {{53, -10, -10}, {53, 110, -10}, {53, 110, 10}, {53, -10, 10}}, {{0, 1, 2}, {0, 2, 3}});
    for (TMeshSurface* m : {&grid, &wall}) {
      for (TMeshVertex& v : m->vertices) v.x /= float(scale), v.y /= float(scale), v.z /= float(scale);
      m->theMatrix[0] = m->theMatrix[5] = m->theMatrix[10] = scale;
    }
    ASSERT_EQ(grid.IntersectMesh(wall, nullptr), EC_NoError);
    int32_t band = 0;
    double longest = 0;
    for (size_t t = 0; t < grid.groupingTris.size(); ++t) {
      if (grid.groupingTris[t] != 3) continue;
      ++band;
      for (size_t k = 0; k < 3; ++k)
        longest = std::max(longest, VectorDistance3D(Corner(grid, 3 * t + k), Corner(grid, 3 * t + (k + 1) % 3)));
    }
    EXPECT_GT(band, 20) << "refined beyond the 20 crossed triangles";
    EXPECT_LE(longest, IntersectSeamWidth / scale + 1e-9) << scale;
    EXPECT_GT(longest, IntersectSeamWidth / scale / 4) << scale;
    EXPECT_NEAR(CrossingLength(grid, wall, 3) * scale, 100, 1e-3) << "the band holds the whole crossing";
  }
}

// Three small walls each cross one neighbour of the middle triangle: the middle one goes
// with them; with two walls it stays.
TEST_F(IntersectMeshTest, ATriangleEnclosedByTheBandGoesWithIt)
{
  const std::vector<vector3> pts = {{0, 0, 0}, {4, 0, 0}, {2, 4, 0}, {2, -4, 0}, {5, 4, 0}, {-1, 4, 0}};
  const std::vector<Tri> tris = {{0, 1, 2}, {0, 3, 1}, {1, 4, 2}, {0, 2, 5}};
  const auto wallAt = [](const vector3& c) {
    return std::vector<vector3>{{c[0] - 0.1f, c[1], -1}, {c[0] + 0.1f, c[1], -1}, {c[0], c[1], 1}};
  };
  for (int walls : {3, 2}) {
    TMeshSurface fan, other;
    BuildMesh(fan, pts, tris);
    std::vector<vector3> wallPts;
    std::vector<Tri> wallTris;
    const vector3 centres[3] = {{2, -4.0f / 3, 0}, {11.0f / 3, 8.0f / 3, 0}, {1.0f / 3, 8.0f / 3, 0}};
    for (int w = 0; w < walls; ++w) {
      for (const vector3& p : wallAt(centres[w])) wallPts.push_back(p);
      wallTris.push_back({3 * w, 3 * w + 1, 3 * w + 2});
    }
    BuildMesh(other, wallPts, wallTris);
    ASSERT_EQ(fan.IntersectMesh(other, nullptr), EC_NoError);
    EXPECT_EQ(fan.TriangleCount(), walls == 3 ? 0 : 2) << walls << " walls";
  }
}

// Sphere A cut by sphere B: in select-only mode the band holds the whole crossing curve,
// whose length matches VTK's; the cut parts A in two and leaves nothing crossing B.
TEST_F(IntersectMeshTest, TheCutAlongTwoSpheresFollowsVtksCrossingCurve)
{
  TMeshSurface a, b;
  ASSERT_TRUE(a.CreateFromTriSoup(ReadOffSoup("solid/sphere_a.off")));
  ASSERT_TRUE(b.CreateFromTriSoup(ReadOffSoup("solid/sphere_b.off")));
  const double vtk = IntersectionReference("crossing_length");
  ASSERT_GT(vtk, 40);
  EXPECT_NEAR(CrossingLength(a, b), vtk, vtk * 1e-6) << "the same curve as VTK's before any change";

  TMeshSurface selected;
  selected.CopyDataFrom(a);
  IntersectSelectOnly = true;
  ActiveSelection = 7;
  IntersectSeamWidth = 1;
  ASSERT_EQ(selected.IntersectMesh(b, nullptr), EC_NoError);
  EXPECT_NEAR(CrossingLength(selected, b, 7), vtk, vtk * 0.01);

  IntersectSelectOnly = false;
  ASSERT_EQ(a.IntersectMesh(b, nullptr), EC_NoError);
  EXPECT_EQ(Components(a), 2);
  EXPECT_NEAR(CrossingLength(a, b), 0, 1e-9);
  EXPECT_GT(OpenHalfEdges(a), 0);
}

// Two coarse spheres (edges of about 260 units), the second moved by half a radius, cut
// with a seam of 2: the band's triangles along the untouched neighbours keep their long
// side, so the edge flips after each subdivision once went on for ever, flipping back what
// they had flipped. The cut now ends after its twenty rounds: the sphere parted in two with
// nothing left crossing the other.
TEST_F(IntersectMeshTest, CoarseSpheresWithANarrowSeamAreCut)
{
  TMeshSurface a, b;
  LoadCoarseSphere(a, 0);
  LoadCoarseSphere(b, 500);
  IntersectSeamWidth = 2;
  ASSERT_EQ(a.IntersectMesh(b, nullptr), EC_NoError);
  EXPECT_EQ(Components(a), 2);
  EXPECT_GT(OpenHalfEdges(a), 0);
  // B mirrors A across x = 250, so the cut edges lie on B without crossing it: a second
  // search finds nothing.
  IntersectSelectOnly = true;
  ActiveSelection = 5;
  ASSERT_EQ(a.IntersectMesh(b, nullptr), EC_NoError);
  EXPECT_EQ(std::count(a.groupingTris.begin(), a.groupingTris.end(), 5), 0);
}

TEST_F(IntersectMeshTest, ItselfApartStopAndTheLabelBits)
{
  TMeshSurface cube, far;
  BuildCube(cube);
  BuildCube(far);
  cube.groupingTris[0] = 0xE5;
  ASSERT_EQ(cube.IntersectMesh(cube, nullptr), EC_NoError);
  EXPECT_EQ(cube.groupingTris[0], 0xE5) << "nothing at all with itself";

  // Boxes that only touch: no triangle crosses; the labels are cleared.
  for (TMeshVertex& v : far.vertices) v.x += 1;
  ASSERT_EQ(cube.IntersectMesh(far, nullptr), EC_NoError);
  EXPECT_EQ(cube.TriangleCount(), 12);
  EXPECT_EQ(cube.groupingTris[0], 5);

  // A stop asked before the run leaves the mesh as it was, labels included.
  TMeshSurface a, b;
  ASSERT_TRUE(a.CreateFromTriSoup(ReadOffSoup("solid/sphere_a.off")));
  ASSERT_TRUE(b.CreateFromTriSoup(ReadOffSoup("solid/sphere_b.off")));
  a.groupingTris[3] = 0xA1;
  TMeshSurface untouched;
  untouched.CopyDataFrom(a);
  IntersectSeamWidth = 1;
  LongProcessStop = true;
  EXPECT_EQ(a.IntersectMesh(b, nullptr), EC_UserCancelled);
  EXPECT_TRUE(SameGeometry(a, untouched));
}

}  // namespace

namespace {

// The plain form selects the crossing triangles as they are: a wall at x = 53 (placed by
// its matrix) crosses both triangles of the ten cells between x = 50 and 60; a wall at
// x = 50 only touches boxes, which the walk does not open.
TEST_F(IntersectMeshTest, ThePlainFormSelectsTheCrossingTrianglesUnrefined)
{
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  for (int j = 0; j <= 10; ++j)
    for (int i = 0; i <= 10; ++i) pts.push_back({10.0f * i, 10.0f * j, 0});
  for (int j = 0; j < 10; ++j)
    for (int i = 0; i < 10; ++i) {
      const int32_t v = j * 11 + i;
      tris.push_back({v, v + 1, v + 12});
      tris.push_back({v, v + 12, v + 11});
    }
  ActiveSelection = 3;
  const auto wallAt = [&](float x, TMeshSurface& grid, TMeshSurface& wall) {
    BuildMesh(grid, pts, tris);
    BuildMesh(wall, {{x, -10, -10}, {x, 110, -10}, {x, 110, 10}, {x, -10, 10}}, {{0, 1, 2}, {0, 2, 3}});
    wall.theMatrix[12] = 10;
    grid.groupingTris.assign(200, 64 | 2);
  };
  for (const float x : {43.0f, 40.0f}) {
    TMeshSurface grid, wall;
    wallAt(x, grid, wall);
    grid.IntersectMeshSimple(wall);
    EXPECT_EQ(grid.TriangleCount(), 200);
    for (size_t t = 0; t < 200; ++t) {
      const bool crossed = x == 43.0f && t / 2 % 10 == 5;
      EXPECT_EQ(grid.groupingTris[t], crossed ? 3 : 2) << x << " " << t;
    }
  }
  // Out of memory at any point: nothing escapes, no label is left and the groups stay.
  TMeshSurface grid, wall;
  wallAt(43, grid, wall);
  const int failures =
      RunWithEachAllocationFailing([&] { grid.IntersectMeshSimple(wall); },
                                   [&](bool failed) {
                                     for (size_t t = 0; t < 200; ++t) {
                                       const bool crossed = !failed && t / 2 % 10 == 5;
                                       ASSERT_EQ(grid.groupingTris[t], crossed ? 3 : 2) << t;
                                     }
                                     wallAt(43, grid, wall);
                                   });
  EXPECT_GT(failures, 0) << "the walk allocates";
  TMeshSurface cube;
  BuildCube(cube);
  cube.groupingTris.assign(12, 64);
  cube.IntersectMeshSimple(cube);
  EXPECT_EQ(cube.groupingTris, T1DByteVector(12, 64));
}

}  // namespace
