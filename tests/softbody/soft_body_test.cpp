#include <chrono>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"
#include "softbody/softbody_fixtures.h"

namespace {

// Kinetic plus elastic energy: sum of m v^2 / 2 and u^T K u / 2 = -f . u / 2 over the
// elements.
double Energy(TSoftBody& body)
{
  double e = 0;
  for (const TSBParticle& p : body.vertices)
    for (size_t a = 0; a < 3; ++a) e += 0.5 * p.mass * double(p.vel[a]) * p.vel[a];
  for (TTetraSoft& t : body.tetras) {
    t.ComputeForcesStiffness();
    for (size_t k = 0; k < 4; ++k) {
      const TSBParticle& p = body.vertices[size_t(t.vIdx[k])];
      for (size_t a = 0; a < 3; ++a) e -= 0.5 * t.forces[k][a] * (double(p.pos[a]) - p.pos0[a]);
    }
  }
  return e;
}

}  // namespace

// "Create Soft Body": an empty body named from its template with the colour of the default
// colour index; valid even without particles.
TEST(SoftBody, ANewBodyIsEmptyNamedAndColouredByTheDefaultIndex)
{
  const int32_t savedIndex = DefaultObjectColorIndex;
  DefaultObjectColorIndex = 3;
  const TSoftBody body;
  DefaultObjectColorIndex = savedIndex;
  EXPECT_EQ(body.name, "Soft Body 1");
  const tagRGBTRIPLE expected = DefaultObjectColors[3];
  EXPECT_EQ(body.color().rgbtRed, expected.rgbtRed);
  EXPECT_EQ(body.color().rgbtGreen, expected.rgbtGreen);
  EXPECT_EQ(body.color().rgbtBlue, expected.rgbtBlue);
  EXPECT_TRUE(body.isExternal);
  EXPECT_TRUE(body.HasValidData());
  EXPECT_FALSE(body.isRunning);
  EXPECT_FALSE(body.isReadyForFEM);
  EXPECT_EQ(body.loops, 0);
  EXPECT_TRUE(body.vertices.empty() && body.tetras.empty() && body.hexas.empty());
}

// Without pull a body of tetrahedra at its saved shape and at rest feels no element force,
// so explicit steps leave it where it is. Pulled, it moves; ResetShape brings back the saved
// shape and makes the next implicit step rebuild its system.
TEST(SoftBody, ARestingBodyStaysAndResetReturnsToTheSavedShape)
{
  TSoftBody body;
  BuildTetraBeam(body, 3, 1, 1, 1.0f, true);
  {
    TFixedPullHost still({0, 0, 0});
    for (int i = 0; i < 3; ++i) body.ApplyTimeStep(0.01f);
  }
  for (const TSBParticle& p : body.vertices) {
    EXPECT_EQ(p.pos, p.pos0);
    EXPECT_EQ(p.vel, (vector3{0, 0, 0}));
  }
  {
    TFixedPullHost pulled({-3, 0, -10});
    for (int i = 0; i < 3; ++i) body.ApplyTimeStep(0.01f);
  }
  bool moved = false;
  for (const TSBParticle& p : body.vertices) moved = moved || p.pos != p.pos0;
  ASSERT_TRUE(moved);
  body.isReadyForFEM = true;
  body.ResetShape();
  EXPECT_FALSE(body.isReadyForFEM);
  for (const TSBParticle& p : body.vertices) {
    EXPECT_EQ(p.pos, p.pos0);
    EXPECT_EQ(p.vel, (vector3{0, 0, 0}));
  }
}

TEST(SoftBody, UndampedExplicitRunKeepsItsEnergyBounded)
{
  TFixedPullHost host({0, 0, 0});
  TSoftBody body;
  BuildTetraBeam(body, 6, 2, 2, 1.0f, true);
  // A bent start at rest: free particles lifted by 0.02 x^2.
  for (TSBParticle& p : body.vertices)
    if (p.mode == 0) p.pos[2] += 0.02f * p.pos[0] * p.pos[0];
  const double e0 = Energy(body);
  ASSERT_GT(e0, 0);
  double highest = e0, lowest = e0;
  for (int step = 0; step < 40; ++step) {
    body.ApplyTimeStep(0.02f);
    const double e = Energy(body);
    highest = std::max(highest, e);
    lowest = std::min(lowest, e);
  }
  EXPECT_LE(highest, e0 * 1.001);
  EXPECT_GT(lowest, 0.0);
  EXPECT_EQ(body.loops, 40);
  EXPECT_EQ(host.readouts.back(), "40");
  // The fixed end stays.
  for (const TSBParticle& p : body.vertices)
    if (p.mode == 1) {
      EXPECT_EQ(p.pos, p.pos0);
    }
}

TEST(SoftBody, ExplicitPullActsOnParticleTwentyOrTheLast)
{
  TFixedPullHost host({-1, 0, -2});
  for (size_t count : {size_t(8), size_t(21), size_t(30)}) {
    TSoftBody body;
    body.vertices.assign(count, TSBParticle{});
    body.ApplyTimeStep(0.01f);
    const size_t pulled = count > 20 ? 20 : count - 1;
    for (size_t i = 0; i < count; ++i) {
      if (i == pulled) {
        EXPECT_LT(body.vertices[i].pos[0], 0) << count;
        EXPECT_LT(body.vertices[i].pos[2], body.vertices[i].pos[0]) << count;
        EXPECT_EQ(body.vertices[i].pos[1], 0) << count;
      } else {
        EXPECT_EQ(body.vertices[i].pos, (vector3{0, 0, 0})) << count << " " << i;
      }
    }
  }
  TSoftBody empty;
  empty.ApplyTimeStep(0.01f);
  EXPECT_EQ(empty.loops, 1);
}

// Each sub-step moves a lone particle by 0.001 times the pull; the run lasts just over
// 30 ms and the read-out gives its sub-steps.
TEST(SoftBody, QuasiStaticRelaxationIsTimeBoxed)
{
  TFixedPullHost host({-1, 0, -2});
  TSoftBody body;
  body.vertices.assign(1, TSBParticle{});
  const auto start = std::chrono::steady_clock::now();
  body.ApplyTimeStepStatic(123.0f);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GT(took, std::chrono::milliseconds(30));
  EXPECT_LT(took, std::chrono::milliseconds(1000));
  ASSERT_GE(body.loops, 1);
  EXPECT_EQ(host.readouts.back(), std::to_string(body.loops));
  // Single positions: the rounding of each sub-step adds up over the many sub-steps.
  EXPECT_NEAR(body.vertices[0].pos[0], -0.001 * body.loops, 2e-5 * body.loops);
  EXPECT_NEAR(body.vertices[0].pos[2], -0.002 * body.loops, 4e-5 * body.loops);
  EXPECT_FALSE(body.isRunning);
}

// A stretched cube with one corner held relaxes towards its rest length without moving
// the held corner.
TEST(SoftBody, QuasiStaticRelaxationShortensAStretchedCube)
{
  TFixedPullHost host({0, 0, 0});
  TSoftBody body;
  BuildUnitCube(body);
  body.vertices[0].mode = 1;
  for (size_t k : {1, 2, 5, 6}) body.vertices[k].pos[0] += 0.1f;
  body.ApplyTimeStepStatic(0);
  EXPECT_EQ(body.vertices[0].pos, body.vertices[0].pos0);
  const float stretch = body.vertices[1].pos[0] - body.vertices[0].pos[0];
  EXPECT_LT(stretch, 1.1f);
  EXPECT_GT(stretch, 0.9f);
}

// The running simulation steps every body by the implicit solve: a body of hexahedra has
// no stiffness there, so its free particles stay at their rest shape however hard it is
// pulled. The explicit step still moves it.
TEST(SoftBody, TheImplicitSolveLeavesAHexahedralBodyAtRest)
{
  TFixedPullHost host({-5, 0, -20});
  TSoftBody body;
  BuildUnitCube(body);
  body.vertices[0].mode = 1;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(body.ImplicitSolveTetraFEM().Ok());
  EXPECT_TRUE(body.isReadyForFEM);
  for (const TSBParticle& p : body.vertices) EXPECT_EQ(p.pos, p.pos0);
  body.ApplyTimeStep(0.005f);
  EXPECT_LT(body.vertices[7].pos[2], body.vertices[7].pos0[2]);
  body.ResetShape();
  for (const TSBParticle& p : body.vertices) EXPECT_EQ(p.pos, p.pos0);
}

TEST(SoftBody, FreezeTranslationMovesTheRestShape)
{
  TSoftBody body;
  BuildTetraBeam(body, 2, 1, 1, 1.0f, true);
  body.theMatrix = MatrixIdentity4x4D();
  body.theMatrix[12] = 5;
  body.theMatrix[14] = -2;
  body.isReadyForFEM = true;
  body.FreezeTransform();
  EXPECT_TRUE(MatrixIsIdentity4x4D(body.theMatrix));
  EXPECT_FALSE(body.isReadyForFEM);
  EXPECT_EQ(body.vertices[0].pos0, (vector3{5, 0, -2}));
  EXPECT_DOUBLE_EQ(body.boundingCoords[0][0], 5);
  EXPECT_DOUBLE_EQ(body.boundingCoords[1][0], 7);
  EXPECT_DOUBLE_EQ(body.boundingCoords[1][2], -1);
}

TEST(SoftBody, MirroringFreezeIsAppliedOnceAndKeepsElementsValid)
{
  TSoftBody body;
  BuildTetraBeam(body, 2, 1, 1, 1.0f, true);
  const std::vector<TSBParticle> before = body.vertices;
  body.theMatrix = MatrixIdentity4x4D();
  body.theMatrix[0] = -1;
  ASSERT_EQ(body.SnapshotForUndo({uatMeshAll}, "Freeze Transform").returnType, rtOK);
  body.FreezeTransform();
  EXPECT_TRUE(MatrixIsIdentity4x4D(body.theMatrix));
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(body.vertices[i].pos[0], -before[i].pos[0]);
    EXPECT_EQ(body.vertices[i].pos0[0], -before[i].pos[0]);
  }
  for (const TTetraSoft& t : body.tetras) EXPECT_GT(TetraVolume(body, t), 0);

  // Undo brings back the matrix, the particles and the corner order.
  EXPECT_EQ(body.ObjectUndo().returnType, rtOK);
  EXPECT_EQ(body.theMatrix[0], -1);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(body.vertices[i].pos, before[i].pos);
  for (const TTetraSoft& t : body.tetras) EXPECT_GT(TetraVolume(body, t), 0);
}

TEST(SoftBody, FlatteningFreezeIsRefusedAndChangesNothing)
{
  TSoftBody body;
  BuildTetraBeam(body, 2, 1, 1, 1.0f, true);
  const std::vector<TSBParticle> before = body.vertices;
  body.theMatrix = MatrixIdentity4x4D();
  body.theMatrix[10] = 0;
  EXPECT_THROW(body.FreezeTransform(), ESoftBodyError);
  EXPECT_EQ(body.theMatrix[10], 0);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(body.vertices[i].pos, before[i].pos);
    EXPECT_EQ(body.vertices[i].pos0, before[i].pos0);
  }
  for (const TTetraSoft& t : body.tetras) EXPECT_GT(TetraVolume(body, t), 0);
}

TEST(SoftBody, ClipBoxFollowsTheBounds)
{
  TSoftBody body;
  BuildTetraBeam(body, 2, 1, 1, 1.0f, false);
  EXPECT_EQ(body.clip, body.boundingCoords);
  body.clip = {{{-5, 0.5, 0}, {1, 9, 1}}};
  body.CalculateBoundingCoords();
  EXPECT_DOUBLE_EQ(body.clip[0][0], 0);
  EXPECT_DOUBLE_EQ(body.clip[0][1], 0.5);
  EXPECT_DOUBLE_EQ(body.clip[1][1], 1);
  EXPECT_DOUBLE_EQ(body.clip[1][0], 1);
}
