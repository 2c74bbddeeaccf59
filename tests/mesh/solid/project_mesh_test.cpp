// Projecting a mesh onto another: a small sphere turned and placed by its own matrix lands
// on a larger sphere placed by another (every vertex at the larger radius, no nearer to
// the centre than the nearest facet plane, in world coordinates); refusals and a stop
// leave the mesh as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "framework/program/long_process.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

// The icospheres' vertices lie on the sphere of radius 100.
constexpr double SphereRadius = 100;

// The smallest distance from centre to the plane of a triangle of m (world): no point of
// m's surface lies nearer to centre.
double NearestPlane(const TMeshSurface& m, const vectord3& centre)
{
  double nearest = SphereRadius;
  for (size_t t = 0; t < m.edges.size(); t += 3) {
    vectord3 c[3];
    for (size_t k = 0; k < 3; ++k) {
      const TMeshVertex& v = m.vertices[size_t(m.edges[t + k].v)];
      c[k] = MatrixTransformPoint3D({v.x, v.y, v.z}, m.theMatrix);
    }
    const vectord3 n = VectorCross3D(VectorSub3D(c[1], c[0]), VectorSub3D(c[2], c[0]));
    nearest = std::min(nearest, std::abs(VectorDot3D(n, VectorSub3D(c[0], centre))) / VectorLength3D(n));
  }
  return nearest;
}

TLongProcessStruct Onto(TMeshSurface& target)
{
  TLongProcessStruct s;
  s.obj = &target;
  return s;
}

TEST(ProjectMesh, ASmallSphereLandsOnTheLargerOneInWorldCoordinates)
{
  TMeshSurface small, large;
  ASSERT_TRUE(small.CreateShape(1));  // 80 faces, radius 100
  ASSERT_TRUE(large.CreateShape(3));
  // The small one at half size, turned off the icosphere's axes, moved by (30, 0, 0);
  // the large one moved by (0, -20, 10).
  TMatrix4d turn = MatrixRotationAxis4x4D(0.7, 1 / std::sqrt(14.0), 2 / std::sqrt(14.0), 3 / std::sqrt(14.0));
  for (int i = 0; i < 12; ++i) turn[size_t(i)] *= (i % 4 == 3) ? 1 : 0.5;
  turn[12] = 30;
  small.theMatrix = turn;
  large.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 0, -20, 10, false);
  const vectord3 centre{0, -20, 10};
  const double nearest = NearestPlane(large, centre);
  ASSERT_GT(nearest, 99);
  small.Dirty = false;
  TLongProcessStruct s = Onto(large);
  small.ProjectMesh(s);
  EXPECT_EQ(s.returnType, rtOK);
  for (const TMeshVertex& v : small.vertices) {
    const vectord3 world = MatrixTransformPoint3D({v.x, v.y, v.z}, small.theMatrix);
    const double r = VectorDistance3D(world, centre);
    EXPECT_LE(r, SphereRadius + 1e-3);
    EXPECT_GE(r, nearest - 1e-3);
  }
  EXPECT_TRUE(small.Dirty);
  // The bounding box follows: the vertices now reach half as far again in their own frame.
  EXPECT_GT(small.boundingCoords[1][0] - small.boundingCoords[0][0], 300);

  // A vertex already on the target stays where it is, also through the plain form.
  const std::vector<TMeshVertex> onTarget = small.vertices;
  small.ProjectMesh(s);
  small.ProjectMeshOld(large, nullptr);
  for (size_t i = 0; i < onTarget.size(); ++i) {
    EXPECT_NEAR(small.vertices[i].x, onTarget[i].x, 1e-3);
    EXPECT_NEAR(small.vertices[i].z, onTarget[i].z, 1e-3);
  }
  // The plain form puts a fresh copy where the long one did.
  TMeshSurface again;
  ASSERT_TRUE(again.CreateShape(1));
  again.theMatrix = turn;
  again.ProjectMeshOld(large, nullptr);
  for (size_t i = 0; i < onTarget.size(); ++i) {
    EXPECT_NEAR(again.vertices[i].x, onTarget[i].x, 1e-3);
    EXPECT_NEAR(again.vertices[i].y, onTarget[i].y, 1e-3);
  }
}

TEST(ProjectMesh, ItselfAnEmptyTargetAndStopChangeNothing)
{
  TMeshSurface mesh, empty, target;
  ASSERT_TRUE(mesh.CreateShape(1));
  ASSERT_TRUE(target.CreateShape(2));
  for (TMeshVertex& v : target.vertices) v.x *= 2;
  TMeshSurface original;
  original.CopyDataFrom(mesh);
  mesh.Dirty = false;

  TLongProcessStruct self = Onto(mesh);
  mesh.ProjectMesh(self);
  EXPECT_EQ(self.returnType, rtOK);
  EXPECT_FALSE(mesh.Dirty) << "projected onto itself: nothing happens";

  TLongProcessStruct none = Onto(empty);
  mesh.ProjectMesh(none);
  EXPECT_EQ(none.returnType, rtFatal);
  EXPECT_EQ(none.errorCode, EC_NoMeshData);

  LongProcessStop = true;
  TLongProcessStruct stopped = Onto(target);
  mesh.ProjectMesh(stopped);
  LongProcessStop = false;
  EXPECT_EQ(stopped.errorCode, EC_UserCancelled);
  EXPECT_TRUE(SameGeometry(mesh, original));
  EXPECT_FALSE(mesh.Dirty);
}

}  // namespace
