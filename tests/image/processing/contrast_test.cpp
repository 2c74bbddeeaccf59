#include "image/processing/contrast.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "bitmap_fixtures.h"
#include "framework/program/progress_gauge.h"

namespace {

Bitmap LoadGrey(const std::string& name)
{
  Bitmap b;
  b.LoadFromFile(ProcessingData(name));
  return b;
}

// Mean absolute difference of the grey levels of two pictures of one size.
double MeanDifference(const Bitmap& a, const Bitmap& b)
{
  double sum = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      sum += std::abs(int(Level(a.Pixel(x, y))) - int(Level(b.Pixel(x, y))));
  return sum / (a.Width() * a.Height());
}

int MaxDifference(const Bitmap& a, const Bitmap& b)
{
  int most = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      most = std::max(most, std::abs(int(Level(a.Pixel(x, y))) - int(Level(b.Pixel(x, y)))));
  return most;
}

class PositionLogGauge : public TProgressGauge {
public:
  int32_t Position() const override { return position; }
  void SetPosition(int32_t p) override { positions.push_back(position = p); }
  int32_t Max() const override { return max; }
  void SetMax(int32_t m) override { max = m; }
  int32_t position = -1, max = -1;
  std::vector<int32_t> positions;
};

// References from tests/tools/image_processing_references.py (scikit-image exposure).
TEST(Contrast, CloseToScikitImage)
{
  const Bitmap input = LoadGrey("contrast_input.png");
  ASSERT_EQ(input.Width(), 160);

  Bitmap equalized = input;
  AutoImproveBitmap(&equalized);
  EXPECT_LT(MeanDifference(equalized, LoadGrey("contrast_equalized.png")), 1.0);

  Bitmap levels = input;
  AutoLevelsBitmap(&levels, 5);
  EXPECT_LE(MaxDifference(levels, LoadGrey("contrast_levels.png")), 1);

  // Tiles of 10 % of 160 pixels = 16 and a clip of 2 %, as the reference was made. The
  // tile grids and edge handling differ, so only the overall agreement is compared.
  Bitmap clahe = input;
  AdaptiveHistogramEqualize(&clahe, 10, 2.0, nullptr);
  EXPECT_LT(MeanDifference(clahe, LoadGrey("contrast_clahe.png")), 10.0);
  EXPECT_GT(MeanDifference(clahe, input), 20.0);
}

TEST(Contrast, HandWorkedLevels)
{
  // Half the pixels at 50, half at 200: equalisation maps 50 to Round(128) - 1 and 200 to 255.
  Bitmap halves = GreyBitmap({{50, 200}, {200, 50}});
  AutoImproveBitmap(&halves);
  EXPECT_EQ(halves, GreyBitmap({{127, 255}, {255, 127}}));

  // Auto levels with no cut-off: 10..110 stretched to 0..255; 35 -> 63.75 -> 64, 60 -> 127.5 ->
  // 128.
  Bitmap levels = GreyBitmap({{10, 35, 60, 110}});
  AutoLevelsBitmap(&levels, 0);
  EXPECT_EQ(levels, GreyBitmap({{0, 64, 128, 255}}));

  // Fuzzy hyperbolisation, linear membership, beta 1: u = 0.5 gives
  // 255 (e^-0.5 - 1) / (e^-1 - 1) = 158.73 -> 159; gmin -> 0, gmax -> 255.
  Bitmap fuzzy = GreyBitmap({{20, 120, 220}});
  FuzzyHistogramHyperbolize(&fuzzy, 0, 1.0, 0, 0, 0);
  EXPECT_EQ(fuzzy, GreyBitmap({{0, 159, 255}}));
  for (int type : {2, 3}) {
    Bitmap g = GreyBitmap({{20, 120, 220}});
    FuzzyHistogramHyperbolize(&g, type, 1.5, 0, 0, 0.4);
    EXPECT_EQ(Level(g.Pixel(2, 0)), 255u) << type;
    if (type == 3) {
      EXPECT_EQ(Level(g.Pixel(0, 0)), 0u);
    }
  }
}

TEST(Contrast, SingleGreyLevels)
{
  for (int level : {0, 100, 200}) {
    Bitmap flat(30, 20, Grey(level, 0x33));
    AutoLevelsBitmap(&flat, 5);
    EXPECT_EQ(flat, Bitmap(30, 20, Grey(level, 0x33)));
    AdaptiveLevelsBitmap(&flat, 10, 5, nullptr);
    EXPECT_EQ(flat, Bitmap(30, 20, Grey(level, 0x33)));
    FuzzyHistogramHyperbolize(&flat, 3, 1, 1, 0.5, 0.5);
    EXPECT_EQ(flat, Bitmap(30, 20, Grey(level, 0x33)));
  }
  // Equalising a flat picture gives one level everywhere, up to the right and bottom edges
  // (an empty tile past the image would darken them): 128 -> 255, and with the clip of 2 %
  // 100 -> Round(2 / (100/256)) - 1 = 4 from the two counts left at or below 100.
  Bitmap flat(100, 50, Grey(128));
  AdaptiveHistogramEqualize(&flat, 10, 100, nullptr);
  EXPECT_EQ(flat, Bitmap(100, 50, Grey(255)));
  Bitmap dim(100, 50, Grey(100));
  AdaptiveHistogramEqualize(&dim, 10, 2, nullptr);
  EXPECT_EQ(dim, Bitmap(100, 50, Grey(4)));
  // Tiles that round to 0 pixels are taken as 1 pixel.
  Bitmap tiny(20, 3, Grey(90));
  AdaptiveHistogramEqualize(&tiny, 1, 0, nullptr);
  AdaptiveLevelsBitmap(&tiny, 1, 5, nullptr);
  EXPECT_EQ(tiny.Width(), 20);
}

TEST(Contrast, OneTileCoveringTheImageIsTheGlobalOperation)
{
  const Bitmap input = LoadGrey("contrast_input.png");
  Bitmap square(120, 120);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x) square.SetPixel(x, y, input.Pixel(x, y));
  Bitmap adaptive = square, global = square;
  AdaptiveHistogramEqualize(&adaptive, 100, 100, nullptr);
  AutoImproveBitmap(&global);
  EXPECT_EQ(adaptive, global);
  adaptive = global = square;
  AdaptiveLevelsBitmap(&adaptive, 100, 5, nullptr);
  AutoLevelsBitmap(&global, 5);
  // The blended limits lo (1 - f) + lo f may miss lo by an ulp, which moves exact halves.
  EXPECT_LE(MaxDifference(adaptive, global), 1);
}

TEST(Contrast, ColourBecomesGreyAndAlphaStays)
{
  const std::vector<std::function<void(Bitmap*)>> operations = {
      [](Bitmap* b) { AutoImproveBitmap(b); },
      [](Bitmap* b) { AdaptiveHistogramEqualize(b, 20, 2, nullptr); },
      [](Bitmap* b) { AutoLevelsBitmap(b, 5); },
      [](Bitmap* b) { AdaptiveLevelsBitmap(b, 20, 5, nullptr); },
      [](Bitmap* b) { FuzzyHistogramHyperbolize(b, 1, 1.2, 5, 0.5, 0.3); }};
  const Bitmap original = ColourBitmap(40, 30);
  for (size_t i = 0; i < operations.size(); ++i) {
    Bitmap b = original;
    operations[i](&b);
    operations[i](nullptr);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        ASSERT_TRUE(IsGrey(b.Pixel(x, y))) << i;
        ASSERT_EQ(Alpha(b.Pixel(x, y)), Alpha(original.Pixel(x, y))) << i;
      }
  }
}

TEST(ClipHistogram, RedistributesInRoundedSteps)
{
  struct Case {
    std::vector<int32_t> in;
    int32_t limit;
    std::vector<int32_t> out;
  };
  const Case cases[] = {
      {{10, 0, 0, 0}, 4, {4, 2, 2, 2}},  // excess 6: steps of Round(1.5) = 2
      {{6, 0, 0, 0}, 4, {4, 0, 0, 0}},  // excess 2: Round(0.5) = 0, left undistributed
      {{10, 10, 10, 10}, 2, {2, 2, 2, 2}},  // a limit below the mean still ends
      {{1, 2, 3, 0}, 9, {1, 2, 3, 0}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> h = c.in;
    ClipHistogram(h, c.limit);
    EXPECT_EQ(h, c.out);
  }
  // Clip 0: one bin of 512 flattened to the mean count 2 everywhere.
  std::vector<int32_t> h(256, 0);
  h[40] = 512;
  ClipHistogram(h, 2);
  EXPECT_EQ(h, std::vector<int32_t>(256, 2));
}

TEST(Contrast, ProgressEveryTenRows)
{
  PositionLogGauge gauge;
  Bitmap b = ColourBitmap(30, 25);
  AdaptiveHistogramEqualize(&b, 10, 2, &gauge);
  EXPECT_EQ(gauge.positions.front(), 0);
  EXPECT_EQ(gauge.position, 30);  // rows 0, 10 and 20
  PositionLogGauge levels;
  AdaptiveLevelsBitmap(&b, 10, 5, &levels);
  EXPECT_EQ(levels.position, 60);
  EXPECT_GE(levels.max, 50);
}

}  // namespace
