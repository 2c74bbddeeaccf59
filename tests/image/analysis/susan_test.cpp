#include "image/analysis/susan.h"

#include <cmath>

#include <gtest/gtest.h>

#include "analysis_fixtures.h"

TEST(SusanSlice, FeaturesMoveTowardsTheWindowMaximumAndTheRestIsHalved)
{
  T2DWordArray slice(21, std::vector<uint16_t>(21, 100));
  slice[10][10] = 200;  // bright isolated point
  slice[10][15] = 0;  // dark isolated point (its own disc holds the bright one)
  SusanFilter2D(slice, 0, 0, 255);
  // Bright point: no neighbour is similar (n = 0), so R = 1 and it goes to the maximum.
  EXPECT_EQ(slice[10][10], 255);
  EXPECT_EQ(slice[10][15], 0);
  EXPECT_EQ(slice[3][3], 50);  // uncomputed border
  EXPECT_EQ(slice[15][4], 50);  // far from features: halved
  EXPECT_EQ(slice[16][16], 50);  // uniform disc: n = 80, R = 0
}

TEST(SusanSlice, StepEdgeResponseFollowsTheSimilarPartOfTheDisc)
{
  // Columns 0..9 hold 100, columns 10.. hold 200; with the window 0..255 (t = 12.75) the
  // other side is wholly dissimilar, so n counts the disc cells on the centre's side.
  // The disc's columns dx = 0, +-1, ..., +-5 hold 11, 9, 9, 9, 7 and 1 cells.
  T2DWordArray slice(21, std::vector<uint16_t>(21, 100));
  for (auto& row : slice)
    for (int j = 10; j < 21; ++j) row[j] = 200;
  SusanFilter2D(slice, 0, 0, 255);
  struct Case {
    int column;
    uint16_t expected;
  };
  const Case cases[] = {
      {10, 214},  // n = 35 + 10 = 45, R = 15 / 60: 200 + 0.25 * 55 = 213.75
      {11, 206},  // n = 54, R = 0.1: 205.5
      {12, 100},  // n = 63 >= 60: R = 0, halved
      {9, 50},  // dark side: n = 45 but the dissimilar cells are brighter, so R < 0
      {8, 50},
  };
  for (const Case& c : cases) EXPECT_EQ(slice[10][c.column], c.expected) << c.column;
}

TEST(SusanSlice, ZeroWindowCountsOnlyEqualNeighbours)
{
  T2DWordArray slice(15, std::vector<uint16_t>(15, 40));
  slice[7][7] = 41;
  SusanFilter2D(slice, 0, 90, 90);
  // The lone differing cell has no equal neighbour (R = 1) and moves to winMax; the rest
  // are halved.
  EXPECT_EQ(slice[7][7], 90);
  EXPECT_EQ(slice[7][5], 20);
}

TEST(SusanImage, ExponentFollowsTheResponseAndKeepsExtremesAndAlpha)
{
  Bitmap b(30, 30, Argb(77, 128, 128, 128));
  b.SetPixel(15, 15, Argb(77, 240, 240, 240));
  b.SetPixel(2, 2, Argb(77, 0, 0, 0));
  b.SetPixel(3, 2, Argb(77, 255, 255, 255));
  SusanExperimentalBitmap(&b);
  const auto level = [](double q, double e) {
    return static_cast<uint32_t>(std::nearbyint(std::pow(q / 255, e) * 255));
  };
  EXPECT_EQ(b.Pixel(15, 15), Grey(level(240, 0.8), 77));  // feature: brightened
  EXPECT_EQ(b.Pixel(25, 25), Grey(level(128, 1.2), 77));  // flat: darkened
  EXPECT_EQ(b.Pixel(2, 2), Grey(0, 77));
  EXPECT_EQ(b.Pixel(3, 2), Grey(255, 77));

  Bitmap small(10, 10, Grey(128));
  small.SetPixel(5, 5, Grey(250));
  SusanExperimentalBitmap(&small);
  EXPECT_EQ(small.Pixel(5, 5), Grey(level(250, 1.2)));
}
