// Writing values into the selection, pushing selected values away from a threshold and
// defacing, on hand-worked cases.
#include <gtest/gtest.h>

#include "volume/volume_samples.h"

TEST(VoxelEditing, RepelFromThreshold)
{
  const std::array<int, 8> before{1000, 500, 1001, 3999, 4000, 0, 2000, 800};
  // Map (1000, 4000) onto (1200, 4000) and (0, 1000] onto (0, 800].
  const std::array<int, 8> after{800, 400, 1201, 3999, 4000, 0, 2133, 640};
  auto v = MakeVolume(8, 2, 1, [&](int x, int, int) { return before[x]; });
  ASSERT_TRUE(v->AddLabels());
  for (int x = 0; x < 8; ++x) v->theLabelVoxels[v->VoxelAddress(x, 0, 0)] = 1;
  v->DirtyLink = false;
  ASSERT_TRUE(v->RepelSelectedFromThreshold(1000, 0, 4000, 800, 1200));
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(VoxelAt(*v, x, 0, 0), after[x]) << x;
    EXPECT_EQ(VoxelAt(*v, x, 1, 0), before[x]) << x;  // not selected
  }
  EXPECT_TRUE(v->DirtyLink);
  EXPECT_FALSE(v->RepelSelectedFromThreshold(1000, 0, 70000, 800, 1200));
  EXPECT_FALSE(v->RepelSelectedFromThreshold(1000, -1, 4000, 800, 1200));
  EXPECT_EQ(VoxelAt(*v, 0, 0, 0), 800);
}

TEST(VoxelEditing, SetValueOfSelection)
{
  auto v = MakeVolume(3, 1, 1, [](int x, int, int) { return 10 * x; });
  ASSERT_TRUE(v->AddLabels());
  v->currentLabel = 2;
  v->theLabelVoxels[v->VoxelAddress(1, 0, 0)] = 4;
  v->theLabelVoxels[v->VoxelAddress(2, 0, 0)] = 1;  // another bit
  EXPECT_FALSE(v->SetLabelsValue(65536));
  EXPECT_EQ(VoxelAt(*v, 1, 0, 0), 10);
  ASSERT_TRUE(v->SetLabelsValue(777));
  EXPECT_EQ(VoxelAt(*v, 0, 0, 0), 0);
  EXPECT_EQ(VoxelAt(*v, 1, 0, 0), 777);
  EXPECT_EQ(VoxelAt(*v, 2, 0, 0), 20);
}

TEST(VoxelEditing, DefaceColumns)
{
  // From y = 9 down, column 0 first reaches the threshold 100 at row 6; column 1 never
  // does, so its stopping row is 0.
  const std::array<int, 10> column{0, 0, 5, 9, 100, 3, 120, 4, 2, 1};
  struct Case {
    int depth;  // mm, with 1 mm voxels
    int firstZeroed0, firstZeroed1;
  };
  for (const Case& c :
       {Case{0, 6, 0}, Case{1, 7, 1}, Case{-2, 4, 0}, Case{-100, 0, 0}, Case{4, 10, 4}}) {
    auto v = MakeVolume(2, 10, 2, [&](int x, int y, int) { return x == 0 ? column[y] : 50; });
    v->theMatrix = {10, 0, 0, 0, 0, 10, 0, 0, 0, 0, 10, 0, 0, 0, 0, 1};
    v->DefaceFromAnterior(100, c.depth);
    for (int z = 0; z < 2; ++z)
      for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(VoxelAt(*v, 0, y, z), y >= c.firstZeroed0 ? 0 : column[y])
            << "depth " << c.depth << " y " << y;
        EXPECT_EQ(VoxelAt(*v, 1, y, z), y >= c.firstZeroed1 ? 0 : 50)
            << "depth " << c.depth << " y " << y;
      }
  }
  // The depth runs along y: with half-millimetre rows 1 mm is two of them.
  auto v = MakeVolume(2, 10, 1, [&](int, int y, int) { return column[y]; });
  v->theMatrix = {10, 0, 0, 0, 0, 5, 0, 0, 0, 0, 10, 0, 0, 0, 0, 1};
  v->DefaceFromAnterior(100, 1);
  for (int y = 0; y < 10; ++y) EXPECT_EQ(VoxelAt(*v, 0, y, 0), y >= 8 ? 0 : column[y]) << y;
}
