// The samplers of the isosurface builders: the tricubic field against its worked values,
// and the cells the gradient sampler accepts, visited in turn so that its cache is crossed.

#include "mesh/isosurface/iso_voxels.h"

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

}  // namespace
