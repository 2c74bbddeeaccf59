// The box-counting run: sizes, fits and dimensions of point sets of known dimension (a Koch
// curve rasterised by scikit-image, a sphere), the result text, a size that fails and a
// stopped run.

#include "mesh/analysis/box_count_run.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include <gtest/gtest.h>

#include "framework/program/long_process.h"
#include "mesh/analysis/analysis_data.h"
#include "render/primitives/draw_settings.h"

namespace {

TVd3Array KochPixels()
{
  TVd3Array points;
  std::ifstream in(kAnalysisData + "koch_pixels.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    double x = 0, y = 0;
    row >> x >> y;
    points.push_back({x, y, 0});
  }
  return points;
}

// n points spread evenly over a sphere of radius r (golden-angle spiral).
TVd3Array SpherePoints(int n, double r)
{
  TVd3Array points;
  const double golden = std::numbers::pi * (3 - std::sqrt(5.0));
  for (int i = 0; i < n; ++i) {
    const double z = 1 - 2 * (i + 0.5) / n;
    const double rho = std::sqrt(1 - z * z);
    points.push_back({r * rho * std::cos(golden * i), r * rho * std::sin(golden * i), r * z});
  }
  return points;
}

double Dimension(TVd3Array points, const TBoxCountSettings& settings)
{
  const vectord3 extent = CentreBoxCountPoints(points);
  TBoxCountArray counts =
      BoxCountSizes(settings, std::max({extent[0], extent[1], extent[2]}));
  std::vector<std::string> failures;
  int sizesDone = 0;
  RunBoxCounts(nullptr, points, settings, counts, failures, [&sizesDone] { ++sizesDone; });
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(sizesDone, int(counts.size()));
  return -FitBoxCounts(counts).FitSlope;
}

TBoxCountArray Counted(std::initializer_list<std::pair<double, int32_t>> sizes)
{
  TBoxCountArray counts;
  for (const auto& [mm, count] : sizes) {
    TBoxCount box;
    box.bsize = mm * SceneUnitsPerMM;
    box.count = count;
    counts.push_back(box);
  }
  return counts;
}

}  // namespace

// Koch curve: log 4 / log 3; sphere surface: 2. The sphere's sizes are percent of its
// diameter, so the same settings fit any sphere.
TEST(BoxCountRun, DimensionsOfAKochCurveAndASphereAreTheKnownValues)
{
  TBoxCountSettings koch;
  koch.minSize = 1;
  koch.maxSize = 16;
  koch.numSizes = 8;
  koch.translations = 4;
  koch.rotations = 4;
  koch.planarOffsets = true;
  koch.planarRotations = true;
  const TVd3Array pixels = KochPixels();
  ASSERT_GT(pixels.size(), 10000u);
  EXPECT_NEAR(Dimension(pixels, koch), std::log(4.0) / std::log(3.0), 0.05);

  TBoxCountSettings sphere;
  sphere.percent = true;
  sphere.minSize = 4;
  sphere.maxSize = 16;
  sphere.numSizes = 6;
  sphere.translations = 3;
  sphere.rotations = 3;
  for (double r : {500.0, 120.0})
    EXPECT_NEAR(Dimension(SpherePoints(60000, r), sphere), 2.0, 0.05) << r;
}

TEST(BoxCountRun, SizesAreAGeometricSeriesWithExactEnds)
{
  struct Case {
    bool percent;
    double lo, hi;
    int32_t n;
    double extent;
    std::vector<double> units;
  };
  const Case cases[] = {
      {false, 5, 25, 2, 999, {50, 250}},
      {false, 1, 8, 4, 999, {10, 20, 40, 80}},
      {false, 3, 3, 3, 999, {30, 30, 30}},
      {true, 5, 20, 3, 400, {20, 40, 80}},
  };
  for (const Case& c : cases) {
    TBoxCountSettings settings;
    settings.percent = c.percent;
    settings.minSize = c.lo;
    settings.maxSize = c.hi;
    settings.numSizes = c.n;
    const TBoxCountArray sizes = BoxCountSizes(settings, c.extent);
    ASSERT_EQ(sizes.size(), c.units.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
      EXPECT_NEAR(sizes[i].bsize, c.units[i], 1e-9) << c.lo << " " << i;
      EXPECT_EQ(sizes[i].count, -1);
    }
    EXPECT_EQ(sizes.front().bsize, c.units.front());
    EXPECT_EQ(sizes.back().bsize, c.units.back());
  }
}

// N = 1000 / S^2 (counts rounded) on 1, 2, 4 and 8 mm, sizes with a count of 0 or -1 taking
// no part; then exactly 10^4 / S^2: slope -2, intercept 4, a flat parabola.
TEST(BoxCountRun, FitsAndTextFollowTheCountedSizes)
{
  const TBoxCountFit fit =
      FitBoxCounts(Counted({{1, 1000}, {2, 250}, {3, 0}, {4, 62}, {5, -1}, {8, 16}}));
  EXPECT_NEAR(fit.FitSlope, -1.994, 0.01);
  EXPECT_NEAR(fit.FitIntercept, 3.0, 0.01);
  const TBoxCountFit exact = FitBoxCounts(Counted({{1, 10000}, {10, 100}, {100, 1}}));
  EXPECT_NEAR(exact.FitSlope, -2.0, 1e-6);
  EXPECT_NEAR(exact.FitIntercept, 4.0, 1e-6);
  EXPECT_NEAR(exact.FitQuadA, 0.0, 1e-6);
  EXPECT_NEAR(exact.FitQuadB, -2.0, 1e-6);
  EXPECT_NEAR(exact.FitQuadC, 4.0, 1e-6);
  EXPECT_EQ(BoxCountResultText(exact),
            "log(N) =  -2.0000 \u00d7 log(Size) + 4.0000\n"
            "log(N) =  0.0000 \u00d7 log(Size)\u00b2 + -2.0000 \u00d7 log(Size) + 4.0000\n"
            "Fractal dimension: 2.0000");

  // A line through two sizes is not enough; equal sizes fit nothing.
  const TBoxCountFit two = FitBoxCounts(Counted({{1, 100}, {10, 1}}));
  EXPECT_NEAR(two.FitSlope, -2.0, 1e-6);
  EXPECT_TRUE(std::isnan(two.FitQuadA));
  EXPECT_EQ(BoxCountResultText(two), "Could not calculate fractal dimension.");
  const TBoxCountFit same = FitBoxCounts(Counted({{2, 9}, {2, 9}, {2, 9}}));
  EXPECT_TRUE(std::isnan(same.FitSlope));
  EXPECT_TRUE(std::isnan(same.FitQuadA));
}

// A Ø200 mm sphere counted from 0.05 mm, whose grid would need 8e9 boxes: that size fails
// with its reason and leaves the run, so the fits are those of the other sizes counted
// alone (its placeholder count of 2^31 - 1 once entered the fits).
TEST(BoxCountRun, AFailedSizeLeavesTheRunWithItsReason)
{
  TBoxCountSettings settings;
  settings.minSize = 0.05;
  settings.maxSize = 20;
  settings.numSizes = 4;
  settings.translations = 2;
  settings.rotations = 2;
  const TVd3Array points = SpherePoints(20000, 100 * SceneUnitsPerMM);
  TBoxCountArray counts = BoxCountSizes(settings, 0);
  TBoxCountArray good(counts.begin() + 1, counts.end());
  std::vector<std::string> failures, none;
  int sizesDone = 0;
  RunBoxCounts(nullptr, points, settings, counts, failures, [&sizesDone] { ++sizesDone; });
  RunBoxCounts(nullptr, points, settings, good, none, {});
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0], "Error in calculating box counts.");
  EXPECT_EQ(failures[1].rfind("Too many boxes. Current settings result in more than ", 0), 0u)
      << failures[1];
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(sizesDone, 3);
  ASSERT_EQ(counts.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(counts[i].bsize, good[i].bsize);
    EXPECT_EQ(counts[i].count, good[i].count);
    EXPECT_GT(counts[i].count, 0);
  }
  const TBoxCountFit fit = FitBoxCounts(counts), alone = FitBoxCounts(good);
  EXPECT_EQ(fit.FitSlope, alone.FitSlope);
  EXPECT_EQ(fit.FitQuadA, alone.FitQuadA);
}

// A stop reports itself once and leaves only the sizes counted before it.
TEST(BoxCountRun, AStoppedRunReportsTheStopOnceAndKeepsTheCountedSizes)
{
  TBoxCountSettings settings;
  settings.numSizes = 3;
  TVd3Array points = SpherePoints(500, 100);
  TBoxCountArray counts = BoxCountSizes(settings, 200);
  std::vector<std::string> failures;
  LongProcessStop = true;
  RunBoxCounts(nullptr, points, settings, counts, failures, [] { ADD_FAILURE(); });
  LongProcessStop = false;
  EXPECT_EQ(failures, std::vector<std::string>{"Box counting interrupted by user."});
  EXPECT_TRUE(counts.empty());
}
