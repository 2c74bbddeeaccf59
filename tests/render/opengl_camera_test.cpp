/*
 * Exercises the orbit camera by turning, moving and re-aiming a fresh TOpenGlCamera, then
 * comparing its vectors and the shared matrix stacks with known poses. Turns show up in eye, side
 * and up, while Translate and LookAt show up in pos. Matrix results are read from the global
 * ModelViewStack, so the fixture sets the render foundation up before a test body constructs its
 * camera. The last test chains the turns and a move, and compares the outcome with stored
 * reference values.
 */
#include "render/opengl_camera.h"

#include <cmath>

#include <gtest/gtest.h>

#include "reference_data.h"
#include "render/matrix_stack.h"
#include "render/render_foundation.h"

namespace {

constexpr float kPi = 3.14159265358979f;

class Camera : public ::testing::Test {
protected:
  void SetUp() override { InitRenderFoundation(); }
  void TearDown() override { FinalizeRenderFoundation(); }
};

// A tolerance of 0 demands exact equality, which suits values that are stored or left alone rather
// than computed by a rotation.
void ExpectCameraVec(const vector3& v, float x, float y, float z, float tol = 1e-5f)
{
  EXPECT_NEAR(v[0], x, tol);
  EXPECT_NEAR(v[1], y, tol);
  EXPECT_NEAR(v[2], z, tol);
}

// Applies a column-major matrix to a point: elements 12 to 14 are the translation. The fourth row
// is ignored, so this is valid for affine matrices only.
std::array<double, 3> Map(const TMatrix4d& m, double x, double y, double z)
{
  std::array<double, 3> r;
  for (int j = 0; j < 3; ++j) r[j] = x * m[j] + y * m[4 + j] + z * m[8 + j] + m[12 + j];
  return r;
}

TEST_F(Camera, ResetViewLooksDownTheZAxisFromDefaultDistance)
{
  TOpenGlCamera camera;
  camera.UpdateMatrix();
  const auto target = Map(ModelViewStack->GetMatrix(), 0, 0, 0);
  const auto x = Map(ModelViewStack->GetMatrix(), 1, 0, 0);
  EXPECT_NEAR(target[2], -5000.0, 1e-9);
  EXPECT_NEAR(x[0], 1.0, 1e-9);
  EXPECT_NEAR(x[2], -5000.0, 1e-9);
  const TMatrix4d cam = CameraStack->GetMatrix();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(cam[i], i % 5 == 0 ? 1.0 : 0.0, 1e-9) << i;
}

TEST_F(Camera, ZeroOrbitLeavesCameraAndStacksAlone)
{
  TOpenGlCamera camera;
  // Moves the stack off its initial matrix first, so that a rebuild by Orbit would be noticed.
  ModelViewStack->Translate(1, 2, 3);
  const TMatrix4d before = ModelViewStack->GetMatrix();
  camera.Orbit(0, 0, 100);
  EXPECT_EQ(ModelViewStack->GetMatrix(), before);
  ExpectCameraVec(camera.cameraPos.eye, 0, 0, 1, 0);
}

TEST_F(Camera, OrbitTurnsHalfATurnPerViewSize)
{
  TOpenGlCamera quarter;
  // 50 of a view size of 100 is half of a half turn, 90 degrees: eye goes from (0, 0, 1) to (1, 0,
  // 0).
  quarter.Orbit(50, 0, 100);
  ExpectCameraVec(quarter.cameraPos.eye, 1, 0, 0);
  ExpectCameraVec(quarter.cameraPos.side, 0, 0, -1);
  ExpectCameraVec(quarter.cameraPos.up, 0, 1, 0);
  TOpenGlCamera half;
  half.Orbit(100, 0, 100);
  ExpectCameraVec(half.cameraPos.eye, 0, 0, -1);
  ExpectCameraVec(half.cameraPos.side, -1, 0, 0);
}

TEST_F(Camera, OrbitZRollsAboutTheViewingAxis)
{
  TOpenGlCamera camera;
  // About 314.16 units come out as a quarter turn, which fits 1/200 radian per unit.
  camera.OrbitZ(100 * kPi);
  ExpectCameraVec(camera.cameraPos.side, 0, 1, 0);
  ExpectCameraVec(camera.cameraPos.up, -1, 0, 0);
  ExpectCameraVec(camera.cameraPos.eye, 0, 0, 1);
}

TEST_F(Camera, OrbitVectorAboutUpEqualsHorizontalOrbit)
{
  TOpenGlCamera a, b;
  a.OrbitVector({0, 0, kPi / 2});
  b.Orbit(50, 0, 100);
  ExpectCameraVec(a.cameraPos.eye, b.cameraPos.eye[0], b.cameraPos.eye[1], b.cameraPos.eye[2]);
  ExpectCameraVec(a.cameraPos.side, b.cameraPos.side[0], b.cameraPos.side[1], b.cameraPos.side[2]);
}

TEST_F(Camera, TranslateLookAtAndSetRadius)
{
  TOpenGlCamera camera;
  camera.Translate(10, 0, 0);
  ExpectCameraVec(camera.cameraPos.pos, 10, 0, 0, 0);
  // LookAt replaces the position instead of adding to it: x becomes 1, not 11.
  camera.LookAt(1, 2, 3);
  ExpectCameraVec(camera.cameraPos.pos, 1, 2, 3, 0);
  const TMatrix4d before = ModelViewStack->GetMatrix();
  // The new radius reaches the stack only with the next UpdateMatrix.
  camera.SetRadius(100);
  EXPECT_EQ(ModelViewStack->GetMatrix(), before);
  camera.UpdateMatrix();
  EXPECT_NEAR(Map(ModelViewStack->GetMatrix(), 1, 2, 3)[2], -100.0, 1e-9);
}

// A sequence of all turns against Rodrigues rotations in numpy.
TEST_F(Camera, TurnSequenceMatchesIndependentReference)
{
  TOpenGlCamera camera;
  camera.Orbit(30, -20, 400);
  camera.OrbitZ(50);
  camera.OrbitVector({0.2f, -0.1f, 0.3f});
  camera.Translate(10, 20, 30);
  const auto check = [](const vector3& v, const char* key) {
    const std::vector<double> r = ReferenceValues(key);
    ASSERT_EQ(r.size(), 3u);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(v[i], r[i], 2e-6 * std::max(1.0, std::abs(r[i]))) << key;
  };
  check(camera.cameraPos.eye, "camera_eye");
  check(camera.cameraPos.side, "camera_side");
  check(camera.cameraPos.up, "camera_up");
  check(camera.cameraPos.pos, "camera_pos");
  const std::vector<double> mv = ReferenceValues("camera_modelview");
  ASSERT_EQ(mv.size(), 16u);
  // UpdateMatrix is not called here, so the turns and the move must keep the stack current
  // themselves. Elements from 12 on get a wider tolerance because the translation scales with the
  // camera distance, 5000 by default.
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(ModelViewStack->GetMatrix()[i], mv[i], i >= 12 ? 2e-2 : 2e-6) << i;
}

}  // namespace
