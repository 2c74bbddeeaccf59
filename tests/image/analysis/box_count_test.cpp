#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "analysis_fixtures.h"
#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "image/analysis/box_count_2d.h"
#include "image/analysis/fractal_box_counting.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"

TEST(BoxCount2D, MatchesTheNumpyReferenceOnASierpinskiCarpet)
{
  const Bitmap carpet = LoadAnalysisPicture("carpet.png");
  TV2IntegerArray all;
  for (int side : {3, 5, 9, 13, 27}) {
    TV2IntegerArray counts;
    FractalBoxCountBitmap(carpet, {side, side, 1, 127, 0}, counts);
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[0][1], ReferenceValue("carpet.txt", std::to_string(side))) << side;
    all.push_back(counts[0]);
  }
  EXPECT_NEAR(BoxCountDimension(all), ReferenceValue("carpet.txt", "dimension"), 1e-6);
  // The carpet's dimension is log 8 / log 3.
  EXPECT_NEAR(BoxCountDimension(all), std::log(8.0) / std::log(3.0), 0.05);
}

TEST(BoxCount2D, SideSeries)
{
  struct Case {
    TBoxCountParams params;
    std::vector<int> sides;
  } cases[] = {
      {{3, 10, 3}, {3, 6, 10}},  // 6.5 rounds to 6
      {{3, 0, 3}, {3, 2, 1}},  // a picture under 3 pixels: never a side of 0
      {{3, 5, 5}, {3, 4, 4, 4, 5}},  // the running sum 3, 3.5, 4, 4.5, 5 rounded
      {{4, 9, 1}, {4}},
  };
  for (const Case& c : cases) {
    std::vector<int> sides;
    for (const vectori2& e : BoxCountSides(c.params)) sides.push_back(e[0]);
    EXPECT_EQ(sides, c.sides);
  }
}

TEST(BoxCount2D, EmptyAndSinglePixelForegroundsAndFixedOrigins)
{
  TV2IntegerArray counts;
  const Bitmap dark(30, 20, Grey(0));
  FractalBoxCountBitmap(dark, {3, 10, 4, 127, 0}, counts);
  for (const vectori2& e : counts) EXPECT_EQ(e[1], 0);

  Bitmap one = dark;
  one.SetPixel(17, 9, Grey(200));
  FractalBoxCountBitmap(one, {1, 12, 12, 127, 0}, counts);
  for (const vectori2& e : counts) EXPECT_EQ(e[1], 1) << e[0];

  // A background brighter than the threshold makes the dark pixels the foreground.
  FractalBoxCountBitmap(one, {1, 1, 1, 127, 255}, counts);
  EXPECT_EQ(counts[0][1], 30 * 20 - 1);

  // The grid starts at the foreground's corner: the image's box counting with random
  // origins and a scale asked for finds a 2 x 2 block in one box of side 2 every time, and
  // the scale leaves the linear series of sides.
  TRawImage image;
  image.RI_bitmap = dark;
  for (int y = 5; y < 7; ++y)
    for (int x = 5; x < 7; ++x) image.RI_bitmap.SetPixel(x, y, Grey(255));
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(image.FractalBoxCount(2, 4, 3, 2.0, true, 127, 0, counts));
    ASSERT_EQ(counts, (TV2IntegerArray{{2, 1}, {3, 1}, {4, 1}}));
  }

  // A 2 x 2 picture with the command's sizes (3 up to round(0.2 * 2) = 0) ends.
  const Bitmap tiny(2, 2, Grey(255));
  FractalBoxCountBitmap(tiny, {3, 0, 30, 127, 0}, counts);
  ASSERT_EQ(counts.size(), 30u);
  for (const vectori2& e : counts) EXPECT_GE(e[0], 1);
}

TEST(FractalBoxCounting3D, RotationsOfOneTrial)
{
  const TMatrix3d planar = BoxCountRotation(0, 1, true);
  const TMatrix3d spatial = BoxCountRotation(0, 1, false);
  const TMatrix3d identity = MatrixIdentity3x3D();
  const TMatrix3d halfTurn{-1, 0, 0, 0, -1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) {
    EXPECT_NEAR(planar[i], identity[i], 1e-12);
    EXPECT_NEAR(spatial[i], halfTurn[i], 1e-12);
  }
}

TEST(FractalBoxCounting3D, CountsTheCoveringOfAPointLattice)
{
  // Points on the corners of a 4 x 4 x 4 lattice with spacing 1; boxes of side 2 cover
  // them with 2 x 2 x 2 boxes when aligned, more otherwise.
  TVd3Array points;
  for (int z = 0; z < 4; ++z)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) points.push_back({double(x), double(y), double(z)});
  TBoxCover cover;
  TReturnStruct r = FractalBoxCounting(nullptr, points, 2.0, 2, 1, false, true, cover);
  EXPECT_EQ(r.returnType, rtOK);
  EXPECT_EQ(cover.count, 8);
  EXPECT_EQ(cover.gridLength, (vectori3{3, 3, 3}));

  // With one offset the only origin is the minimum corner; side 3 puts the far face
  // (3 = 1 * 3) into the last box index 1 of 2.
  r = FractalBoxCounting(nullptr, points, 3.0, 1, 1, true, true, cover);
  EXPECT_EQ(r.returnType, rtOK);
  EXPECT_EQ(cover.count, 8);
  EXPECT_EQ(cover.origin, (vectord3{0, 0, 0}));
  EXPECT_EQ(cover.gridLength, (vectori3{2, 2, 2}));
}

TEST(FractalBoxCounting3D, RefusesCancelsAndReportsOversizedGrids)
{
  const TVd3Array two{{0, 0, 0}, {1, 1, 1}};
  TBoxCover cover;
  cover.count = 42;
  TReturnStruct r = FractalBoxCounting(nullptr, two, 1.0, 2, 2, false, false, cover);
  EXPECT_EQ(r.returnType, rtFatal);
  EXPECT_TRUE(r.title.empty());
  EXPECT_EQ(cover.count, 42);
  r = FractalBoxCounting(nullptr, {{0, 0, 0}, {1, 1, 1}, {2, 0, 1}}, -1.0, 2, 2, false, false,
                         cover);
  EXPECT_EQ(r.returnType, rtFatal);

  const TVd3Array wide{{0, 0, 0}, {1e6, 0, 0}, {0, 1e6, 1e6}};
  r = FractalBoxCounting(nullptr, wide, 0.5, 1, 1, true, true, cover);
  EXPECT_EQ(r.returnType, rtFatal);
  EXPECT_EQ(r.title, "Error in calculating box counts.");
  EXPECT_EQ(r.subtitle,
            "Too many boxes. Current settings result in more than 8000000000000000000 boxes.");

  LongProcessStop = true;
  r = FractalBoxCounting(nullptr, {{0, 0, 0}, {1, 1, 1}, {2, 0, 1}}, 1.0, 2, 2, false, false,
                         cover);
  LongProcessStop = false;
  EXPECT_EQ(r.returnType, rtFatal);
  EXPECT_EQ(r.title, "Box counting interrupted by user.");
  EXPECT_TRUE(r.subtitle.empty());
}

namespace {

// Keeps the positions a gauge settles at: each one the next position exceeds, and the last.
class SettledGauge : public TProgressGauge {
public:
  int32_t Position() const override { return log.empty() ? 0 : log.back(); }
  void SetPosition(int32_t p) override { log.push_back(p); }
  int32_t Max() const override { return max; }
  void SetMax(int32_t m) override { max = m; }
  std::vector<int32_t> Settled() const
  {
    std::vector<int32_t> settled;
    for (size_t i = 0; i < log.size(); ++i)
      if (i + 1 == log.size() || log[i + 1] > log[i]) settled.push_back(log[i]);
    return settled;
  }
  int32_t max = -1;
  std::vector<int32_t> log;
};

}  // namespace

TEST(FractalBoxCounting3D, ProgressMovesInSixtyFourthsOfTheTrials)
{
  // Three rotations of one placement each: 64 * done div 3 is 21, 42, 64 (rounding would
  // give 43).
  const TVd3Array points{{0, 0, 0}, {1, 2, 0}, {2, 1, 1}};
  SettledGauge gauge;
  TBoxCover cover;
  const TReturnStruct r = FractalBoxCounting(&gauge, points, 1.0, 1, 3, true, true, cover);
  EXPECT_EQ(r.returnType, rtOK);
  EXPECT_EQ(gauge.Settled(), (std::vector<int32_t>{0, 21, 42, 64}));
  EXPECT_EQ(gauge.max, 64);
}
