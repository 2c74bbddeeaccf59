/*
 * Works single particles through hand-computed steps. Euler turns the accumulated force into
 * velocity and position through the mass, while the quasi-static and direct moves leave mass and
 * velocity out. SaveState fixes the state that RestoreState and a restoring Euler return to. A
 * particle in mode 1 ignores every move but still sums its forces.
 */
#include <gtest/gtest.h>

#include "softbody/sb_particle.h"

TEST(SBParticle, EulerMovesByHalfAccelerationTermAfterTheVelocity)
{
  TSBParticle p;
  p.AddForce({2, 0, 0});
  p.Euler(0.1, false);
  // A new particle has mass 2, so force 2 gives acceleration 1 and, after 0.1, velocity 0.1.
  EXPECT_FLOAT_EQ(p.vel[0], 0.1f);
  // 0.1 * 0.1 (new velocity) + 1 * 0.01 / 2
  EXPECT_FLOAT_EQ(p.pos[0], 0.015f);
  EXPECT_EQ(p.pos[1], 0.0f);
}

TEST(SBParticle, EulerWithRestoreStartsFromTheSavedState)
{
  TSBParticle p;
  p.vel = {1, 2, 3};
  p.SaveState();
  p.pos = {5, 5, 5};
  p.vel = {0, 0, 0};
  p.Euler(0.5, true);
  // Saved position 0 plus saved velocity 1 times 0.5; the overwritten values play no part.
  EXPECT_FLOAT_EQ(p.pos[0], 0.5f);
  EXPECT_FLOAT_EQ(p.pos[2], 1.5f);
}

TEST(SBParticle, QuasiStaticAndUpdatePositionIgnoreMassAndVelocity)
{
  TSBParticle p;
  p.mass = 7;
  p.vel = {0.5f, 0, 0};
  p.AddForce({100, 0, 0});
  p.QuasiStatic(0.001, true);
  // 100 * 0.001, not divided by the mass of 7.
  EXPECT_FLOAT_EQ(p.pos[0], 0.1f);
  EXPECT_EQ(p.vel, (vector3{0.5f, 0, 0}));
  p.UpdatePosition({0.25, -1, 2});
  EXPECT_FLOAT_EQ(p.pos[0], 0.35f);
  EXPECT_EQ(p.pos[1], -1.0f);
  EXPECT_EQ(p.pos[2], 2.0f);
}

TEST(SBParticle, FixedParticleNeverMovesButAccumulatesForce)
{
  TSBParticle p;
  p.mode = 1;
  p.pos = {1, 2, 3};
  p.vel = {1, 1, 1};
  p.AddForce({4, 5, 6});
  p.AddForce({1, 0, 0});
  p.Euler(0.1, false);
  p.UpdatePositionFromInit({9, 9, 9});
  p.QuasiStatic(0.1, false);
  p.UpdatePosition({9, 9, 9});
  EXPECT_EQ(p.pos, (vector3{1, 2, 3}));
  EXPECT_EQ(p.vel, (vector3{1, 1, 1}));
  EXPECT_EQ(p.force, (vectord3{5, 5, 6}));
  p.ClearForce();
  EXPECT_EQ(p.force, (vectord3{0, 0, 0}));
}

TEST(SBParticle, RestoreReturnsExactlyToTheSavedSingles)
{
  TSBParticle p;
  p.pos = {0.1f, 1e-7f, 123.4567f};
  p.vel = {0.3f, 0, -2};
  p.SaveState();
  p.accel = {1, 2, 3};
  for (int i = 0; i < 50; ++i) {
    p.AddForce({0.37, -1.1, 2});
    p.Euler(0.013, false);
  }
  p.RestoreState();
  // Compared exactly, since rounding from the fifty steps must not reach the saved values.
  EXPECT_EQ(p.pos, (vector3{0.1f, 1e-7f, 123.4567f}));
  EXPECT_EQ(p.vel, (vector3{0.3f, 0, -2}));
  EXPECT_EQ(p.accel, (vector3{0, 0, 0}));
  p.UpdatePositionFromInit({1, 0, 0});
  EXPECT_FLOAT_EQ(p.pos[0], 1.1f);
}
