// Inset and offset surfaces of a tessellated sphere of radius 10 (OpenSCAD, 64 segments):
// volumes against the closed forms, the walls' orientation, selection and scale.

#include <cmath>

#include <gtest/gtest.h>

#include "framework/program/long_process.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/solid/hollow_shell.h"
#include "mesh/solid/solid_fixtures.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
// Volume of the sphere of this radius, less the fixture's tessellation shortfall (its
// volume by ADMesh, 4171.99, against 4188.79 for the true sphere: 0.40 %).
double TessellatedBall(double r)
{
  return 4.0 / 3 * Pi * r * r * r * (4171.99 / 4188.79);
}

double Volume(const TMeshSurface& m)
{
  return m.MeshVolume() * 1000;
}

class Hollow : public ::testing::Test {
protected:
  void SetUp() override { LoadSolidFixture(sphere, "hollow_sphere"); }
  TMeshSurface sphere;
};

TEST_F(Hollow, InsetAndOffsetAsNewMeshesHaveTheOffsetSpheresVolume)
{
  TMeshSurface before;
  before.CopyDataFrom(sphere);
  TMeshSurface inner, outer;
  ASSERT_GT(sphere.Hollow(true, &inner, 0, 2, 100, true, nullptr), 0);
  EXPECT_NEAR(Volume(inner), TessellatedBall(8), 0.01 * TessellatedBall(8));
  ASSERT_GT(sphere.Hollow(true, &outer, 1, 2, 100, true, nullptr), 0);
  EXPECT_NEAR(Volume(outer), TessellatedBall(12), 0.01 * TessellatedBall(12));
  // New meshes face outward and are closed; the source is untouched.
  vectord3 c{};
  ASSERT_TRUE(inner.MeshCentroid(c, false, false));
  for (const TMeshSurface* m : {&inner, &outer}) {
    EXPECT_EQ(OpenHalfEdges(*m), 0);
    const TMeshVertex& v = m->vertices[0];
    EXPECT_GT(v.nx * v.x + v.ny * v.y + v.nz * v.z, 0);
    for (uint8_t g : m->groupingTris) EXPECT_EQ(g, 0);
  }
  EXPECT_TRUE(SameGeometry(sphere, before));
}

TEST_F(Hollow, JoinedInsetMakesAShellWithTheInnerWallFacingTheCavity)
{
  const int32_t triangles = sphere.TriangleCount();
  const double outerVolume = Volume(sphere);
  ActiveSelection = 3;
  const int32_t added = sphere.Hollow(false, nullptr, 0, 2, 100, true, nullptr);
  ActiveSelection = 1;
  ASSERT_GT(added, 0);
  EXPECT_EQ(sphere.TriangleCount(), triangles + added);
  EXPECT_EQ(OpenHalfEdges(sphere), 0);
  // Signed volumes add up: the inner wall turned inside out subtracts its ball.
  EXPECT_NEAR(Volume(sphere), outerVolume - TessellatedBall(8), 0.02 * TessellatedBall(8));
  EXPECT_EQ(sphere.groupingTris[size_t(triangles - 1)], 0);
  EXPECT_EQ(sphere.groupingTris[size_t(triangles)], 3);
  const TMeshVertex& innerVertex = sphere.vertices.back();
  EXPECT_LT(innerVertex.nx * innerVertex.x + innerVertex.ny * innerVertex.y +
                innerVertex.nz * innerVertex.z,
            0);
  EXPECT_GT(sphere.mass, 0);
}

TEST_F(Hollow, JoinedOffsetTurnsTheMeshIntoTheInnerWall)
{
  const int32_t triangles = sphere.TriangleCount();
  ASSERT_GT(sphere.Hollow(false, nullptr, 1, 2, 100, false, nullptr), 0);
  const TMeshVertex& first = sphere.vertices[0];
  EXPECT_LT(first.nx * first.x + first.ny * first.y + first.nz * first.z, 0);
  EXPECT_NEAR(Volume(sphere), TessellatedBall(12) - TessellatedBall(10),
              0.03 * TessellatedBall(10));
  for (size_t t = size_t(triangles); t < sphere.groupingTris.size(); ++t)
    ASSERT_EQ(sphere.groupingTris[t], 0);
}

TEST_F(Hollow, WallIsInWorldUnitsThroughTheMatrixScale)
{
  sphere.theMatrix = MatrixIdentity4x4D();
  sphere.theMatrix[0] = sphere.theMatrix[5] = sphere.theMatrix[10] = 2;
  TMeshSurface inner;
  ASSERT_GT(sphere.Hollow(true, &inner, 0, 4, 100, false, nullptr), 0);
  EXPECT_EQ(inner.theMatrix, sphere.theMatrix);
  inner.theMatrix = MatrixIdentity4x4D();
  EXPECT_NEAR(Volume(inner), TessellatedBall(8), 0.01 * TessellatedBall(8));
}

// Fixed fault: scaling by a precomputed 65535 / range put the largest distance of a field
// spanning 0 to 13 at 65534.
TEST(HollowQuantising, TheFieldSpansTheWhole16BitRange)
{
  TSdfGrid grid;
  grid.nx = 3, grid.ny = 1, grid.nz = 1;
  grid.dist = {0, 6.5f, 13};
  T3D16bitData volume;
  float iso = 0;
  ASSERT_TRUE(QuantiseField(grid, 2, volume, iso));
  EXPECT_EQ(volume[0][0][0], 0);
  EXPECT_EQ(volume[1][0][0], 32767);  // Floor(0.5 x 65535)
  EXPECT_EQ(volume[2][0][0], 65535);
  EXPECT_EQ(iso, 10082);  // Round(2 x 65535 / 13) = Round(10082.3)
}

TEST_F(Hollow, NothingToDoChangesNothing)
{
  TMeshSurface inner;
  BuildBox(inner, {0, 0, 0}, {1, 1, 1});
  const int32_t triangles = sphere.TriangleCount();
  EXPECT_EQ(sphere.Hollow(true, nullptr, 0, 2, 100, false, nullptr), -1);
  EXPECT_EQ(sphere.Hollow(false, nullptr, 0, 0, 100, false, nullptr), -1);
  EXPECT_EQ(sphere.Hollow(false, nullptr, 0, -3, 100, false, nullptr), -1);
  EXPECT_EQ(sphere.TriangleCount(), triangles);
  // A wall thicker than the deepest inside distance leaves no surface: an empty mesh.
  EXPECT_EQ(sphere.Hollow(true, &inner, 0, 15, 50, false, nullptr), 0);
  EXPECT_EQ(inner.TriangleCount(), 0);
  LongProcessStop = true;
  EXPECT_EQ(sphere.Hollow(false, nullptr, 0, 2, 100, false, nullptr), -1);
  LongProcessStop = false;
  EXPECT_EQ(sphere.TriangleCount(), triangles);
  TMeshSurface empty;
  EXPECT_EQ(empty.Hollow(false, nullptr, 0, 2, 100, false, nullptr), -1);
}

}  // namespace
