/*
 * Tests interest point detection from the integral image up to whole detector runs. A bitmap is
 * turned into an integral image, box sums are read from that, and both detectors take the integral
 * instead of the picture, so it has to be built before each detector call. A tiny grid and a
 * hand-filled response cube check the sums and the maximum test in isolation. Synthetic discs and
 * a square with known centres then check position, scale, polarity and strength.
 */
#include "image/analysis/interest_points.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "analysis_fixtures.h"
#include "image/record/raw_image.h"

namespace {

// The centre is pixel n / 2 and the rim is inclusive, so Disc(80, 6, ...) is centred on (40, 40)
// and spans 34 to 46 on both axes.
Bitmap Disc(int n, int radius, int inside, int outside)
{
  Bitmap b(n, n, Grey(outside));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if ((x - n / 2) * (x - n / 2) + (y - n / 2) * (y - n / 2) <= radius * radius)
        b.SetPixel(x, y, Grey(inside));
  return b;
}

}  // namespace

TEST(IntegralImage, BoxSumsAreClippedToThePicture)
{
  // Grey levels 1 2 3 / 4 5 6 (rows).
  const Bitmap b = GreyBitmap({{1, 2, 3}, {4, 5, 6}});
  T2DInt64Array integral;
  IntegralImageOfBitmap(b, integral);
  ASSERT_EQ(integral.size(), 3u);
  // The column index comes first, and an entry includes its own pixel: [2][1] is the bottom right
  // corner and holds the total of all six levels.
  EXPECT_EQ(integral[2][1], 21);
  struct Case {
    int x, y, dx, dy;
    int64_t sum;
  } cases[] = {{0, 0, 1, 1, 1},        {0, 0, 1, 2, 5}, {1, 0, 2, 2, 16}, {0, 0, 3, 2, 21},
               {-5, -5, 100, 100, 21}, {3, 0, 2, 2, 0}, {-4, 0, 2, 2, 0}, {2, 1, 5, 5, 6}};
  for (const Case& c : cases)
    EXPECT_EQ(SumBoxIntegral(integral, c.x, c.y, c.dx, c.dy), c.sum)
        << c.x << "," << c.y << " " << c.dx << "x" << c.dy;
}

TEST(InterestPoints, MaximumTestNeedsNeighboursOnEverySideAndAllowsTies)
{
  T3DSingleArray data(3, T2DSingleArray(3, std::vector<float>(3, 1.0f)));
  EXPECT_TRUE(IsMaximum3x3(data, 1, 1, 1));  // equal neighbours do not disqualify
  data[2][0][2] = -1.5f;  // larger in absolute value
  EXPECT_FALSE(IsMaximum3x3(data, 1, 1, 1));
  // The outlier is two layers from this cell and two rows from the next one, so neither sees it:
  // they fail because a neighbouring layer or row is missing.
  EXPECT_FALSE(IsMaximum3x3(data, 0, 1, 1));
  EXPECT_FALSE(IsMaximum3x3(data, 1, 2, 1));
}

TEST(InterestPoints, DarkDiscGivesBoxPointsNearItsCentre)
{
  TRawImage image;
  image.RI_bitmap = Disc(80, 6, 20, 230);
  T2DInt64Array integral;
  image.ComputeIntegral(integral);
  TRawImage::ComputeInterestPoints(integral, image.theIntPtAr, 1, 7);
  ASSERT_FALSE(image.theIntPtAr.empty());
  bool central = false;
  for (const TInterestPt& p : image.theIntPtAr) {
    EXPECT_GE(p.s, 9);
    EXPECT_LE(p.s, 25);
    if (std::abs(p.x - 40) <= 2 && std::abs(p.y - 40) <= 2) {
      central = true;
      EXPECT_TRUE(p.bw);
      EXPECT_GT(p.value, 1.0f);
    }
  }
  EXPECT_TRUE(central);
}

TEST(InterestPoints, BoxPointOfADarkSquareHasTheHandWorkedStrength)
{
  // A 5 x 5 black square on white matches the centre box of the second scale (in 5, out 9):
  // Cin = 0, Cout = 56 * 255, wOut = (9 / 25) * 25 / (81 - 25), so R = 9 / 56 * 14280 = 2295,
  // above the first scale's 0 and the third's 0.075 * 30600 - 9 / 49 * 6120 = 1170.9.
  Bitmap b(80, 80, Grey(255));
  // 38 to 42 inclusive is five pixels centred on 40, which lines the square up exactly with the
  // inner box; a shift of one pixel would change the worked strength.
  for (int y = 38; y <= 42; ++y)
    for (int x = 38; x <= 42; ++x) b.SetPixel(x, y, Grey(0));
  T2DInt64Array integral;
  IntegralImageOfBitmap(b, integral);
  TInterestPtAr points;
  ComputeInterestPoints(integral, points, 1, 7);
  const auto centre = std::find_if(points.begin(), points.end(),
                                   [](const TInterestPt& p) { return p.x == 40 && p.y == 40; });
  ASSERT_NE(centre, points.end());
  EXPECT_EQ(centre->s, 9);
  EXPECT_TRUE(centre->bw);
  // The stored value is the strength divided by 50, here 45.9.
  EXPECT_NEAR(centre->value, 2295.0 / 50, 1e-3);
}

TEST(InterestPoints, SurfFindsABrightBlobWithNegativeLaplacian)
{
  const Bitmap b = Disc(90, 5, 250, 10);
  T2DInt64Array integral;
  IntegralImageOfBitmap(b, integral);
  TInterestPtAr points;
  ComputeSURFInterestPoints(integral, points, 1, 9);
  bool central = false;
  for (const TInterestPt& p : points)
    if (std::abs(p.x - 45) <= 2 && std::abs(p.y - 45) <= 2) {
      central = true;
      EXPECT_FALSE(p.bw);
    }
  EXPECT_TRUE(central);
  Bitmap flat(60, 60, Grey(128));
  IntegralImageOfBitmap(flat, integral);
  ComputeSURFInterestPoints(integral, points, 1, 9);
  // The array still held the blob's points before this call, so an empty result also shows that
  // the detector discards earlier contents.
  EXPECT_TRUE(points.empty());
}
