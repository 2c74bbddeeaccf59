// The earlier inset and offset surface of a tessellated sphere of radius 10 and of a box:
// volumes against the closed forms, the walls' orientation, selection and scale.

#include "mesh/solid/hollow_old.h"

#include <cmath>

#include <gtest/gtest.h>

#include "framework/program/long_process.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/solid/solid_fixtures.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

constexpr double OldShellPi = 3.14159265358979323846;
// The fixture's tessellation shortfall (its volume by ADMesh, 4171.99, against 4188.79 for
// the true sphere).
double OldShellBall(double r)
{
  return 4.0 / 3 * OldShellPi * r * r * r * (4171.99 / 4188.79);
}

double OldShellVolume(const TMeshSurface& m)
{
  return m.MeshVolume() * 1000;
}

double OutwardOfVertex(const TMeshVertex& v, const vectord3& centre)
{
  return v.nx * (v.x - centre[0]) + v.ny * (v.y - centre[1]) + v.nz * (v.z - centre[2]);
}

}  // namespace

TEST(HollowOld, InsetJoinsAnInnerWallFacingTheCavity)
{
  TMeshSurface sphere;
  LoadSolidFixture(sphere, "hollow_sphere");
  const int32_t triangles = sphere.TriangleCount();
  const double outer = OldShellVolume(sphere);
  ActiveSelection = 3;
  const int32_t added = HollowOld(sphere, 0, 2, 60, true, nullptr);
  ActiveSelection = 1;
  ASSERT_GT(added, 0);
  EXPECT_EQ(sphere.TriangleCount(), triangles + added);
  EXPECT_EQ(OpenHalfEdges(sphere), 0);
  EXPECT_EQ(Components(sphere), 2);
  EXPECT_NEAR(OldShellVolume(sphere), outer - OldShellBall(8), 0.03 * OldShellBall(8));
  EXPECT_EQ(sphere.groupingTris[size_t(triangles - 1)], 0);
  EXPECT_EQ(sphere.groupingTris[size_t(triangles)], 3);
  EXPECT_GT(OutwardOfVertex(sphere.vertices[0], {0, 0, 0}), 0);
  EXPECT_LT(OutwardOfVertex(sphere.vertices.back(), {0, 0, 0}), 0);
}

TEST(HollowOld, OffsetTurnsTheMeshIntoTheInnerWall)
{
  TMeshSurface sphere;
  LoadSolidFixture(sphere, "hollow_sphere");
  const int32_t triangles = sphere.TriangleCount();
  ASSERT_GT(sphere.HollowOld(1, 2, 60, false, nullptr), 0);
  EXPECT_EQ(OpenHalfEdges(sphere), 0);
  EXPECT_LT(OutwardOfVertex(sphere.vertices[0], {0, 0, 0}), 0);
  EXPECT_NEAR(OldShellVolume(sphere), OldShellBall(12) - OldShellBall(10), 0.05 * OldShellBall(10));
  for (size_t t = size_t(triangles); t < sphere.groupingTris.size(); ++t)
    ASSERT_EQ(sphere.groupingTris[t], 0);
  // The bounds grew to the outer wall.
  EXPECT_GT(sphere.boundingCoords[1][0], 11.5);
}

// A box with its corners on the grid's voxel centres: rays through its faces' diagonals and
// edges meet them on triangle sides and corners, and each crossing still counts once, so
// the inner wall is one closed box of side 10 - 2 * 2 (corners rounded: not beyond it).
TEST(HollowOld, RaysThroughTriangleSidesCountOnce)
{
  TMeshSurface box;
  BuildBox(box, {0, 0, 0}, {10, 10, 10});
  const int32_t triangles = box.TriangleCount();
  ASSERT_GT(HollowOld(box, 0, 2, 40, false, nullptr), 0);
  EXPECT_EQ(OpenHalfEdges(box), 0);
  EXPECT_EQ(Components(box), 2);
  EXPECT_NEAR(OldShellVolume(box), 1000 - 216, 0.03 * 216);
  for (size_t k = 8; k < box.vertices.size(); ++k) {
    const TMeshVertex& v = box.vertices[k];
    for (const float c : {v.x, v.y, v.z}) {
      EXPECT_GT(c, 2 - 0.3);
      EXPECT_LT(c, 8 + 0.3);
    }
  }
  EXPECT_GT(box.TriangleCount(), triangles);
}

TEST(HollowOld, WallIsInWorldUnitsThroughTheMatrixScale)
{
  TMeshSurface sphere;
  LoadSolidFixture(sphere, "hollow_sphere");
  sphere.theMatrix = MatrixIdentity4x4D();
  sphere.theMatrix[0] = sphere.theMatrix[5] = sphere.theMatrix[10] = 2;
  const double outer = OldShellVolume(sphere);
  ASSERT_GT(HollowOld(sphere, 0, 4, 60, false, nullptr), 0);
  // Wall 4 in the world is 2 in the mesh: the cavity is the ball of radius 16 in the world.
  EXPECT_NEAR(OldShellVolume(sphere), outer - 8 * OldShellBall(8), 0.03 * 8 * OldShellBall(8));
}

TEST(HollowOld, NothingToDoOrAStopChangesNothing)
{
  TMeshSurface sphere, before, empty;
  LoadSolidFixture(sphere, "hollow_sphere");
  before.CopyDataFrom(sphere);
  EXPECT_EQ(HollowOld(sphere, 0, 0, 60, false, nullptr), -1);
  EXPECT_EQ(HollowOld(sphere, 1, -2, 60, false, nullptr), -1);
  EXPECT_EQ(HollowOld(empty, 0, 2, 60, false, nullptr), -1);
  LongProcessStop = true;
  EXPECT_EQ(HollowOld(sphere, 0, 2, 60, false, nullptr), -1);
  LongProcessStop = false;
  EXPECT_TRUE(SameGeometry(sphere, before));
  // A wall deeper than the mesh leaves no inner surface.
  EXPECT_EQ(HollowOld(sphere, 0, 15, 20, false, nullptr), 0);
  EXPECT_TRUE(SameGeometry(sphere, before));
}
