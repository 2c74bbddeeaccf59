// Plane sections of meshes: loops and open lines, vertices lying on the plane, the mesh's
// placement, and the signed areas of an outer loop and a hole (hand-worked squares).
#include <cmath>

#include <gtest/gtest.h>

#include "document/calc/polygon_measures.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

// The cube [lo, hi]^2 x [z0, z1] wound outwards, or inwards (a hole's wall).
void AppendBox(std::vector<vector3>& pts, std::vector<Tri>& tris, float lo, float hi, float z0,
               float z1, bool inwards)
{
  const auto base = static_cast<int32_t>(pts.size());
  for (float z : {z0, z1})
    for (auto [x, y] : {std::pair{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}}) pts.push_back({x, y, z});
  const std::vector<Tri> cube{{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
  for (Tri t : cube) {
    if (inwards) std::swap(t[1], t[2]);
    tris.push_back({base + t[0], base + t[1], base + t[2]});
  }
}

TMatrix4d PlaneAt(double z)
{
  return MatrixTranslate4x4D(MatrixIdentity4x4D(), 0, 0, z, true);
}

TEST(MeshSections, CubeGivesOneClosedSquare)
{
  TMeshSurface m;
  BuildCube(m);
  m.CalculateVertexNormalsFromFaces(true);
  m.theMatrix[0] = m.theMatrix[5] = m.theMatrix[10] = 10;  // placed as a 10-unit cube
  const TSliceLines lines = m.SliceSections(PlaneAt(5));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].closed);
  EXPECT_EQ(lines[0].ptCoords.size(), lines[0].normCoords.size());
  for (const vector3& p : lines[0].ptCoords) EXPECT_FLOAT_EQ(p[2], 5);
  EXPECT_NEAR(PolylineLength3S(lines[0].ptCoords, true), 40, 1e-4);
  EXPECT_NEAR(PolygonArea3S(lines[0].ptCoords, lines[0].normCoords), 100, 1e-4);
  EXPECT_EQ(m.SliceSection(PlaneAt(5)).size() % 2, 0u);
  EXPECT_TRUE(m.SliceSections(PlaneAt(11)).empty());
  EXPECT_TRUE(m.SliceSection(PlaneAt(-1)).empty());
}

// Vertices exactly on the plane count once: the top face's corners make the loop, the
// bottom face touching the plane from above makes none.
TEST(MeshSections, VerticesOnThePlane)
{
  TMeshSurface m;
  BuildCube(m);
  m.CalculateVertexNormalsFromFaces(true);
  const TSliceLines top = m.SliceSections(PlaneAt(1));
  ASSERT_EQ(top.size(), 1u);
  EXPECT_TRUE(top[0].closed);
  EXPECT_EQ(top[0].ptCoords.size(), 5u);  // the loop ends on its first point again
  EXPECT_EQ(top[0].ptCoords.front(), top[0].ptCoords.back());
  EXPECT_NEAR(PolygonArea3S(top[0].ptCoords, top[0].normCoords), 1, 1e-6);
  EXPECT_TRUE(m.SliceSections(PlaneAt(0)).empty());
}

TEST(MeshSections, RingGivesOuterLoopAndNegativeHole)
{
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  AppendBox(pts, tris, 0, 4, 0, 1, false);
  AppendBox(pts, tris, 1, 3, 0, 1, true);
  TMeshSurface m;
  BuildMesh(m, pts, tris);
  m.CalculateVertexNormalsFromFaces(true);
  const TSliceLines lines = m.SliceSections(PlaneAt(0.5));
  ASSERT_EQ(lines.size(), 2u);
  double total = 0, perimeter = 0;
  for (const TSliceLine& l : lines) {
    EXPECT_TRUE(l.closed);
    total += PolygonArea3S(l.ptCoords, l.normCoords);
    perimeter += PolylineLength3S(l.ptCoords, true);
  }
  EXPECT_NEAR(total, 16 - 4, 1e-5);
  EXPECT_NEAR(perimeter, 16 + 8, 1e-5);
}

// Loose segments, hand-worked on the unit cube. Through its top face: the two top
// triangles give their corners 0 and 1, the side triangles with an edge in the plane that
// edge, and those touching it at one corner nothing.
TEST(MeshSections, SegmentsOfTrianglesInAndOnThePlane)
{
  TMeshSurface m;
  BuildCube(m);
  const std::vector<vector3> top{{0, 0, 1}, {1, 0, 1},   // {4, 5, 6}
                                 {0, 0, 1}, {1, 1, 1},   // {4, 6, 7}
                                 {1, 0, 1}, {0, 0, 1},   // {0, 5, 4}
                                 {1, 1, 1}, {1, 0, 1},   // {1, 6, 5}
                                 {0, 1, 1}, {1, 1, 1},   // {2, 7, 6}
                                 {0, 0, 1}, {0, 1, 1}};  // {3, 4, 7}
  EXPECT_EQ(m.SliceSection(PlaneAt(1)), top);
  // Through the middle: the first side triangle {0, 1, 5} is cut on its sides 0-2 and 1-2.
  const TV3Array middle = m.SliceSection(PlaneAt(0.5));
  ASSERT_EQ(middle.size(), 16u);
  EXPECT_EQ(middle[0], (vector3{0.5f, 0, 0.5f}));
  EXPECT_EQ(middle[1], (vector3{1, 0, 0.5f}));
}

// The plane is found in the mesh's frame also when the mesh is stretched: x scaled by 10,
// the world plane x = y (through the z axis) is y = 10 x in the mesh, and cuts the side
// from (1, 0, 0) to (0, 2, 0) at (1/6, 5/3, 0).
TEST(MeshSections, SegmentsOfAStretchedMesh)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}}, {{0, 1, 2}});
  m.theMatrix[0] = 10;
  const double r = std::sqrt(0.5);
  TMatrix4d plane = MatrixIdentity4x4D();
  plane[0] = plane[1] = r;                       // x axis (1, 1, 0) / sqrt 2
  plane[4] = plane[5] = 0, plane[6] = 1;         // y axis (0, 0, 1)
  plane[8] = r, plane[9] = -r, plane[10] = 0;    // z axis, the normal
  const TV3Array cut = m.SliceSection(plane);
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_EQ(cut[0], (vector3{0, 0, 0}));
  EXPECT_NEAR(cut[1][0], 1.0 / 6, 1e-6);
  EXPECT_NEAR(cut[1][1], 5.0 / 3, 1e-6);
}

TEST(MeshSections, SheetGivesAnOpenLine)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, {{0, 1, 2}, {0, 2, 3}});
  m.CalculateVertexNormalsFromFaces(true);
  // A tilted plane through z = 1 cuts the vertical sheet along one open line.
  const TMatrix4d tilted = MatrixMultiply4x4D(MatrixRotationAxis4x4D(0.2, 1, 0, 0), PlaneAt(1));
  const TSliceLines lines = m.SliceSections(tilted);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FALSE(lines[0].closed);
  EXPECT_EQ(lines[0].ptCoords.size(), 3u);
  EXPECT_NEAR(PolylineLength3S(lines[0].ptCoords, false), 2, 1e-5);
}

}  // namespace

// The normals come from the faces: a mesh without vertex normals still gives its loop's
// area the outward sign; past 100 separate contours the first 100 are returned; a plane
// touching only single vertices cuts nothing.
TEST(MeshSections, FaceNormalsAndAtMostAHundredLines)
{
  TMeshSurface cube;
  BuildCube(cube);
  for (TMeshVertex& v : cube.vertices) v.nx = v.ny = v.nz = 0;
  const TSliceLines loop = cube.SliceSections(PlaneAt(0.5));
  ASSERT_EQ(loop.size(), 1u);
  EXPECT_NEAR(PolygonArea3S(loop[0].ptCoords, loop[0].normCoords), 1, 1e-6);
  for (const vector3& n : loop[0].normCoords) EXPECT_NEAR(n[2], 0, 1e-6);

  std::vector<vector3> pts;
  std::vector<Tri> tris;
  for (int32_t i = 0; i < 101; ++i) {
    const auto b = static_cast<int32_t>(pts.size());
    const float x = 2.0f * float(i);
    for (const vector3& p : {vector3{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}, {x, 0, 1}}) pts.push_back(p);
    for (const Tri& t : {Tri{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}})
      tris.push_back({b + t[0], b + t[1], b + t[2]});
  }
  TMeshSurface many;
  BuildMesh(many, pts, tris);
  EXPECT_EQ(many.SliceSections(PlaneAt(0.25)).size(), 100u);
  // Touching only the apexes (every neighbour below) gives neither lines nor segments.
  EXPECT_TRUE(many.SliceSections(PlaneAt(1)).empty());
  EXPECT_TRUE(many.SliceSection(PlaneAt(1)).empty());
}

// Lines come as a walk from their lowest-numbered triangle finds them, hand-worked on the
// unit cube: a loop starts where the walk leaves that triangle (triangle 4, corners 0, 1,
// 5, left across its side 5-0) and passes through it last; an open line starts at the end
// beyond that exit; lines follow the order of their first triangles, loops and open ones
// alike.
TEST(MeshSections, LinesStartWhereTheWalkFromTheirFirstTriangleLeavesIt)
{
  TMeshSurface cube;
  BuildCube(cube);
  const TSliceLines loop = cube.SliceSections(PlaneAt(0.5));
  ASSERT_EQ(loop.size(), 1u);
  const TV3Array& p = loop[0].ptCoords;
  ASSERT_EQ(p.size(), 9u);
  EXPECT_EQ(p[0], (vector3{0.5f, 0, 0.5f}));
  EXPECT_EQ(p[1], (vector3{0, 0, 0.5f}));
  EXPECT_EQ(p[7], (vector3{1, 0, 0.5f}));
  EXPECT_EQ(p[8], p[0]);

  // The cube's walls without top and bottom, cut by the plane x = 0.5: two open lines,
  // the one on the wall y = 0 first, from its top end down.
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  AppendBox(pts, tris, 0, 1, 0, 1, false);
  tris.erase(tris.begin(), tris.begin() + 4);
  TMeshSurface tube;
  BuildMesh(tube, pts, tris);
  TMatrix4d across = MatrixIdentity4x4D();
  across[0] = 0, across[1] = 1, across[2] = 0;   // x axis (0, 1, 0)
  across[4] = 0, across[5] = 0, across[6] = 1;   // y axis (0, 0, 1)
  across[8] = 1, across[9] = 0, across[10] = 0;  // z axis, the normal
  across[12] = 0.5;
  const TSliceLines open = tube.SliceSections(across);
  ASSERT_EQ(open.size(), 2u);
  for (const TSliceLine& l : open) EXPECT_FALSE(l.closed);
  ASSERT_EQ(open[0].ptCoords.size(), 3u);
  EXPECT_EQ(open[0].ptCoords[0], (vector3{0.5f, 0, 1}));
  EXPECT_EQ(open[0].ptCoords[1], (vector3{0.5f, 0, 0.5f}));
  EXPECT_EQ(open[0].ptCoords[2], (vector3{0.5f, 0, 0}));
  EXPECT_EQ(open[1].ptCoords[0][1], 1);

  // A sheet numbered after the cube: the cube's loop comes first.
  pts.clear();
  tris.clear();
  AppendBox(pts, tris, 0, 1, 0, 1, false);
  for (const vector3& q : {vector3{3, 0, 0}, {5, 0, 0}, {5, 0, 2}, {3, 0, 2}}) pts.push_back(q);
  for (const Tri& t : {Tri{8, 9, 10}, {8, 10, 11}}) tris.push_back(t);
  TMeshSurface both;
  BuildMesh(both, pts, tris);
  const TSliceLines lines = both.SliceSections(PlaneAt(0.5));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].closed);
  EXPECT_FALSE(lines[1].closed);
}
