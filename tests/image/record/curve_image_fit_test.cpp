// Curves fitted to an image record: projected onto its plane, and relocated onto the
// grey edge of a step image placed flat or tilted in 3D.

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "document/patient/record_types.h"
#include "document/traced/dig_snake.h"
#include "image/record/raw_image.h"
#include "image_samples.h"
#include "math/geometry/matrix_ops.h"

namespace {

// The placement taking image point (u, v, w) to origin + u ex + v ey + w (ex x ey).
TMatrix4d AxesPlacement(const vectord3& ex, const vectord3& ey, const vectord3& origin)
{
  const vectord3 n{ex[1] * ey[2] - ex[2] * ey[1], ex[2] * ey[0] - ex[0] * ey[2],
                   ex[0] * ey[1] - ex[1] * ey[0]};
  return {ex[0], ex[1], ex[2], 0, ey[0],     ey[1],     ey[2],     0,
          n[0],  n[1],  n[2],  0, origin[0], origin[1], origin[2], 1};
}

vectord3 At(TXRPoint& p)
{
  return {p.GetX(), p.GetY(), p.GetZ()};
}

TEST(CurveProjection, VerticesMoveAlongTheNormalOfATiltedImage)
{
  // Image x along (0.6, 0, 0.8), y along (0, 1, 0), through (0, 0, 10): its normal is
  // (-0.8, 0, 0.6). (-1, 2, 17) lies 5 along the normal from image point (5, 2), which is
  // world (3, 2, 14); (0.6, 7, 10.8) lies 0 from image point (1, 7).
  TRawImage im;
  im.theMatrix = AxesPlacement({0.6, 0, 0.8}, {0, 1, 0}, {0, 0, 10});
  TDigSnake c;
  c.AddPoint(-1, 2, 17, -1);
  c.AddPoint(0.6, 7, 10.8, -1);
  c.ProjectPoints(&im);
  EXPECT_TRUE(c.isDirty);
  const std::vector<vectord3> expected{{3, 2, 14}, {0.6, 7, 10.8}};
  for (size_t i = 0; i < 2; ++i)
    for (size_t k = 0; k < 3; ++k)
      EXPECT_NEAR(At(*c.activePoints[i])[k], expected[i][k], 1e-5) << i << " " << k;

  TDigSnake one;
  one.AddPoint(0.6, 7, 10.8, -1);
  one.AddPoint(-1, 2, 17, -1);
  one.ProjectPoint(1, &im);
  EXPECT_NEAR(one.activePoints[1]->GetX(), 3, 1e-5);
  EXPECT_NEAR(one.activePoints[1]->GetZ(), 14, 1e-5);
  one.ProjectPoint(0, &im);
  EXPECT_NEAR(one.activePoints[0]->GetX(), 0.6, 1e-5);
}

TEST(CurveImageFit, DisplayGreyIsSampledBetweenPixelCentres)
{
  // Pixel 0 is black, pixel 1 (of colour red 200, green 100, blue 0) covers x 1..2.
  TRawImage im;
  im.RI_bitmap.SetSize(2, 1);
  im.RI_bitmap.ScanLine(0)[0] = BGRA(0, 0, 0);
  im.RI_bitmap.ScanLine(0)[1] = BGRA(0, 100, 200);
  const double colour = 0.3 * 200 + 0.59 * 100;
  const struct {
    double x, grey;
  } cases[] = {{0.5, 0}, {1.5, colour}, {1.0, 0.3 * 100 + 0.59 * 50}, {-3, 0}, {9, colour}};
  for (const auto& t : cases) EXPECT_NEAR(im.DisplayGreyAt(t.x, 0.5), t.grey, 1e-9) << t.x;
}

// A 200 x 200 grey image, black left of column 100 and white from it on, with uniform
// noise of up to +-noise grey levels (0 for none) about the levels 40 and 210.
void StepImage(TRawImage& im, int noise)
{
  std::mt19937 random(7);
  std::uniform_int_distribution<int> jitter(-noise, noise);
  std::vector<uint8_t> samples(200 * 200);
  for (size_t i = 0; i < samples.size(); ++i) {
    const int level = (i % 200) < 100 ? 40 : 210;
    samples[i] = uint8_t(std::clamp(level + (noise ? jitter(random) : 0), 0, 255));
  }
  SetSamples(im, 1, 8, 200, 200, samples);
}

// A straight open curve of three vertices at image column u, rows 60, 100, 140 (or
// 140, 100, 60 when upward), placed in the world by the image's placement.
void CurveAtColumn(TDigSnake& c, const TRawImage& im, double u, bool upward)
{
  for (double v : {60.0, 100.0, 140.0}) {
    const vectord3 w = MatrixTransformPoint3D({u, upward ? 200 - v : v, 0}, im.theMatrix);
    c.AddPoint(w[0], w[1], w[2], -1);
  }
}

// The vertex in image coordinates (column, row, distance from the plane).
vectord3 InImage(TXRPoint& p, const TRawImage& im)
{
  return MatrixTransformPoint3D(At(p), MatrixInverse4x4D(im.theMatrix));
}

// Pixels are 2 world units, so the hot zone of 50 is sampled every 1 world unit, half a
// column of the image; the steepest point of the edge is at column 100.
const TMatrix4d kFlat = AxesPlacement({2, 0, 0}, {0, 2, 0}, {10.5, 20, 0});
const TMatrix4d kTilted = AxesPlacement({1.2, 0, 1.6}, {0, 2, 0}, {5, 20, 7});

TEST(CurveImageFit, VerticesLandOnTheStepEdge)
{
  // Walking down the image, the search runs from the white side to the black one.
  const struct {
    const char* name;
    TMatrix4d placement;
    double startColumn;
    bool upward;
    int32_t edgeTrans;
    int noise;
    double endColumn;  // negative: the vertices keep their column
  } cases[] = {
      {"flat, from the black side", kFlat, 88, false, 1, 0, 100},
      {"flat, from the white side", kFlat, 117, false, 1, 0, 100},
      {"tilted, from the black side", kTilted, 90, false, 1, 0, 100},
      {"tilted, from the white side between samples", kTilted, 112.25, false, 1, 0, 100},
      {"noisy", kTilted, 92, false, 1, 25, 100},
      {"white to black wanted, found", kFlat, 95, false, 0, 0, 100},
      {"black to white wanted, none", kFlat, 95, false, 2, 0, -1},
      {"black to white wanted, found upward", kFlat, 95, true, 2, 0, 100},
      {"white to black wanted, none upward", kFlat, 95, true, 0, 0, -1},
      {"edge beyond the hot zone", kTilted, 70, false, 1, 0, -1},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    TRawImage im;
    StepImage(im, t.noise);
    im.theMatrix = t.placement;
    TDigSnake c;
    CurveAtColumn(c, im, t.startColumn, t.upward);
    c.edgeTrans = t.edgeTrans;
    std::vector<vectord3> before;
    for (TXROwnedPoint* p : c.activePoints) before.push_back(InImage(*p, im));
    EXPECT_EQ(c.AdaptToImage(&im), 0);
    for (size_t i = 0; i < 3; ++i) {
      const vectord3 q = InImage(*c.activePoints[i], im);
      const double column = t.endColumn < 0 ? t.startColumn : t.endColumn;
      // Within one sample (half a column) of the edge.
      EXPECT_NEAR(q[0], column, t.endColumn < 0 ? 1e-3 : 0.5 + 1e-4) << i;
      EXPECT_NEAR(q[1], before[i][1], 1e-3) << i;
      EXPECT_NEAR(q[2], 0, 1e-3) << i;
    }
  }
}

TEST(CurveImageFit, LockBiasShiftsTowardsTheCurvatureExtremes)
{
  // Downward, the profile falls from white to black: its second derivative has its
  // minimum on the white side of the edge and its maximum on the black side, some
  // samples (half columns) away.
  auto fittedColumn = [](int32_t lockBias) {
    TRawImage im;
    StepImage(im, 0);
    im.theMatrix = kFlat;
    TDigSnake c;
    CurveAtColumn(c, im, 96, false);
    c.lockBias = lockBias;
    c.AdaptToImage(&im);
    return InImage(*c.activePoints[1], im)[0];
  };
  const double plain = fittedColumn(0), toMax = fittedColumn(100), toMin = fittedColumn(-100);
  EXPECT_LT(toMax, plain - 0.4);
  EXPECT_GT(toMax, plain - 4);
  EXPECT_GT(toMin, plain + 0.4);
  EXPECT_LT(toMin, plain + 4);
  EXPECT_NEAR(fittedColumn(50) - plain, (toMax - plain) / 2, 0.5);
}

TEST(CurveImageFit, NothingMovesWithoutAHotZoneOrWithCoincidingNeighbours)
{
  TRawImage im;
  StepImage(im, 0);
  im.theMatrix = kFlat;
  TDigSnake c;
  c.AddPoint(205, 150, 3, -1);
  c.AddPoint(205, 250, 3, -1);
  c.hotZone = 0;
  c.AdaptToImage(&im);
  EXPECT_EQ(At(*c.activePoints[0]), (vectord3{205, 150, 3}));

  // A closed curve of two vertices: each one's neighbours are the other vertex twice.
  c.hotZone = 50;
  c.isClosed = true;
  c.AdaptToImage(&im);
  EXPECT_EQ(At(*c.activePoints[0]), (vectord3{205, 150, 0}));
  EXPECT_EQ(At(*c.activePoints[1]), (vectord3{205, 250, 0}));
}

// Counts the coordinate transfers of the record being fitted.
class TCountingHost : public TElementHost {
public:
  void TransferTo() override { ++to; }
  void TransferFrom() override { ++from; }
  int to = 0, from = 0;
};

TEST(CurveImageFit, RelocationByImageGradientNeedsAnImage)
{
  TRawImage im;
  StepImage(im, 0);
  im.theMatrix = kFlat;
  TDigSnake c;
  CurveAtColumn(c, im, 95, false);
  c.relocateKind = 1;
  TCountingHost host;
  TGenericRecord other;
  EXPECT_EQ(c.RelocatePoints(host, &other), -2);
  EXPECT_EQ(c.RelocatePoints(host, nullptr), -2);
  EXPECT_EQ(host.to + host.from, 0);
  EXPECT_NEAR(InImage(*c.activePoints[1], im)[0], 95, 1e-3);

  EXPECT_EQ(c.RelocatePoints(host, &im), 0);
  EXPECT_EQ(host.to, 1);
  EXPECT_EQ(host.from, 1);
  EXPECT_NEAR(InImage(*c.activePoints[1], im)[0], 100, 0.5);
}

}  // namespace
