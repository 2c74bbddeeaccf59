// The tumble onto a coordinate plane: a tilted box comes to rest on a face (hand-worked:
// four corners at height 0, four at its side length), a resting box does not move, the
// redraws, and the hull guard.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/rotation_builders.h"
#include "mesh/solid/solid_fixtures.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

class DrawCounter : public TMainServices {
public:
  DrawCounter() { InstallMainServices(this); }
  ~DrawCounter() override { InstallMainServices(nullptr); }
  void DrawDisplay() override { ++draws; }
  int draws = 0;
};

// The world coordinate along axis of every vertex, sorted.
std::vector<double> Heights(const TMeshSurface& m, size_t axis)
{
  std::vector<double> h;
  for (const TMeshVertex& v : m.vertices) h.push_back(MatrixTransformPoint3D({v.x, v.y, v.z}, m.theMatrix)[axis]);
  std::sort(h.begin(), h.end());
  return h;
}

TEST(DropOnPlaneTumble, ATiltedBoxComesToRestOnAFace)
{
  for (int32_t plane : {2, 0}) {
    DrawCounter counter;
    TMeshSurface box;
    BuildBox(box, {0, 0, 0}, {2, 2, 2});
    box.theMatrix = MatrixMultiply4x4D(MatrixRotationEulerAbout4x4D(0.3, 0.2, 0.1, 1, 1, 1),
                                       MatrixTranslate4x4D(MatrixIdentity4x4D(), 5, 6, 7, true));
    box.DropOnPlaneTumble(plane, 0.01);
    EXPECT_EQ(counter.draws, 3);
    const std::vector<double> h = Heights(box, size_t(plane));
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(h[i], 0, 1e-4) << plane << " " << i;
    for (size_t i = 4; i < 8; ++i) EXPECT_NEAR(h[i], 2, 1e-4) << plane << " " << i;
    EXPECT_NEAR(box.CG[0], 1, 1e-12);
    EXPECT_NEAR(box.CG[2], 1, 1e-12);
  }
}

TEST(DropOnPlaneTumble, ARestingBoxStaysAndAFlatMeshHasNoHull)
{
  DrawCounter counter;
  TMeshSurface box;
  BuildBox(box, {0, 0, 0}, {2, 3, 4});
  box.DropOnPlaneConvexHull(2, 0);
  const TMatrix4d identity = MatrixIdentity4x4D();
  for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(box.theMatrix[i], identity[i], 1e-9) << i;
  EXPECT_EQ(counter.draws, 3);

  TMeshSurface square;
  BuildMesh(square, {{0, 0, 5}, {1, 0, 6}, {1, 1, 7}, {0, 1, 6}}, {{0, 1, 2}, {0, 2, 3}});
  square.DropOnPlaneConvexHull(2, 0);
  EXPECT_EQ(counter.draws, 3);
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(square.theMatrix[i], identity[i]) << i;
  EXPECT_NEAR(square.CG[0], 0.5, 1e-6);
}

}  // namespace
