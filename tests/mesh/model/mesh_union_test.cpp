// Appending one mesh to another: positions through both matrices, normals through the
// inverse transpose, the winding reversed exactly when one matrix mirrors, groups kept,
// selection and attribute not carried, and refusals that leave the mesh as it was.

#include <gtest/gtest.h>

#include <cmath>

#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

TMatrix4d Scaled(double sx, double sy, double sz, const vectord3& shift = {0, 0, 0})
{
  TMatrix4d m{};
  m[0] = sx, m[5] = sy, m[10] = sz, m[15] = 1;
  m[12] = shift[0], m[13] = shift[1], m[14] = shift[2];
  return m;
}

// The signed volume the triangles enclose in the mesh's own coordinates: positive when
// every closed part faces outwards.
double LocalVolume(const TMeshSurface& m)
{
  double sum = 0;
  for (size_t t = 0; t < m.edges.size(); t += 3) {
    const TMeshVertex& a = m.vertices[size_t(m.edges[t + 2].v)];
    const TMeshVertex& b = m.vertices[size_t(m.edges[t].v)];
    const TMeshVertex& c = m.vertices[size_t(m.edges[t + 1].v)];
    sum += double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
           double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
           double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
  }
  return sum / 6;
}

bool HasToken(const TMeshSurface& m, TRadDirty token)
{
  for (const TDirtyRec& rec : m.DirtyArray)
    if (rec.token == token) return true;
  return false;
}

// A tetrahedron whose vertices carry a selection bit, an attribute, colours and the
// normal of its slanted face x + y + z = 1; its second triangle in group 3.
void MarkedTetrahedron(TMeshSurface& m)
{
  BuildTetrahedron(m);
  const float c = float(1 / std::sqrt(3.0));
  for (TMeshVertex& v : m.vertices) {
    v.nx = v.ny = v.nz = c;
    v.attr = 5;
    v.bitFlag = 1;
    v.r = 10, v.g = 20, v.b = 30, v.ao = 40;
  }
  m.groupingTris[1] = 3;
}

TEST(MeshUnion, IdenticalFramesCopyTheSurfaceAsASeparatePart)
{
  TMeshSurface cube, tet;
  BuildCube(cube);
  MarkedTetrahedron(tet);
  cube.Dirty = false;
  cube.DirtyArray.clear();
  ASSERT_TRUE(cube.UnionMesh(tet));
  ASSERT_EQ(cube.vertices.size(), 12u);
  ASSERT_EQ(cube.edges.size(), 48u);
  for (size_t i = 0; i < 4; ++i) {
    const TMeshVertex &a = cube.vertices[8 + i], &s = tet.vertices[i];
    EXPECT_EQ(a.x, s.x);
    EXPECT_EQ(a.y, s.y);
    EXPECT_EQ(a.z, s.z);
    EXPECT_NEAR(a.nx, s.nx, 1e-6);
    EXPECT_EQ(a.e, s.e + 36);
    EXPECT_EQ(a.bitFlag, 0) << "appended vertices are not selected";
    EXPECT_TRUE(std::isnan(a.attr));
    EXPECT_EQ(a.r, 10);
    EXPECT_EQ(a.ao, 40);
  }
  for (size_t h = 0; h < 12; ++h) {
    EXPECT_EQ(cube.edges[36 + h].v, tet.edges[h].v + 8);
    EXPECT_EQ(cube.edges[36 + h].e, tet.edges[h].e + 36);
  }
  EXPECT_EQ(cube.groupingTris[13], 3);
  EXPECT_EQ(cube.groupingTris[12], 0);
  EXPECT_TRUE(cube.Dirty);
  EXPECT_TRUE(HasToken(cube, d_MeshUnion));
  // Two closed parts: the unit cube and the tetrahedron of volume 1/6.
  EXPECT_NEAR(LocalVolume(cube), 1 + 1.0 / 6, 1e-12);
}

// The tetrahedron mirrored in x keeps facing outwards only when its triangles are turned:
// the total volume stays 1 + 1/6 (unturned it would be 1 - 1/6).
TEST(MeshUnion, TrianglesTurnExactlyWhenOneMatrixMirrors)
{
  struct Case {
    TMatrix4d here, source;
    float x1;  // where the source's (1, 0, 0) lands in this mesh's coordinates
  };
  const Case cases[] = {
      {Scaled(1, 1, 1), Scaled(-1, 1, 1), -1},
      {Scaled(-1, 1, 1), Scaled(1, 1, 1), -1},
      {Scaled(-1, 1, 1), Scaled(-1, 1, 1), 1},
  };
  for (const Case& c : cases) {
    TMeshSurface cube, tet;
    BuildCube(cube);
    BuildTetrahedron(tet);
    cube.theMatrix = c.here;
    tet.theMatrix = c.source;
    ASSERT_TRUE(cube.UnionMesh(tet));
    EXPECT_EQ(cube.vertices[9].x, c.x1);
    EXPECT_NEAR(LocalVolume(cube), 1 + 1.0 / 6, 1e-12);
  }
}

// The source stretched twice along x and moved by (10, 0, 0), this mesh moved by
// (0, 5, 0): the slanted face becomes x/2 + y + z = 1, whose unit normal is (1, 2, 2)/3.
TEST(MeshUnion, NormalsStayPerpendicularUnderANonUniformScale)
{
  TMeshSurface here, tet;
  BuildTetrahedron(here);
  MarkedTetrahedron(tet);
  here.theMatrix = Scaled(1, 1, 1, {0, 5, 0});
  tet.theMatrix = Scaled(2, 1, 1, {10, 0, 0});
  ASSERT_TRUE(here.UnionMesh(tet));
  const TMeshVertex& a = here.vertices[5];  // the source's (1, 0, 0)
  EXPECT_FLOAT_EQ(a.x, 12);
  EXPECT_FLOAT_EQ(a.y, -5);
  EXPECT_FLOAT_EQ(a.z, 0);
  EXPECT_NEAR(a.nx, 1.0 / 3, 1e-6);
  EXPECT_NEAR(a.ny, 2.0 / 3, 1e-6);
  EXPECT_NEAR(a.nz, 2.0 / 3, 1e-6);
}

TEST(MeshUnion, ItselfAnEmptySourceAndOpenEdges)
{
  TMeshSurface cube;
  BuildCube(cube);
  cube.Dirty = false;
  ASSERT_TRUE(cube.UnionMesh(cube));
  EXPECT_EQ(cube.vertices.size(), 8u);
  EXPECT_FALSE(cube.Dirty) << "appending itself is no change";

  TMeshSurface empty;
  ASSERT_TRUE(cube.UnionMesh(empty));
  EXPECT_EQ(cube.vertices.size(), 8u);
  EXPECT_TRUE(cube.Dirty);

  // One open triangle and a vertex without any.
  TMeshSurface sheet;
  BuildMesh(sheet, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}}, {{0, 1, 2}});
  ASSERT_TRUE(cube.UnionMesh(sheet));
  for (size_t h = 36; h < 39; ++h) EXPECT_EQ(cube.edges[h].e, -1);
  EXPECT_EQ(cube.vertices[11].e, -1);
}

TEST(MeshUnion, BareArraysAppendAsTheyAreOrNotAtAll)
{
  TMeshSurface cube, tet;
  BuildCube(cube);
  MarkedTetrahedron(tet);
  ASSERT_TRUE(cube.UnionSimpleMesh(tet.vertices, tet.edges));
  EXPECT_EQ(cube.vertices[8].attr, 5) << "vertex records copied whole";
  EXPECT_EQ(cube.vertices[8].bitFlag, 1);
  EXPECT_EQ(cube.edges[36].v, tet.edges[0].v + 8);
  EXPECT_EQ(cube.groupingTris[13], 0) << "new triangles in group 0";

  TMeshSurface other;
  BuildCube(other);
  TMeshEdgeArray bad = tet.edges;
  bad[4].v = 4;  // past the four given vertices
  EXPECT_FALSE(other.UnionSimpleMesh(tet.vertices, bad));
  TMeshEdgeArray partial(tet.edges.begin(), tet.edges.begin() + 4);
  EXPECT_FALSE(other.UnionSimpleMesh(tet.vertices, partial));
  TMeshSurface cubeAgain;
  BuildCube(cubeAgain);
  EXPECT_TRUE(SameGeometry(other, cubeAgain));
}

}  // namespace
