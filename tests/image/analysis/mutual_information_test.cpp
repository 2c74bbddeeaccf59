#include "image/analysis/mutual_information.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "analysis_fixtures.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/rotation_builders.h"

namespace {

T1DByteVector ReadVector(const std::string& key)
{
  std::ifstream in(AnalysisData("mi.txt"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string k;
    s >> k;
    if (k != key) continue;
    T1DByteVector v;
    int x;
    while (s >> x) v.push_back(static_cast<uint8_t>(x));
    return v;
  }
  return {};
}

// A picture of smooth blobs of different sizes over a gradient: one clear best match.
Bitmap Blobs(int w, int h)
{
  std::mt19937 random(11);
  std::uniform_real_distribution<double> u(0, 1);
  struct Blob {
    double x, y, r, level;
  };
  std::vector<Blob> blobs;
  for (int i = 0; i < 14; ++i)
    blobs.push_back({u(random) * w, u(random) * h, 4 + 14 * u(random), 140 * u(random) - 60});
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double v = 70 + 0.6 * x + 0.3 * y;
      for (const Blob& blob : blobs)
        v += blob.level * std::exp(-((x - blob.x) * (x - blob.x) + (y - blob.y) * (y - blob.y)) /
                                   (2 * blob.r * blob.r));
      b.SetPixel(x, y, Grey(static_cast<uint32_t>(std::clamp(v, 0.0, 255.0))));
    }
  return b;
}

}  // namespace

TEST(MutualInformation, MatchesTheHistogramReferenceAndClosedForms)
{
  const T1DByteVector a = ReadVector("a"), b = ReadVector("b");
  ASSERT_EQ(a.size(), 400u);
  EXPECT_NEAR(MutualInformation(a, b), ReferenceValue("mi.txt", "mi"), 1e-9);
  // Every one of the 64 levels equally often, against itself: ln 64; against a constant: 0.
  T1DByteVector all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  EXPECT_NEAR(MutualInformation(all, all), std::log(64.0), 1e-12);
  EXPECT_NEAR(MutualInformation(all, T1DByteVector(256, 9)), 0, 1e-12);
  EXPECT_EQ(MutualInformation({}, {}), 0);
}

TEST(MutualInformation, SubsamplingKeepsSmallListsAndRoundsHalvesToEven)
{
  std::mt19937 random(3);
  struct Case {
    size_t size;
    int percentage;
    size_t kept;
  } cases[] = {{101, 50, 50}, {100, 5, 100}, {1000, 100, 1000}, {1000, 25, 250}, {203, 50, 102}};
  for (const Case& c : cases) {
    TV2WordArray coords(c.size);
    for (size_t i = 0; i < c.size; ++i) coords[i] = {static_cast<uint16_t>(i), 0};
    SubsampleCoords(coords, c.percentage, random);
    EXPECT_EQ(coords.size(), c.kept) << c.size << " " << c.percentage;
  }
}

TEST(ImageAlignment, RecoversAKnownShiftAndTurn)
{
  // The fixed picture sits at the origin; the moving one is the same picture placed 7.5
  // pixels right, 4 down and turned by 3 degrees about its centre. Aligning must bring its
  // placement back to the fixed one's.
  TRawImage fixed, moving;
  fixed.RI_bitmap = Blobs(120, 100);
  moving.RI_bitmap = fixed.RI_bitmap;
  fixed.theMatrix = MatrixIdentity4x4D();
  const double turn = 3 * std::numbers::pi / 180;
  moving.theMatrix = MatrixMultiply4x4D(MatrixRotationEulerAbout4x4D(0, 0, turn, 60, 50, 0),
                                        MatrixTranslate4x4D(MatrixIdentity4x4D(), 7.5, 4, 0, true));
  TV2WordArray samples;
  for (uint16_t y = 20; y < 80; ++y)
    for (uint16_t x = 20; x < 100; ++x) samples.push_back({x, y});
  T1DByteVector a;
  moving.PixelValuesAtCoords(samples, a);
  TAlignSearch search;
  search.centre = CoordsCentre(samples);
  search.evaluate = [&](const TMatrix4d& pose) {
    return PoseMutualInformation(fixed, samples, a, pose, 1);
  };
  double best = search.evaluate(moving.theMatrix);
  const double start = best;
  int32_t sweeps = 0;
  const TMatrix4d found = search.Run(moving.theMatrix, best, &sweeps);
  EXPECT_GT(best, start);
  EXPECT_LE(sweeps, 1001);
  for (const vectord3 p : {vectord3{20, 20, 0}, vectord3{100, 80, 0}, vectord3{60, 50, 0}}) {
    const vectord3 q = MatrixTransformPoint3D(p, found);
    EXPECT_NEAR(q[0], p[0], 0.3);
    EXPECT_NEAR(q[1], p[1], 0.3);
  }
}

TEST(ImageAlignment, OnlyEnabledAxesMoveAndAStopKeepsTheBestSoFar)
{
  int evaluations = 0;
  TAlignSearch search;
  search.adjustX = search.adjustY = false;
  search.evaluate = [&](const TMatrix4d& pose) {
    ++evaluations;
    return -std::abs(pose[12]) - std::abs(pose[13]);  // prefers no translation
  };
  double best = search.evaluate(MatrixIdentity4x4D());
  evaluations = 0;
  int32_t sweeps = 0;
  TMatrix4d found = search.Run(MatrixIdentity4x4D(), best, &sweeps);
  // Only rotations about the centre (0, 0): K = 3, never a strict improvement, 15 sweeps
  // halve the step from 20 to below 0.001.
  EXPECT_EQ(sweeps, 15);
  EXPECT_EQ(evaluations, 45);
  EXPECT_EQ(found, MatrixIdentity4x4D());

  // A stop after the third candidate of the first sweep adopts the best of those three.
  TAlignSearch moving;
  moving.adjustR = false;
  int budget = 3;
  moving.keepRunning = [&] { return budget-- > 0; };
  moving.evaluate = [](const TMatrix4d& pose) { return pose[12] + 0.5 * pose[13]; };
  best = 0;
  found = moving.Run(MatrixIdentity4x4D(), best, &sweeps);
  EXPECT_EQ(sweeps, 1);
  EXPECT_DOUBLE_EQ(found[12], 20);  // (m, l) = (1, -1): 20 - 10
  EXPECT_DOUBLE_EQ(found[13], -20);
  EXPECT_DOUBLE_EQ(best, 10);
}
