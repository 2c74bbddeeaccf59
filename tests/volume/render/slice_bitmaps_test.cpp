// Slices as word arrays with borders and as grey pictures through the window.
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "volume/volume_samples.h"

namespace {

// Each coordinate has its own decimal digits, so a swapped axis shows: (7, 5, 3) gives 30507. The
// z % 6 holds the z part to 50000, within 16 bits.
uint16_t Value(int x, int y, int z)
{
  return uint16_t(x + 100 * y + 10000 * (z % 6));
}

}  // namespace

TEST(SliceArrays, BordersPlanesAndRange)
{
  auto v = MakeVolume(10, 8, 5, Value);
  ASSERT_TRUE(v);
  T2DWordArray a;
  // The two border arguments are totals for both sides: 10 + 4 columns and 8 + 4 rows, with the
  // voxels starting at index 2.
  v->ArrayFromSlice(a, 4, 4, 3, 2);
  ASSERT_EQ(a.size(), 14u);
  ASSERT_EQ(a[0].size(), 12u);
  EXPECT_EQ(a[2 + 7][2 + 5], Value(7, 5, 3));
  EXPECT_EQ(a[1][1], 0);
  // An odd border of 3 splits into 1 before and 2 after, so voxel y = 6 is at index 1 + 6.
  v->ArrayFromSlice(a, 3, 0, 4, 0);  // x = 4: columns y, rows z
  ASSERT_EQ(a.size(), 11u);
  EXPECT_EQ(a[1 + 6][2], Value(4, 6, 2));
  a[1 + 6][2] = 7;
  v->ArrayToSlice(a, 3, 0, 4, 0);
  EXPECT_EQ(VoxelAt(*v, 4, 6, 2), 7);
  // Passed again at the same size, the border keeps what the caller put there.
  T2DWordArray bordered;
  v->ArrayFromSlice(bordered, 2, 2, 1, 2);
  bordered[0][0] = 5;
  v->ArrayFromSlice(bordered, 2, 2, 2, 2);
  EXPECT_EQ(bordered[0][0], 5);
  EXPECT_EQ(bordered[1 + 3][1 + 4], Value(3, 4, 2));
  T2DWordArray kept{{9}};
  v->ArrayFromSlice(kept, 0, 0, 0, 3);
  EXPECT_EQ(kept, (T2DWordArray{{9}})) << "no plane 3";
  EXPECT_THROW(v->ArrayFromSlice(a, 0, 0, 5, 2), std::out_of_range);
  EXPECT_THROW(v->ArrayToSlice(a, 0, 0, -1, 1), std::out_of_range);
  // A 2 x 2 array cannot cover the 10 x 8 slice, so it raises instead of writing a part as if
  // complete.
  EXPECT_THROW(v->ArrayToSlice(T2DWordArray(2, std::vector<uint16_t>(2)), 0, 0, 0, 2),
               std::out_of_range);
  // Written row by row: an array one row short raises at the last row, the rows before
  // it written.
  const T2DWordArray shortRows(10, std::vector<uint16_t>(7, 1));
  // The slice needs 8 rows and the array has 7: row 6 takes the 1s, then row 7 raises and keeps
  // its old values.
  EXPECT_THROW(v->ArrayToSlice(shortRows, 0, 0, 1, 2), std::out_of_range);
  EXPECT_EQ(VoxelAt(*v, 9, 6, 1), 1);
  EXPECT_EQ(VoxelAt(*v, 0, 7, 1), Value(0, 7, 1));
}

TEST(SliceBitmaps, GreyThroughTheWindowAndBack)
{
  auto v = MakeVolume(10, 8, 5, [](int x, int y, int) { return 1000 + 100 * x + y; });
  ASSERT_TRUE(v);
  v->winMin = 1000;
  v->winMax = 1900;
  v->CalcWin16LookUp();
  const Bitmap p0 = v->BitmapFromSlice(2, 0), p1 = v->BitmapFromSlice(2, 1),
               p2 = v->BitmapFromSlice(2, 2);
  // Plane 0 shows y across and z down, plane 1 x across and z down.
  EXPECT_EQ(p0.Width(), 8);
  EXPECT_EQ(p0.Height(), 5);
  EXPECT_EQ(p1.Width(), 10);
  EXPECT_EQ(p1.Height(), 5);
  ASSERT_EQ(p2.Width(), 10);
  EXPECT_EQ(p2.Pixel(9, 0) & 0xFFFFFF, 0xFFFFFFu) << "1900: white";
  EXPECT_EQ(p2.Pixel(3, 0) & 0xFF, v->Win16bitLUT[1300]);
  EXPECT_EQ(p2.Pixel(3, 0) >> 16 & 0xFF, p2.Pixel(3, 0) & 0xFF);

  EXPECT_FALSE(v->BitmapToSlice(p2, 0, 0)) << "a 10 x 8 picture does not fit plane 0";
  Bitmap colours(10, 8, 0xFFFFFFFFu);
  colours.SetPixel(1, 0, 0xFFFF0000u);
  colours.SetPixel(2, 0, 0xFF00FF00u);
  colours.SetPixel(3, 0, 0xFF0000FFu);
  // The expected greys fit 30, 59 and 11 percent of 255 with the fraction dropped: 76.5, 150.45
  // and 28.05. They are stored as they are and not taken back through the window, so white becomes
  // 255 and not 1900.
  ASSERT_TRUE(v->BitmapToSlice(colours, 4, 2));
  EXPECT_EQ(VoxelAt(*v, 0, 0, 4), 255);
  EXPECT_EQ(VoxelAt(*v, 1, 0, 4), 76);
  EXPECT_EQ(VoxelAt(*v, 2, 0, 4), 150);
  EXPECT_EQ(VoxelAt(*v, 3, 0, 4), 28);
  EXPECT_EQ(VoxelAt(*v, 3, 0, 3), 1300) << "other slices unchanged";
  EXPECT_THROW(v->BitmapFromSlice(8, 1), std::out_of_range);
  // An unknown plane counts as success, and slice 99 does not raise.
  EXPECT_TRUE(v->BitmapToSlice(Bitmap(10, 8), 99, 7)) << "no plane 7: nothing written";
}

TEST(VolumeDisplaySlots, ClipAroundTheTarget)
{
  auto v = MakeVolume(100, 100, 100, [](int, int, int) { return 0; });
  ASSERT_TRUE(v);
  v->theMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The box spans 50 - 8.66 = 41.34 to 58.66, stored as the whole numbers 41 and 59.
  v->ClipSetTarget(50, 50, 50);  // h = 0.05 * sqrt(30000) = 8.66
  for (int a = 0; a < 3; ++a) {
    EXPECT_EQ(v->clip[0][a], 41);
    EXPECT_EQ(v->clip[1][a], 59);
  }
  // The target's x becomes 0, so the box ends at 8.66, stored as 9; unclamped, that end would be
  // negative. In y, 99 + 8.66 passes the volume's edge and is cut to 100.
  v->ClipSetTarget(-500, 99, 50);  // clamped into the box first
  EXPECT_EQ(v->clip[0][0], 0);
  EXPECT_EQ(v->clip[1][0], 9);
  EXPECT_EQ(v->clip[1][1], 100);
}
