// The impulse-based step against hand-worked first steps: free fall, damping, locked axes,
// a resting face, a torque on a turned body, and a box sinking into a static mesh's voxel map.

#include "mesh/solid/rigid_body_step.h"

#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "math/geometry/matrix_decompose.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/solid/solid_fixtures.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

constexpr double RigidStep = 1.0 / 120;

class RigidBodyStep : public ::testing::Test {
protected:
  void SetUp() override
  {
    DynamicsPlane = 2;
    DynamicsVelocityDamping = 80;
    DynamicsPenetration = 5;
    DynamicsLockTranslation = {false, false, false};
    DynamicsLockRotation = {false, false, false};
  }
  void TearDown() override { SetUp(); }

  // One step with gravity along -z as the dynamics command passes it.
  void Step(TMeshSurface& m, const TMeshSurface* statik = nullptr)
  {
    m.SolveDynamicV1(statik, {{0, 0, m.mass * -GravityAcceleration}}, {}, RigidStep);
  }
  static vectord3 Centre(const TMeshSurface& m)
  {
    return MatrixTransformPoint3D(m.CG, m.theMatrix);
  }
};

TEST_F(RigidBodyStep, FreeFallFirstStepAndDamping)
{
  for (const int32_t damping : {80, 100}) {
    DynamicsVelocityDamping = damping;
    TMeshSurface m;
    BuildBox(m, {0, 0, 100}, {1, 2, 103});
    m.CalcDynamicsVariables();
    const vectord3 before = Centre(m);
    Step(m);
    EXPECT_TRUE(m.Impulses.empty());
    // v = -98100 / 120 = -817.5 moves the centre by -817.5 / 120 before damping.
    EXPECT_NEAR(Centre(m)[2] - before[2], -6.8125, 1e-9);
    EXPECT_NEAR(Centre(m)[0], before[0], 1e-12);
    EXPECT_NEAR(m.velocity[2], damping == 80 ? -163.5 : 0, 1e-9);
    EXPECT_EQ(m.omega, (vectord3{0, 0, 0}));
  }
}

TEST_F(RigidBodyStep, LockedTranslationKeepsTheCentre)
{
  DynamicsLockTranslation = {false, false, true};
  TMeshSurface m;
  BuildBox(m, {0, 0, 100}, {1, 1, 101});
  m.CalcDynamicsVariables();
  const vectord3 before = Centre(m);
  for (int i = 0; i < 5; ++i) Step(m);
  EXPECT_NEAR(Centre(m)[2], before[2], 1e-9);
}

TEST_F(RigidBodyStep, FaceRestingOnThePlaneStopsFalling)
{
  // The bottom face 0.001 below the plane: four contacts, a depth under the slop (0.05)
  // gives no bias, so the contacts only cancel the approaching velocity.
  TMeshSurface m;
  BuildBox(m, {0, 0, -0.001}, {2, 2, 1});
  m.CalcDynamicsVariables();
  const vectord3 before = Centre(m);
  Step(m);
  ASSERT_EQ(m.Impulses.size(), 4u);
  for (const TImpulse& c : m.Impulses) {
    EXPECT_EQ(c.cnormal, (vectord3{0, 0, 1}));
    EXPECT_NEAR(c.penetration, 0.001, 1e-6);
    EXPECT_EQ(c.bias, 0);
    EXPECT_GE(c.Pn, 0);
  }
  // The impulses stop once the summed squared normal velocity settles (1e-5 per contact).
  EXPECT_NEAR(m.velocity[2], 0, 1e-3);
  EXPECT_NEAR(Centre(m)[2], before[2], 1e-5);
  EXPECT_NEAR(m.omega[0], 0, 1e-3);

  // Standing exactly on the plane is no contact: the box falls freely.
  TMeshSurface on;
  BuildBox(on, {0, 0, 0}, {2, 2, 1});
  on.CalcDynamicsVariables();
  const vectord3 start = Centre(on);
  Step(on);
  EXPECT_TRUE(on.Impulses.empty());
  EXPECT_NEAR(Centre(on)[2] - start[2], -6.8125, 1e-9);
}

TEST_F(RigidBodyStep, StaticMeshPushesAPenetratingBoxOut)
{
  TMeshSurface ground;
  BuildBox(ground, {-50, -50, -20}, {50, 50, 0});
  ASSERT_TRUE(ground.CreateStaticVoxelmap());
  TMeshSurface m;
  BuildBox(m, {-2, -2, -0.5}, {2, 2, 3.5});
  m.CalcDynamicsVariables();
  Step(m, &ground);
  ASSERT_EQ(m.Impulses.size(), 4u);
  for (const TImpulse& c : m.Impulses) {
    EXPECT_NEAR(c.cnormal[2], 1, 1e-6);
    EXPECT_NEAR(c.penetration, 0.5, 0.01);
  }
  // Pushed out: a bias of 0.2 / dt over the depth less the slop.
  EXPECT_GT(m.velocity[2], 0);
  // Far above the static mesh, outside its map, the box falls freely.
  TMeshSurface high;
  BuildBox(high, {0, 0, 500}, {1, 1, 501});
  high.CalcDynamicsVariables();
  const double z = Centre(high)[2];
  Step(high, &ground);
  EXPECT_TRUE(high.Impulses.empty());
  EXPECT_NEAR(Centre(high)[2] - z, -6.8125, 1e-9);
}

// A box shown at twice its size falls onto a reference mesh far below as the same box at
// its own size would: its world centre drops by the hand-worked first step and moves no
// other way, and its scale stays 2; resting on the reference, it is pushed up, not aside.
TEST_F(RigidBodyStep, AScaledBodyKeepsItsScaleAndFallsStraight)
{
  TMeshSurface ground;
  BuildBox(ground, {-50, -50, -20}, {50, 50, 0});
  ASSERT_TRUE(ground.CreateStaticVoxelmap());
  for (const double z0 : {250.0, -0.25}) {
    SCOPED_TRACE(z0);
    TMeshSurface m;
    BuildBox(m, {-1, -2, z0}, {1, 2, z0 + 2});
    m.theMatrix = MatrixIdentity4x4D();
    m.theMatrix[0] = m.theMatrix[5] = m.theMatrix[10] = 2;
    m.CalcDynamicsVariables();
    const vectord3 middle{0, 0, z0 + 1};
    const vectord3 before = MatrixTransformPoint3D(middle, m.theMatrix);
    Step(m, &ground);
    const vectord3 after = MatrixTransformPoint3D(middle, m.theMatrix);
    const TMatrixComponents parts = MatrixDecompose4x4D(m.theMatrix);
    for (size_t a = 0; a < 3; ++a) EXPECT_NEAR(parts.scale[a], 2, 1e-9) << a;
    EXPECT_NEAR(after[0], before[0], 1e-6);
    EXPECT_NEAR(after[1], before[1], 1e-6);
    if (z0 > 0) {
      EXPECT_TRUE(m.Impulses.empty());
      EXPECT_NEAR(after[2] - before[2], -6.8125, 1e-9);
    } else {
      EXPECT_FALSE(m.Impulses.empty()) << "the bottom face at -0.5 in the reference";
      EXPECT_GT(m.velocity[2], 0);
    }
  }
}

TEST_F(RigidBodyStep, DegenerateBodiesDoNoHarm)
{
  TMeshSurface flat;
  BuildBox(flat, {1, 1, 1}, {1, 1, 1});
  flat.CalcDynamicsVariables();
  const TMatrix4d before = flat.theMatrix;
  Step(flat);
  EXPECT_EQ(flat.theMatrix, before);
  // A body of no area below the plane: no mass, no impulse, no NaN.
  TMeshSurface line;
  BuildBox(line, {0, 0, -1}, {0, 0, 1});
  line.CalcDynamicsVariables();
  Step(line);
  for (const double e : line.theMatrix) EXPECT_TRUE(std::isfinite(e));
  for (const TImpulse& c : line.Impulses) EXPECT_EQ(c.Pn, 0);
}

// A torque on a body turned 30 degrees about z, far from the plane: the angular velocity
// is the torque through the inverse inertia taken along the body's world axes,
// sum of e_i I_ij (e_j . torque), and the body then turns about that world vector while
// its centre stays put.
TEST_F(RigidBodyStep, ATorqueTurnsATurnedBodyAboutItsWorldAxes)
{
  DynamicsVelocityDamping = 0;
  TMeshSurface m;
  BuildBox(m, {0, 0, 100}, {1, 2, 104});
  m.theMatrix = MatrixRotationAxis4x4D(M_PI / 6, 0, 0, 1);
  m.CalcDynamicsVariables();
  std::array<vectord3, 3> axes;
  for (size_t i = 0; i < 3; ++i) {
    vectord3 unit{0, 0, 0};
    unit[i] = 1;
    axes[i] = MatrixTransformDirection3D(unit, m.theMatrix);
  }
  const vectord3 torque{3 / (RigidStep * m.invInertiaTensor[0]), 0, 0};
  vectord3 expected{0, 0, 0};
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = 0; j < 3; ++j)
      expected =
          VectorAdd3D(expected, VectorScale3D(axes[i], RigidStep * m.invInertiaTensor[3 * i + j] *
                                                           VectorDot3D(axes[j], torque)));
  ASSERT_GT(std::fabs(expected[1]), 0.1) << "the box's unequal inertias couple x into y";
  const vectord3 before = Centre(m);
  m.SolveDynamicV1(nullptr, {}, {torque}, RigidStep);
  EXPECT_TRUE(m.Impulses.empty());
  for (size_t a = 0; a < 3; ++a) EXPECT_NEAR(m.omega[a], expected[a], 1e-9) << a;
  for (size_t a = 0; a < 3; ++a) EXPECT_NEAR(Centre(m)[a], before[a], 1e-9) << a;
  // Each body axis moves by dt (w x e) to first order.
  const double turn = VectorLength3D(expected) * RigidStep;
  for (size_t i = 0; i < 3; ++i) {
    vectord3 unit{0, 0, 0};
    unit[i] = 1;
    const vectord3 moved = VectorSub3D(MatrixTransformDirection3D(unit, m.theMatrix), axes[i]);
    const vectord3 predicted = VectorScale3D(VectorCross3D(expected, axes[i]), RigidStep);
    for (size_t a = 0; a < 3; ++a) EXPECT_NEAR(moved[a], predicted[a], turn * turn) << i << a;
  }
}

// Contacts are thinned to 20 per cell of a grid of ten cells along the longest side, or
// cut to the first 500 found, whichever list is longer.
TEST_F(RigidBodyStep, ContactsAreThinnedPerCellOrCutToTheFirstFound)
{
  // A 25 x 25 patch of vertices just below the plane; a far triangle above sets the box.
  const auto patch = [](TMeshSurface& m, double spacing) {
    std::vector<vector3> pts;
    std::vector<Tri> tris;
    constexpr int32_t side = 25;
    for (int32_t i = 0; i < side; ++i)
      for (int32_t j = 0; j < side; ++j) pts.push_back({float(j * spacing), float(i * spacing), -0.001f});
    for (int32_t i = 0; i + 1 < side; ++i)
      for (int32_t j = 0; j + 1 < side; ++j) {
        const int32_t a = i * side + j;
        tris.push_back({a, a + 1, a + side + 1});
        tris.push_back({a, a + side + 1, a + side});
      }
    const int32_t far = int32_t(pts.size());
    pts.insert(pts.end(), {{100, 100, 50}, {101, 100, 50}, {100, 101, 50}});
    tris.push_back({far, far + 1, far + 2});
    BuildMesh(m, pts, tris);
    m.CalculateBoundingCoords();
    m.CalcDynamicsVariables();
  };
  // All 625 in one cell of 10 units: the thinned list keeps 20, the first-found 500.
  TMeshSurface crowded;
  patch(crowded, 0.01);
  Step(crowded);
  ASSERT_EQ(crowded.Impulses.size(), 500u);
  for (size_t k = 0; k < 500; ++k) ASSERT_EQ(crowded.Impulses[k].vertex, int32_t(k));
  // Spread over the box, at most 20 (here 9) in any cell: every one of them takes part.
  TMeshSurface spread;
  patch(spread, 100.0 / 24);
  Step(spread);
  EXPECT_EQ(spread.Impulses.size(), 625u);
}

// The plane form: gravity built in along the plane it is given, no damping; the same
// hand-worked first step, and a box dropped along x comes to rest on the plane x = 0
// whatever the dynamics plane.
TEST_F(RigidBodyStep, DropOnPlaneFallsUndampedOntoItsOwnPlane)
{
  TMeshSurface m;
  BuildBox(m, {100, 0, 0}, {103, 1, 2});
  m.CalcDynamicsVariables();
  const vectord3 before = Centre(m);
  DropOnPlane(m, 0, RigidStep);
  EXPECT_TRUE(m.Impulses.empty());
  EXPECT_NEAR(Centre(m)[0] - before[0], -6.8125, 1e-9);
  EXPECT_NEAR(m.velocity[0], -817.5, 1e-9);
  EXPECT_NEAR(Centre(m)[2], before[2], 1e-12);
  for (int i = 0; i < 240; ++i) m.DropOnPlane(0, RigidStep);
  ASSERT_FALSE(m.Impulses.empty());
  for (const TImpulse& c : m.Impulses) EXPECT_EQ(c.cnormal, (vectord3{1, 0, 0}));
  double lowest = 1e30;
  for (const TMeshVertex& v : m.vertices)
    lowest = std::min(lowest, MatrixTransformPoint3D({v.x, v.y, v.z}, m.theMatrix)[0]);
  EXPECT_NEAR(lowest, 0, 0.5) << "resting on x = 0, not fallen through";
  EXPECT_LT(std::fabs(m.velocity[0]), 100.0);
}

}  // namespace
