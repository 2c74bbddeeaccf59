#include "image/processing/live_wire_filters.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

double Tap(int i, double sigma)
{
  return std::exp(-i * i / (2 * sigma * sigma)) / (sigma * std::sqrt(2 * std::numbers::pi));
}

TEST(LiveWireFilters, BlurOfAUniformArrayKeepsTheUnnormalisedTapSum)
{
  // Size 5 with the default sigma 1.25: 100 * (sum of taps)^2 ~ 92.19 in the band, away
  // from the band's side ends (where the second pass reads zero columns); zero outside it.
  const T2DByteArray input(12, std::vector<uint8_t>(14, 100));
  T2DSingleArray out;
  GaussianBlur2D(input, out, 0.0, 5);
  double sum = 0;
  for (int i = -2; i <= 2; ++i) sum += Tap(i, 1.25);
  ASSERT_EQ(out.size(), 12u);
  ASSERT_EQ(out[0].size(), 14u);
  EXPECT_NEAR(out[5][6], 100 * sum * sum, 1e-3);
  EXPECT_NEAR(out[5][6], 92.19, 0.01);
  EXPECT_NEAR(out[2][6], out[5][6], 1e-4);  // top of the band: pass 1 read the margin rows
  EXPECT_LT(out[5][2], out[5][6] - 10);  // side end of the band
  EXPECT_EQ(out[1][6], 0.0f);
  EXPECT_EQ(out[6][11 + 1], 0.0f);
  EXPECT_THROW(GaussianBlur2D(input, out, 0.0, 4), std::invalid_argument);
}

TEST(LiveWireFilters, GradientOfAColumnRampIsNegativeAcrossColumns)
{
  // input[r][c] = 10 c. G1 = 10 * S * sum_k d(k) k with S = sum of taps and d(k) = -g(k) k / s^2;
  // G2 is 0 since the ramp does not change down the rows.
  T2DByteArray input(15, std::vector<uint8_t>(15));
  for (auto& row : input)
    for (int c = 0; c < 15; ++c) row[c] = static_cast<uint8_t>(10 * c);
  T2DSingleArray g1, g2;
  double maxAbs = -1;
  GaussianGradient2D(input, g1, g2, maxAbs, 1.0, 5);
  double s = 0, dk = 0;
  for (int k = -2; k <= 2; ++k) {
    s += Tap(k, 1.0);
    dk += -Tap(k, 1.0) * k * k;
  }
  EXPECT_NEAR(g1[7][7], 10 * s * dk, 1e-4);
  EXPECT_LT(g1[7][7], 0.0f);
  EXPECT_NEAR(g2[7][7], 0.0, 1e-4);
  double largest = 0;
  for (const T2DSingleArray* a : {&g1, &g2})
    for (const auto& row : *a)
      for (float v : row) largest = std::max(largest, std::fabs(static_cast<double>(v)));
  EXPECT_NEAR(maxAbs, largest, 1e-6);
}

TEST(LiveWireFilters, NeighbourhoodCostIsTheEightNeighbourLaplacian)
{
  T2DSingleArray uniform(5, std::vector<float>(6, 3.0f)), out;
  LiveWireNeighbourhoodCost(uniform, out);
  for (const auto& row : out)
    for (float v : row) EXPECT_EQ(v, 0.0f);

  T2DSingleArray spot(5, std::vector<float>(5, 0.0f));
  spot[2][2] = 7.0f;
  LiveWireNeighbourhoodCost(spot, out);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(out[r][c], r == 2 && c == 2 ? -56.0f : 7.0f);
  EXPECT_EQ(out[0][2], 0.0f);
}

}  // namespace
