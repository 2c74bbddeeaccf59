// The samplers of the isosurface builders: the tricubic field against its worked values
// and the Catmull-Rom sum at the largest samples, the cells the gradient sampler accepts,
// and both samplers' caches against fresh samplers along a wandering path.

#include "mesh/isosurface/iso_voxels.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "mesh/support/volume_grids.h"

namespace {

TEST(TricubicFieldTest, ReproducesLinesInsideAndReplicatesTheBorder)
{
  const TestGrid g = MakeGrid(8, 4, 4, [](int x, int, int) { return 100 + 10 * x; });
  const TFlatVoxels16 vox = MakeFlatVoxels(g.voxels, g.lut);
  TTricubicField<TFlatVoxels16> field(vox);
  float v = -1;
  ASSERT_TRUE(field.ValueAtPoint({3.25, 1, 1}, v));
  EXPECT_FLOAT_EQ(v, 132.5f);
  ASSERT_TRUE(field.ValueAtPoint({0.5, 1, 1}, v));
  EXPECT_FLOAT_EQ(v, 104.375f);
  ASSERT_TRUE(field.ValueAtPoint({6.5, 1, 1}, v));
  EXPECT_FLOAT_EQ(v, 165.625f);
  ASSERT_TRUE(field.ValueAtPoint({5, 2, 3}, v));
  EXPECT_EQ(v, 150.0f);
  ASSERT_TRUE(field.ValueAtPoint({7.5, 1, 1}, v));
  v = -1;
  EXPECT_FALSE(field.ValueAtPoint({-0.5, 1, 1}, v));
  EXPECT_FALSE(field.ValueAtPoint({8.0, 1, 1}, v));
  EXPECT_EQ(v, -1);
}

TEST(GradientSamplerTest, TruncatesTowardZeroAndMatchesTheGridGradient)
{
  const TestGrid g = SphereGrid(6, 5, 4, 2, 2, 1, 500, 20);
  const TFlatVoxels16 vox = MakeFlatVoxels(g.voxels, g.lut);
  TSobelField<TFlatVoxels16> field(vox);
  vectord3 gradient{7, 7, 7};
  EXPECT_TRUE(field.GradientAt({-0.5, 1, 1}, gradient));
  gradient = {7, 7, 7};
  EXPECT_FALSE(field.GradientAt({6.0, 1, 1}, gradient));
  EXPECT_FALSE(field.GradientAt({1, -1.0, 1}, gradient));
  EXPECT_EQ(gradient, (vectord3{7, 7, 7}));
  for (int z = 0; z < 4; ++z)
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) {
        ASSERT_TRUE(field.GradientAt({double(x), double(y), double(z)}, gradient));
        EXPECT_EQ(gradient, GridGradient(vox, x, y, z)) << x << y << z;
      }
  // Between grid points the gradient is the trilinear blend of the corners' gradients.
  ASSERT_TRUE(field.GradientAt({1.5, 2, 1}, gradient));
  const vectord3 a = GridGradient(vox, 1, 2, 1), b = GridGradient(vox, 2, 2, 1);
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(gradient[k], 0.5 * a[k] + 0.5 * b[k]);
}

// Samples of 0 and 65535 in a checkerboard give the largest sums of the coefficient
// products; the value is the tensor product of the Catmull-Rom weights, summed directly.
TEST(TricubicFieldTest, TheLargestSamplesGiveTheDirectCatmullRomSum)
{
  const TestGrid g =
      MakeGrid(6, 6, 6, [](int x, int y, int z) { return (x + y + z) % 2 ? 65535 : 0; });
  const TFlatVoxels16 vox = MakeFlatVoxels(g.voxels, g.lut);
  TTricubicField<TFlatVoxels16> field(vox);
  auto weights = [](double t) {
    return std::array<double, 4>{(-t * t * t + 2 * t * t - t) / 2,
                                 (3 * t * t * t - 5 * t * t + 2) / 2,
                                 (-3 * t * t * t + 4 * t * t + t) / 2, (t * t * t - t * t) / 2};
  };
  for (const vectord3 p :
       {vectord3{2.3, 2.6, 2.1}, vectord3{1.5, 3.5, 2.5}, vectord3{3.9, 1.2, 2.7}}) {
    const auto wx = weights(p[0] - std::floor(p[0])), wy = weights(p[1] - std::floor(p[1])),
               wz = weights(p[2] - std::floor(p[2]));
    double sum = 0;
    for (int c = 0; c < 4; ++c)
      for (int b = 0; b < 4; ++b)
        for (int a = 0; a < 4; ++a)
          sum += wx[a] * wy[b] * wz[c] *
                 g.at(int(std::floor(p[0])) - 1 + a, int(std::floor(p[1])) - 1 + b,
                      int(std::floor(p[2])) - 1 + c);
    float v = 0;
    ASSERT_TRUE(field.ValueAtPoint(p, v));
    EXPECT_NEAR(v, sum, 0.05) << p[0] << " " << p[1] << " " << p[2];
  }
}

// The cells kept only save work: a path that returns to earlier cells, near and far, gets
// what a sampler with nothing kept gets, bit for bit.
TEST(SamplerCacheTest, KeptCellsGiveWhatFreshSamplersGive)
{
  std::mt19937 random(12);
  const TestGrid g =
      MakeGrid(7, 6, 5, [&](int, int, int) { return static_cast<uint16_t>(random()); });
  const TFlatVoxels16 vox = MakeFlatVoxels(g.voxels, g.lut);
  TTricubicField<TFlatVoxels16> field(vox);
  TSobelField<TFlatVoxels16> gradients(vox);
  std::uniform_real_distribution<double> step(-0.7, 0.7), anywhere(-0.5, 6.5);
  vectord3 p{3, 3, 2};
  for (int k = 0; k < 4000; ++k) {
    for (int a = 0; a < 3; ++a)
      p[a] = k % 50 == 0 ? anywhere(random) : std::clamp(p[a] + step(random), -0.9, 4.9);
    float kept = -1, fresh = -1;
    TTricubicField<TFlatVoxels16> freshField(vox);
    ASSERT_EQ(field.ValueAtPoint(p, kept), freshField.ValueAtPoint(p, fresh));
    ASSERT_EQ(kept, fresh) << k;
    vectord3 keptGradient{}, freshGradient{};
    TSobelField<TFlatVoxels16> freshGradients(vox);
    ASSERT_EQ(gradients.GradientAt(p, keptGradient), freshGradients.GradientAt(p, freshGradient));
    ASSERT_EQ(keptGradient, freshGradient) << k;
  }
}

}  // namespace
