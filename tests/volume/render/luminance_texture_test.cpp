// The 8-bit luminance data of the GPU texture: power-of-two sizes, padding mirrored at the
// last voxel, the voxels through the display window.

#include <gtest/gtest.h>

#include "../volume_samples.h"

namespace {

// Voxel (x, y, z) holds x + 4y + 16z; the window 0..63 keeps every value distinct.
std::unique_ptr<TRawVolume> Numbered(uint16_t n)
{
  auto v = MakeVolume(n, n, n, [](int x, int y, int z) { return x + 4 * y + 16 * z; });
  v->winMin = 0;
  v->winMax = 63;
  v->CalcWin16LookUp();
  return v;
}

uint8_t Texel(const TRawVolume& v, int i, int j, int k)
{
  return v.texArrayLum[size_t(i + j * v.tex_ni + k * v.tex_ni * v.tex_nj)];
}

// A 3-voxel edge pads to 4, the padding taking voxel 1 (mirrored at voxel 2); a 2-voxel
// edge is not padded.
TEST(LuminanceTexture, PadsToPowersOfTwoMirroredAtTheLastVoxel)
{
  for (uint16_t n : {3, 2}) {
    SCOPED_TRACE(n);
    auto v = Numbered(n);
    ASSERT_TRUE(v->Create3DTextureLum());
    EXPECT_TRUE(v->texLumCreated);
    EXPECT_FALSE(v->texLumLoaded);
    const int size = n == 3 ? 4 : 2;
    ASSERT_EQ(v->tex_ni, size);
    EXPECT_EQ(v->tex_nk, size);
    ASSERT_EQ(v->texArrayLum.size(), size_t(size * size * size));
    const auto source = [n](int i) { return i < n ? i : 2 * (n - 1) - i; };
    for (int k = 0; k < size; ++k)
      for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i)
          ASSERT_EQ(Texel(*v, i, j, k),
                    v->Win16bitLUT[size_t(source(i) + 4 * source(j) + 16 * source(k))])
              << i << " " << j << " " << k;
  }
  auto v = Numbered(3);
  ASSERT_TRUE(v->Create3DTextureLum());
  EXPECT_EQ(Texel(*v, 3, 3, 3), Texel(*v, 1, 1, 1));
  EXPECT_NE(Texel(*v, 3, 3, 3), Texel(*v, 2, 2, 2));
}

TEST(LuminanceTexture, RebuildingKeepsTheArrayAndAThinVolumeBuildsNothing)
{
  auto v = Numbered(3);
  ASSERT_TRUE(v->Create3DTextureLum());
  const uint8_t* data = v->texArrayLum.data();
  v->winMax = 20;
  v->CalcWin16LookUp();
  ASSERT_TRUE(v->Create3DTextureLum());
  EXPECT_EQ(v->texArrayLum.data(), data) << "the array was allocated again";
  EXPECT_EQ(Texel(*v, 2, 2, 2), v->Win16bitLUT[42]) << "the new window is not used";

  auto thin = MakeVolume(4, 1, 4, [](int, int, int) { return 5; });
  EXPECT_TRUE(thin->Create3DTextureLum());
  EXPECT_FALSE(thin->texLumCreated);
  EXPECT_TRUE(thin->texArrayLum.empty());
}

}  // namespace
