#include "image/analysis/image_morph.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "analysis_fixtures.h"

namespace {

TMorphPoints Corners(int w, int h)
{
  return {vectord3{0, 0, 0}, vectord3{double(w), 0, 0}, vectord3{double(w), double(h), 0},
          vectord3{0, double(h), 0}};
}

void ReadLandmarks(TMorphPoints& start, TMorphPoints& end)
{
  std::ifstream in(AnalysisData("morph.txt"));
  std::string key;
  double x, y;
  while (in >> key >> x >> y) (key == "start" ? start : end).push_back(vectord3{x, y, 0});
}

double MeanAbsDifference(const Bitmap& a, const Bitmap& b)
{
  double sum = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      sum += std::abs(double(Level(a.Pixel(x, y))) - Level(b.Pixel(x, y)));
  return sum / (a.Width() * a.Height());
}

}  // namespace

TEST(ImageMorph, CornersAloneReproduceTheSourceWithEveryMethod)
{
  const Bitmap source = ColourBitmap(23, 17);
  const TMorphPoints corners = Corners(23, 17);
  struct Case {
    int warp, quality;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {2, 0}, {3, 0}};
  for (const Case& c : cases) {
    TMorphSettings settings;
    settings.warpFunction = c.warp;
    settings.quality = c.quality;
    settings.blockSize = 4;
    Bitmap target(23, 17, 0);
    ASSERT_TRUE(MorphBitmap(source, target, corners, corners, settings, {}));
    EXPECT_EQ(target, source) << c.warp << " " << c.quality;
  }
}

TEST(ImageMorph, TriangleWarpMatchesPiecewiseAffineReference)
{
  const Bitmap grid = LoadAnalysisPicture("morph_grid.png");
  const Bitmap reference = LoadAnalysisPicture("morph_tri.png");
  TMorphPoints start, end;
  ReadLandmarks(start, end);
  ASSERT_EQ(start.size(), 7u);
  // Our lists break the chain after the drawing's points.
  start.insert(start.begin() + 3, std::nullopt);
  end.insert(end.begin() + 3, std::nullopt);
  TMorphSettings settings;
  settings.warpFunction = 3;
  Bitmap target(grid.Width(), grid.Height(), 0);
  ASSERT_TRUE(MorphBitmap(grid, target, start, end, settings, {}));
  EXPECT_LT(MeanAbsDifference(target, reference), 1.0);
  EXPECT_GT(MeanAbsDifference(grid, reference), 10.0);  // the warp is not the identity
}

TEST(ImageMorph, LinePairFieldWeightsAndDegenerateSegments)
{
  TMorphSettings linear;
  linear.warpFunction = 0;
  linear.reach = 10;
  // One segment moved 4 to the right. A point 2 off it takes the weight 1 - 2 / 10; the
  // linear and S-curve fields sum displacements with the squared weight over the plain
  // weights, so it moves by 4 w towards the source.
  const TMorphPoints start{vectord3{10, 10, 0}, vectord3{20, 10, 0}};
  const TMorphPoints end{vectord3{14, 10, 0}, vectord3{24, 10, 0}};
  vectord2 p = MorphMapPoint(start, end, linear, {18, 12});
  EXPECT_NEAR(p[0], 18 - 4 * 0.8, 1e-12);
  EXPECT_NEAR(p[1], 12, 1e-12);
  p = MorphMapPoint(start, end, linear, {18, 40});
  EXPECT_EQ(p, (vectord2{18, 40}));

  // A zero-length source segment is ignored entirely.
  const TMorphPoints collapsedStart{vectord3{10, 10, 0}, vectord3{10, 10, 0}};
  EXPECT_EQ(MorphMapPoint(collapsedStart, end, linear, {18, 12}), (vectord2{18, 12}));

  // A destination segment shrunk to a point weighs by the distance to that point and moves
  // by the displacement of the segment's midpoint, weighted as any segment is.
  const TMorphPoints collapsedEnd{vectord3{30, 30, 0}, vectord3{30, 30, 0}};
  // The point lies 5 from it; the midpoint moved by (-15, -20).
  const double factor[] = {1 - 5.0 / 130, std::exp(-25.0 / (130 * 130)), 1};
  for (int warp : {0, 1, 2}) {
    TMorphSettings s;
    s.warpFunction = warp;
    p = MorphMapPoint(start, collapsedEnd, s, {33, 34});
    EXPECT_NEAR(p[0], 33 - 15 * factor[warp], 1e-9) << warp;
    EXPECT_NEAR(p[1], 34 - 20 * factor[warp], 1e-9) << warp;
  }
  // Out-of-domain settings from a hand-edited file give no weight rather than NaN.
  linear.reach = 0;
  EXPECT_EQ(MorphMapPoint(start, end, linear, {18, 10}), (vectord2{18, 10}));
}

TEST(ImageMorph, GridEdgeCasesAndStopping)
{
  const Bitmap source = ColourBitmap(12, 1);
  Bitmap target(12, 1, 0xFF123456u);
  TMorphSettings low;
  low.quality = 0;
  ASSERT_TRUE(MorphBitmap(source, target, Corners(12, 1), Corners(12, 1), low, {}));
  EXPECT_EQ(target, Bitmap(12, 1, 0xFF123456u));  // no cell when H = 1

  const Bitmap picture = ColourBitmap(16, 16);
  low.blockSize = 50;  // one cell spans the whole picture
  target = Bitmap(16, 16, 0);
  ASSERT_TRUE(MorphBitmap(picture, target, Corners(16, 16), Corners(16, 16), low, {}));
  EXPECT_EQ(target, picture);

  TMorphSettings full;
  full.quality = 1;
  target = Bitmap(16, 16, 0);
  int calls = 0;
  EXPECT_FALSE(MorphBitmap(picture, target, Corners(16, 16), Corners(16, 16), full,
                           [&](int32_t position, int32_t max) {
                             EXPECT_EQ(max, 16);
                             EXPECT_EQ(position, 4 * (calls + 1));
                             return ++calls < 2;
                           }));
  // Rows 0..4 were warped before the second checkpoint stopped the run.
  EXPECT_EQ(target.Pixel(3, 4), picture.Pixel(3, 4));
  EXPECT_EQ(target.Pixel(3, 5), 0u);
}
