// Interpolated frames against values worked by hand: the natural spline through three
// keys, straight lines with t in single precision, ties to even, colour limits, and
// rotations that take the short way.

#include "export/timeline_interp.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

struct SmoothGuard {
  explicit SmoothGuard(bool on) { SmoothMotion = on; }
  ~SmoothGuard() { SmoothMotion = false; }
};

std::vector<TMovieFrameInteger> IntegerKeys(int length, std::vector<std::pair<int, int>> keys)
{
  std::vector<TMovieFrameInteger> f(static_cast<size_t>(length));
  for (auto [frame, value] : keys) f[frame] = {movFRec, value};
  return f;
}

// A camera looking along +z at distance `dist`, up +y.
TGLCameraPos CameraAlongZ(double dist)
{
  TGLCameraPos a;
  a.eye = {0, 0, 1};
  a.up = {0, 1, 0};
  a.side = {1, 0, 0};
  a.dist = dist;
  return a;
}

// The same camera turned a quarter about y, looking along +x, at distance `dist`.
TGLCameraPos CameraAlongX(double dist)
{
  TGLCameraPos b = CameraAlongZ(dist);
  b.eye = {1, 0, 0};
  b.side = {0, 0, -1};
  return b;
}

}  // namespace

TEST(TimelineInterp, NaturalSplineThroughThreeKeys)
{
  // Equal spacing h = 10: 4h M1 = 6 (0 - 20 + 0) / h gives M1 = -0.3, and at x = 5
  // S = 5 + (0.125 - 0.5)(-0.3) 100 / 6 = 6.875.
  const std::vector<double> x{0, 10, 20}, y{0, 10, 0};
  std::vector<double> y2;
  CubicSpline(x, y, y2);
  EXPECT_DOUBLE_EQ(y2[1], -0.3);
  EXPECT_DOUBLE_EQ(SplineInterpolation(x, y, y2, 5), 6.875);
  EXPECT_DOUBLE_EQ(SplineInterpolation(x, y, y2, 15), 6.875);
  EXPECT_DOUBLE_EQ(SplineInterpolation(x, y, y2, 10), 10);
}

TEST(TimelineInterp, IntegerChannelCases)
{
  struct Case {
    bool smooth;
    std::vector<std::pair<int, int>> keys;
    int frame, value;
  };
  const Case cases[] = {
      {true, {{0, 0}, {10, 10}, {20, 0}}, 5, 7},  // spline 6.875
      {true, {{0, 0}, {10, 10}, {20, 0}}, 15, 7},
      {false, {{0, 0}, {10, 10}, {20, 0}}, 5, 5},
      {true, {{0, 0}, {3, 10}}, 1, 3},  // two keys are straight in both modes
      {false, {{0, 0}, {3, 10}}, 2, 7},  // t = 0.6666667 as single
      {false, {{0, 0}, {2, 5}}, 1, 2},  // 2.5 to the even 2
      {false, {{0, 0}, {2, 7}}, 1, 4},  // 3.5 to the even 4
  };
  for (const Case& c : cases) {
    SmoothGuard guard(c.smooth);
    auto frames = IntegerKeys(25, c.keys);
    RecalcFramesInteger(frames);
    EXPECT_EQ(frames[c.frame].key, movFInter);
    EXPECT_EQ(frames[c.frame].vInteger, c.value) << "frame " << c.frame;
  }
}

TEST(TimelineInterp, FramesOutsideTheKeysAreEmptyAndOneKeyStaysAlone)
{
  auto frames = IntegerKeys(30, {{5, 1}, {10, 2}});
  frames[20] = {movFInter, 99};  // left from an earlier recomputation
  RecalcFramesInteger(frames);
  EXPECT_EQ(frames[4].key, movFEmpty);
  EXPECT_EQ(frames[20].key, movFEmpty);
  EXPECT_EQ(frames[7].key, movFInter);

  auto single = IntegerKeys(10, {{4, 3}});
  RecalcFramesInteger(single);
  for (int f = 0; f < 10; ++f) EXPECT_EQ(single[f].key, f == 4 ? movFRec : movFEmpty);
}

TEST(TimelineInterp, SplinedColourIsLimitedTo255)
{
  SmoothGuard guard(true);
  std::vector<TMovieFrameRGB> frames(25);
  frames[0].key = movFRec;
  for (int f : {5, 20}) {
    frames[f].key = movFRec;
    frames[f].vRGB = {255, 255, 255};
  }
  RecalcFramesRGB(frames);
  const std::vector<double> x{0, 5, 20}, y{0, 255, 255};
  std::vector<double> y2;
  CubicSpline(x, y, y2);
  EXPECT_NEAR(SplineInterpolation(x, y, y2, 11), 365, 1);
  EXPECT_EQ(frames[11].vRGB.rgbtRed, 255);
  EXPECT_EQ(frames[11].vRGB.rgbtBlue, 255);
  EXPECT_GT(frames[2].vRGB.rgbtGreen, 0);
  EXPECT_LT(frames[2].vRGB.rgbtGreen, 255);
}

TEST(TimelineInterp, CameraTurnsTheShortWayWithLinearDistance)
{
  for (bool smooth : {false, true}) {
    SmoothGuard guard(smooth);
    std::vector<TMovieFrameCamera> frames(11);
    // Looking along +z, then along +x: a quarter turn about y; up stays +y.
    const TGLCameraPos a = CameraAlongZ(100), b = CameraAlongX(300);
    frames[0] = {movFRec, a, 1};
    frames[10] = {movFRec, b, 3};
    RecalcFramesCamera(frames);
    const TGLCameraPos& mid = frames[5].cameraPosition;
    const float h = std::sqrt(0.5f);
    EXPECT_NEAR(mid.eye[0], h, 1e-5);
    EXPECT_NEAR(mid.eye[1], 0, 1e-5);
    EXPECT_NEAR(mid.eye[2], h, 1e-5);
    EXPECT_NEAR(mid.up[1], 1, 1e-5);
    EXPECT_FLOAT_EQ(mid.dist, 200);
    EXPECT_FLOAT_EQ(frames[5].zoomExtent, 2);
    EXPECT_NEAR(mid.origin[0], 200 * h, 1e-3);
  }
}

TEST(TimelineInterp, MatrixKeysSlerpRotationAndLerpTranslation)
{
  std::vector<TMovieFrameMatrix> frames(3);
  TMatrix4d identity{};
  identity[0] = identity[5] = identity[10] = identity[15] = 1;
  // A quarter turn about z (row-vector convention: x goes to y) moved by 10 along x.
  TMatrix4d turned{};
  turned[1] = 1;
  turned[4] = -1;
  turned[10] = turned[15] = 1;
  turned[12] = 10;
  frames[0] = {movFRec, identity};
  frames[2] = {movFRec, turned};
  RecalcFramesMatrix(frames);
  const TMatrix4d& m = frames[1].vMatrix;
  const double h = std::sqrt(0.5);
  EXPECT_NEAR(m[0], h, 1e-9);
  EXPECT_NEAR(m[1], h, 1e-9);
  EXPECT_NEAR(m[4], -h, 1e-9);
  EXPECT_NEAR(m[5], h, 1e-9);
  EXPECT_NEAR(m[10], 1, 1e-9);
  EXPECT_NEAR(m[12], 5, 1e-9);
  EXPECT_EQ(frames[1].key, movFInter);
}

// Three camera keys a quarter turn apart about y (eye +z, +x, -z; distances 100, 200, 100)
// in Smooth Motion: the quaternion components are splined one by one, then normalised.
// With half angles 0, 45 and 90 degrees the spline at frame 5 gives sin 0.392389 and
// cos 0.892389 (S(5) = (y0 + y1)/2 - 0.09375 (y0 - 2 y1 + y2)), a turn of
// 2 atan2(0.392389, 0.892389) = 47.47 degrees where Jagged Motion turns 45. The half
// turn's quaternion is aligned to the quarter turn's hemisphere first.
TEST(TimelineInterp, SmoothCameraSplinesTheQuaternionAndTheDistance)
{
  const TGLCameraPos a = CameraAlongZ(100), b = CameraAlongX(200);
  TGLCameraPos c = a;
  c.eye = {0, 0, -1};
  c.side = {-1, 0, 0};
  for (bool smooth : {true, false}) {
    SmoothGuard guard(smooth);
    std::vector<TMovieFrameCamera> frames(21);
    frames[0] = {movFRec, a, 1};
    frames[10] = {movFRec, b, 3};
    frames[20] = {movFRec, c, 1};
    RecalcFramesCamera(frames);
    const TGLCameraPos& mid = frames[5].cameraPosition;
    const double half = smooth ? std::atan2(0.392389, 0.892389) : std::numbers::pi / 8;
    EXPECT_NEAR(mid.eye[0], std::sin(2 * half), 1e-5) << smooth;
    EXPECT_NEAR(mid.eye[1], 0, 1e-5);
    EXPECT_NEAR(mid.eye[2], std::cos(2 * half), 1e-5);
    EXPECT_NEAR(mid.up[1], 1, 1e-5);
    EXPECT_NEAR(mid.side[0], std::cos(2 * half), 1e-5);
    EXPECT_FLOAT_EQ(mid.dist, smooth ? 168.75f : 150.0f);
    EXPECT_FLOAT_EQ(frames[5].zoomExtent, smooth ? 2.375f : 2.0f);
    EXPECT_NEAR(mid.origin[2], mid.eye[2] * mid.dist, 1e-3);
    // The second half mirrors the first.
    EXPECT_NEAR(frames[15].cameraPosition.eye[0], std::sin(2 * half), 1e-5);
    EXPECT_NEAR(frames[15].cameraPosition.eye[2], -std::cos(2 * half), 1e-5);
  }
}

// Placements are joined piecewise whatever the motion chosen.
TEST(TimelineInterp, MatrixFramesAreTheSameInBothModes)
{
  std::vector<TMovieFrameMatrix> keys(9);
  for (int k = 0; k < 3; ++k) {
    TMatrix4d m{};
    const double angle = 0.6 * k * k;
    m[0] = m[5] = std::cos(angle);
    m[1] = std::sin(angle);
    m[4] = -m[1];
    m[10] = m[15] = 1;
    m[12] = 10.0 * k * k;
    keys[size_t(4 * k)] = {movFRec, m};
  }
  std::vector<TMovieFrameMatrix> smooth = keys, jagged = keys;
  {
    SmoothGuard guard(true);
    RecalcFramesMatrix(smooth);
  }
  RecalcFramesMatrix(jagged);
  for (size_t f = 0; f < keys.size(); ++f)
    for (size_t e = 0; e < 16; ++e) EXPECT_EQ(smooth[f].vMatrix[e], jagged[f].vMatrix[e]) << f;
  EXPECT_NEAR(jagged[6].vMatrix[12], 25, 1e-9) << "halfway from 10 to 40";
}
