// The position-based drop against hand-worked first steps: free fall over thirty substeps,
// the decay of spin about the plane normal, a resting face, the scale of the pose, the
// movement constraints.

#include <algorithm>
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "math/geometry/matrix_decompose.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/quaternion_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/solid/solid_fixtures.h"

namespace {

constexpr double PbdStep = 1.0 / 120;

TEST(DropOnPlanePBD, FreeFallFromRest)
{
  for (const int32_t axis : {2, 0}) {
    TMeshSurface m;
    BuildBox(m, {200, 200, 200}, {201, 202, 203});
    m.CalcDynamicsVariables();
    const vectord3 before = MatrixTransformPoint3D(m.CG, m.theMatrix);
    m.DropOnPlanePBD(axis, PbdStep);
    // Thirty substeps of 1/3600 s: v = -817.5, the centre falls 98100 * 465 / 3600^2.
    EXPECT_NEAR(m.velocity[size_t(axis)], -817.5, 1e-9);
    const vectord3 after = MatrixTransformPoint3D(m.CG, m.theMatrix);
    EXPECT_NEAR(after[size_t(axis)] - before[size_t(axis)], -98100.0 * 465 / (3600.0 * 3600), 1e-9);
    EXPECT_NEAR(after[size_t(1)], before[1], 1e-9);
    EXPECT_EQ(m.omega, (vectord3{0, 0, 0}));
  }
}

TEST(DropOnPlanePBD, SpinAboutThePlaneNormalDecays)
{
  TMeshSurface m;
  BuildBox(m, {0, 0, 500}, {2, 2, 501});
  m.CalcDynamicsVariables();
  m.omega = {0, 0, 1};
  m.DropOnPlanePBD(2, PbdStep);
  EXPECT_NEAR(m.omega[2], std::pow(0.99, 30), 1e-6);
}

TEST(DropOnPlanePBD, RestingFaceDoesNotSinkOrRebound)
{
  TMeshSurface m;
  BuildBox(m, {0, 0, 0.5}, {4, 4, 2});
  m.CalcDynamicsVariables();
  for (int i = 0; i < 120; ++i) {
    m.DropOnPlanePBD(2, PbdStep);
    ASSERT_LE(m.velocity[2], 0);
  }
  EXPECT_NEAR(m.HeightBelowPlane(2), 0, 5e-3);
  const vectord3 centre = MatrixTransformPoint3D(m.CG, m.theMatrix);
  EXPECT_NEAR(centre[2], 0.75, 1e-2);
}

TEST(DropOnPlanePBD, ACornerContactTurnsTheBodyAndScaleIsKept)
{
  TMeshSurface m;
  BuildBox(m, {0, 0, 0}, {2, 1, 1});
  m.theMatrix = MatrixRotationAxis4x4D(0.4, 1, 1, 0);
  for (size_t c = 0; c < 11; ++c)
    if (c % 4 != 3) m.theMatrix[c] *= 2;
  // The lowest corner 0.01 below the plane, off the line below the centre.
  m.theMatrix[14] = -m.HeightBelowPlane(2) - 0.01;
  m.CalcDynamicsVariables();
  m.DropOnPlanePBD(2, PbdStep);
  EXPECT_GT(VectorLength3D(m.omega), 1e-3);
  for (int i = 0; i < 29; ++i) m.DropOnPlanePBD(2, PbdStep);
  EXPECT_NEAR(m.pose.s[0], 2, 1e-12);
  const TMatrixComponents parts = MatrixDecompose4x4D(m.theMatrix);
  EXPECT_NEAR(parts.scale[1], 2, 1e-9);
  EXPECT_GT(m.HeightBelowPlane(2), -0.05);
}

// Each case sets the locks, then drops a box held high for one step (its centre falls as
// in free fall unless z is locked) and the tilted body of the corner contact for thirty
// (it turns unless rotation is locked, and is then pushed out without turning).
TEST(DropOnPlanePBD, LockedAxesTakeNeitherMotionNorCorrection)
{
  struct Case {
    const char* name;
    std::array<bool, 3> translation, rotation;
    bool falls, turns;
  };
  const Case cases[] = {
      {"free", {false, false, false}, {false, false, false}, true, true},
      {"x and y locked", {true, true, false}, {false, false, false}, true, true},
      {"z locked", {false, false, true}, {false, false, false}, false, true},
      {"rotation locked", {false, false, false}, {true, true, true}, true, false},
  };
  for (const Case& c : cases) {
    DynamicsLockTranslation = c.translation;
    DynamicsLockRotation = c.rotation;

    TMeshSurface high;
    BuildBox(high, {200, 200, 200}, {201, 202, 203});
    high.CalcDynamicsVariables();
    const double before = MatrixTransformPoint3D(high.CG, high.theMatrix)[2];
    high.DropOnPlanePBD(2, PbdStep);
    const double fall = MatrixTransformPoint3D(high.CG, high.theMatrix)[2] - before;
    EXPECT_NEAR(fall, c.falls ? -98100.0 * 465 / (3600.0 * 3600) : 0, 1e-9) << c.name;

    TMeshSurface tilted;
    BuildBox(tilted, {0, 0, 0}, {2, 1, 1});
    tilted.theMatrix = MatrixRotationAxis4x4D(0.4, 1, 1, 0);
    tilted.theMatrix[14] = -tilted.HeightBelowPlane(2) - 0.01;
    const TMatrix4d start = tilted.theMatrix;
    tilted.CalcDynamicsVariables();
    for (int i = 0; i < 30; ++i) tilted.DropOnPlanePBD(2, PbdStep);
    double turned = 0;
    for (size_t k = 0; k < 11; ++k)
      if (k % 4 != 3) turned = std::max(turned, std::fabs(tilted.theMatrix[k] - start[k]));
    EXPECT_EQ(turned > 1e-4, c.turns) << c.name << ": " << turned;
    if (!c.turns) {
      EXPECT_LT(turned, 1e-12) << c.name;
      EXPECT_GT(tilted.HeightBelowPlane(2), -0.05) << c.name;
    }
  }
  DynamicsLockTranslation = {false, false, false};
  DynamicsLockRotation = {false, false, false};
}

TEST(DropOnPlanePBD, BodyWithoutAreaFallsWithoutNaN)
{
  TMeshSurface line;
  BuildBox(line, {0, 0, -1}, {0, 0, 1});
  line.CalcDynamicsVariables();
  line.DropOnPlanePBD(2, PbdStep);
  for (const double e : line.theMatrix) EXPECT_TRUE(std::isfinite(e));
}

}  // namespace
