// Trilinear sampling of grey values and labels, up to the last voxel layer.
#include <gtest/gtest.h>

#include "volume/volume_samples.h"

namespace {

TEST(VolumeSampling, TrilinearGreyUpToTheLastLayer)
{
  // v = 10x + 20y + 40z is reproduced exactly by trilinear interpolation.
  auto v = MakeVolume(5, 4, 3, [](int x, int y, int z) { return 10 * x + 20 * y + 40 * z; });
  // With a window of 0..255 the lookup returns each value unchanged, so the expected bytes are the
  // interpolated values themselves.
  v->winMin = 0;
  v->winMax = 255;
  v->CalcWin16LookUp();
  struct Case {
    vectord3 p;
    uint8_t expected;
  };
  // Coordinates here are voxel indices: {0.3, 0.5, 0.5} gives 3 + 10 + 20 = 33. The last valid
  // point is {4, 3, 2}, where a neighbour one step further would be padding and must not add
  // anything. Beyond either end the result is 0.
  const Case cases[] = {
      {{1, 1, 1}, 70},    {{1.5, 0, 0}, 15},  {{0.3, 0.5, 0.5}, 33},
      {{3.5, 2, 1}, 115}, {{4, 3, 2}, 180},   {{4, 2.5, 2}, 170},
      {{4.01, 0, 0}, 0},  {{-0.01, 0, 0}, 0}, {{0, 0, 2.5}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(v->GetVolumeByte(c.p), c.expected) << c.p[0] << " " << c.p[1] << " " << c.p[2];
  // Comparisons with NaN are false, so a range check that merely rejects too small and too large
  // coordinates would let it through to the index computation.
  EXPECT_EQ(v->GetVolumeByte({std::nan(""), 0, 0}), 0);
}

TEST(VolumeSampling, SingleVoxelAxis)
{
  auto v = MakeVolume(3, 3, 1, [](int x, int, int) { return 100 * x; });
  v->winMin = 0;
  v->winMax = 255;
  v->CalcWin16LookUp();
  // With one layer along z there is no second layer to blend with, yet z = 0 must still count as
  // inside: halfway between 0 and 100 is 50.
  EXPECT_EQ(v->GetVolumeByte({0.5, 1, 0}), 50);
}

TEST(VolumeSampling, SelectionAtVoxelCentres)
{
  auto v = MakeVolume(4, 4, 4, [](int x, int, int) { return 10 * x; });
  v->winMin = 0;
  v->winMax = 255;
  v->CalcWin16LookUp();
  uint8_t grey;
  double sel;
  // Unlike GetVolumeByte, this method puts voxel centres at half coordinates, so 0.5 on each axis
  // is exactly voxel (0, 0, 0).
  v->GetVolumeByteAndSelection({0.5, 0.5, 0.5}, grey, sel);
  EXPECT_EQ(grey, 0);
  EXPECT_EQ(sel, 0);  // no labels
  ASSERT_TRUE(v->AddLabels());
  v->currentLabel = 1;
  // The value 2 is the bit of label 1, the current label.
  v->theLabelVoxels[v->VoxelAddress(0, 0, 0)] = 2;
  v->GetVolumeByteAndSelection({0.5, 0.5, 0.5}, grey, sel);
  EXPECT_EQ(sel, 1);
  // x = 1.0 lies midway between the centres of voxels 0 and 1: grey is (0 + 10) / 2, and the
  // selection, 1 in voxel 0 and 0 in voxel 1, is blended the same way to 0.5.
  v->GetVolumeByteAndSelection({1.0, 0.5, 0.5}, grey, sel);
  EXPECT_EQ(grey, 5);
  EXPECT_DOUBLE_EQ(sel, 0.5);
  // 4.0 is half a voxel past the last centre at 3.5, so it counts as outside although it lies on
  // the volume's face.
  v->GetVolumeByteAndSelection({4.0, 4.0, 4.0}, grey, sel);  // outside
  EXPECT_EQ(grey, 0);
  v->GetVolumeByteAndSelection({3.5, 3.5, 3.5}, grey, sel);  // centre of the last voxel
  EXPECT_EQ(grey, 30);
}

}  // namespace
