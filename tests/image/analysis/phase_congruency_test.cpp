#include "image/analysis/phase_congruency.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "analysis_fixtures.h"
#include "image/record/raw_image.h"

namespace {

T2DSingleArray Impulse(int n, float level)
{
  T2DSingleArray a(n, std::vector<float>(n, 0.0f));
  a[n / 2][n / 2] = level;
  return a;
}

// A picture with a straight step edge through its centre at the given angle.
Bitmap StepEdge(int n, double angle, int low, int high)
{
  Bitmap b(n, n);
  const double c = std::cos(angle), s = std::sin(angle);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double side = (x - n / 2.0 + 0.5) * c + (y - n / 2.0 + 0.5) * s;
      b.SetPixel(x, y, Grey(side > 0 ? high : low, 100));
    }
  return b;
}

}  // namespace

TEST(GaborFilter, KernelHasZeroMeanAndIsCorrelatedUnflipped)
{
  // An impulse returns the kernel mirrored about the centre; on a constant picture the
  // zero-mean kernel gives almost nothing.
  const int n = 11, h = n / 2, size = 31, c = size / 2;
  T2DSingleArray out;
  const double lambda = 6, theta = std::numbers::pi / 6, sigma = 3;
  GaborFilter2D(Impulse(size, 1), out, lambda, theta, std::numbers::pi / 2, sigma, 1, n);
  double sum = 0;
  for (int dy = -h; dy <= h; ++dy)
    for (int dx = -h; dx <= h; ++dx) sum += out[c - dy][c - dx];
  EXPECT_NEAR(sum, 0, 1e-4 / (lambda * lambda) + 1e-7);
  // The odd kernel's dc correction is zero by symmetry, so entry (h, h + 1) is the closed
  // form cos(2 pi xr / lambda + pi / 2) exp(-(xr^2 + yr^2) / (2 sigma^2)) / lambda^2.
  const double xr = std::cos(theta), yr = -std::sin(theta);
  const double expect = std::cos(2 * std::numbers::pi * xr / lambda + std::numbers::pi / 2) *
                        std::exp(-(xr * xr + yr * yr) / (2 * sigma * sigma)) / (lambda * lambda);
  EXPECT_NEAR(out[c][c - 1], expect, 1e-6);
  // Width 0 takes (11 / 2 - 1) 0.3 + 0.8 = 2.15.
  GaborFilter2D(Impulse(size, 1), out, lambda, theta, std::numbers::pi / 2, 0, 1, n);
  const double sigma0 = 2.15;
  EXPECT_NEAR(out[c][c - 1],
              std::cos(2 * std::numbers::pi * xr / lambda + std::numbers::pi / 2) *
                  std::exp(-(xr * xr + yr * yr) / (2 * sigma0 * sigma0)) / (lambda * lambda),
              1e-6);

  T2DSingleArray flat(size, std::vector<float>(size, 200.0f));
  GaborFilter2D(flat, out, lambda, 0, 0, 0, 1, n);
  EXPECT_NEAR(out[c][c], 0, 200 * 1e-4 / 36 + 1e-5);
  EXPECT_EQ(out[h - 1][c], 0.0f);
  EXPECT_EQ(out[c][size - h], 0.0f);
  EXPECT_NE(out[h][c], 0.0f);
}

TEST(PhaseCongruency, StepEdgesOfAnyOrientationAndPolarityComeOutBright)
{
  const int n = 96;
  for (double angle : {0.0, std::numbers::pi / 3, 2.2}) {
    SCOPED_TRACE(angle);
    Bitmap up = StepEdge(n, angle, 60, 180), down = StepEdge(n, angle, 180, 60);
    PhaseCongruencyBitmap(&up);
    PhaseCongruencyBitmap(&down);
    // On the edge through the centre: bright; far from it in a uniform area: dark.
    const int c = n / 2;
    const int onEdge = std::max({Level(up.Pixel(c, c)), Level(up.Pixel(c - 1, c)),
                                 Level(up.Pixel(c, c - 1)), Level(up.Pixel(c - 1, c - 1))});
    EXPECT_GT(onEdge, 100);
    const int fx = static_cast<int>(c + 20 * std::cos(angle)),
              fy = static_cast<int>(c + 20 * std::sin(angle));
    EXPECT_LT(Level(up.Pixel(fx, fy)), 20);
    for (int y = 0; y < n; y += 7)
      for (int x = 0; x < n; x += 5) ASSERT_NEAR(Level(up.Pixel(x, y)), Level(down.Pixel(x, y)), 1);
    // The 5-pixel frame has no responses and is black; alpha stays.
    EXPECT_EQ(up.Pixel(4, c), Grey(0, 100));
    EXPECT_EQ(up.Pixel(c, n - 5), Grey(0, 100));
  }
}

TEST(PhaseCongruency, ImageRecordReplacesItsBitmapAndRebuildsTheTexture)
{
  TRawImage image;
  image.RI_bitmap = StepEdge(40, 0, 60, 180);
  image.aMS.Clear();
  Bitmap expected = image.RI_bitmap;
  PhaseCongruencyBitmap(&expected);
  image.PhaseCongruency();
  EXPECT_EQ(image.RI_bitmap, expected);
  EXPECT_GT(image.aMS.Size(), 0);
}
