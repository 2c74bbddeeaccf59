// Dilation and erosion against scipy's binary_dilation and binary_erosion
// (tests/tools/volume_region_references.py), bit transfer and value writing.
#include <fstream>

#include <gtest/gtest.h>

#include "framework/program/services.h"
#include "volume/io/volume_fixtures.h"
#include "volume/volume_samples.h"

namespace {

// Runs the label operations on small volumes and reads the label bytes and voxel values straight
// from the stored arrays. For the scipy comparison, one helper loads a region into bit 3 with bit
// 6 set everywhere as a witness, and another checks bit 3 against a reference file and the witness
// for side effects. The remaining tests use cases small enough to count by hand. The arrays hold
// padding around the voxels, so positions go through VoxelAddress and whole-array sums show
// whether padding was touched. These three sizes must match the fixture files, which are read as x
// fastest, then y, then z.
constexpr int MorphNX = 16, MorphNY = 14, MorphNZ = 10;

std::unique_ptr<TRawVolume> WithRegion()
{
  auto v = MakeVolume(MorphNX, MorphNY, MorphNZ, [](int, int, int) { return 1; });
  EXPECT_TRUE(v->AddLabels());
  // The active label is a bit number: 3 means mask 0x08, the bit that the loop below sets and
  // ExpectBits reads.
  v->currentLabel = 3;
  const std::string region = ReadVolumeFixtureBytes("region_3d.raw");
  // The fixture has no padding while the label array has, so the two sides need different
  // indexing. Voxel (1, 2, 3) is byte 1 + 16 * (2 + 14 * 3) = 705 of the file.
  for (int z = 0; z < MorphNZ; ++z)
    for (int y = 0; y < MorphNY; ++y)
      for (int x = 0; x < MorphNX; ++x)
        v->theLabelVoxels[v->VoxelAddress(x, y, z)] =
            region[x + MorphNX * (y + MorphNY * z)] ? 0x08 | 0x40 : 0x40;
  return v;
}

// Compares bit 3 of each voxel with the reference, then counts the non-zero bytes of the whole
// array. A failing ASSERT only leaves this helper; the calling test carries on.
void ExpectBits(const TRawVolume& v, const std::string& reference)
{
  const std::string ref = ReadVolumeFixtureBytes(reference);
  for (int z = 0; z < MorphNZ; ++z)
    for (int y = 0; y < MorphNY; ++y)
      for (int x = 0; x < MorphNX; ++x) {
        const uint8_t b = v.theLabelVoxels[v.VoxelAddress(x, y, z)];
        ASSERT_EQ((b & 0x08) != 0, ref[x + MorphNX * (y + MorphNY * z)] != 0)
            << reference << " " << x << "," << y << "," << z;
        ASSERT_TRUE(b & 0x40);  // other bits stay
      }
  // Bit 6 makes each of the 2240 voxels non-zero, so the total is exact only if no padding byte
  // was set, for example by a dilation running over the border.
  size_t padding = 0;
  for (uint8_t b : v.theLabelVoxels) padding += b != 0;
  EXPECT_EQ(padding, size_t(MorphNX) * MorphNY * MorphNZ);
}

TEST(LabelMorphology, MatchesScipy)
{
  auto dilated = WithRegion();
  dilated->Dilate();
  ExpectBits(*dilated, "region_3d_dilated.raw");
  // Dilate changed its volume in place, so the erosion needs a fresh region.
  auto eroded = WithRegion();
  eroded->Erode();
  ExpectBits(*eroded, "region_3d_eroded.raw");
}

TEST(LabelMorphology, CornerAndCube)
{
  auto v = MakeVolume(7, 7, 7, [](int, int, int) { return 1; });
  ASSERT_TRUE(v->AddLabels());
  v->theLabelVoxels[v->VoxelAddress(0, 0, 0)] = 1;
  v->Dilate();
  // The corner voxel and its three face neighbours inside the grid; the other three neighbours
  // would be padding.
  EXPECT_EQ(v->CountLabels(), 4);
  v->ClearLabels();
  for (int z = 2; z <= 4; ++z)
    for (int y = 2; y <= 4; ++y)
      for (int x = 2; x <= 4; ++x) v->theLabelVoxels[v->VoxelAddress(x, y, z)] = 1;
  // Of the 3 x 3 x 3 cube only the centre (3, 3, 3) has all its neighbours set. Dilating it gives
  // 1 + 6 = 7 voxels, which pins the face neighbourhood: with edges and corners it would be 27.
  v->Erode();
  EXPECT_EQ(v->CountLabels(), 1);
  v->Dilate();
  EXPECT_EQ(v->CountLabels(), 7);
}

TEST(LabelMorphology, TransferLabels)
{
  auto v = MakeVolume(2, 1, 1, [](int, int, int) { return 1; });
  ASSERT_TRUE(v->AddLabels());
  // References into the label array, so the checks below see each transfer without a new lookup.
  // They hold only while the array is not reallocated.
  uint8_t& a = v->theLabelVoxels[v->VoxelAddress(0, 0, 0)];
  uint8_t& b = v->theLabelVoxels[v->VoxelAddress(1, 0, 0)];
  a = 0x04;  // bit 2
  b = 0x20 | 0x01;  // bit 5 and bit 0
  // With last argument 0, bit 5 becomes a copy of bit 2: it is set in a (0x04 to 0x24) and cleared
  // in b, which lacks bit 2. Bit 0 of b stays.
  v->TransferLabelsTo(2, 5, 0);
  EXPECT_EQ(a, 0x24);
  EXPECT_EQ(b, 0x01);
  b = 0x24;
  // With last argument 2, bit 5 is cleared where bit 2 is set, so 0x24 becomes 0x04 in both
  // voxels.
  v->TransferLabelsTo(2, 5, 2);
  EXPECT_EQ(a, 0x04);
  EXPECT_EQ(b, 0x04);
}

TEST(LabelMorphology, SetValueKeepsEveryVoxelInsideTheRange)
{
  auto v = MakeVolume(4, 4, 4, [](int x, int, int) { return 1000 + x; });
  ASSERT_TRUE(v->AddLabels());
  v->theLabelVoxels[v->VoxelAddress(1, 1, 1)] = 1;
  v->theLabelVoxels[v->VoxelAddress(3, 1, 1)] = 1;
  // The minimum is that of the selection (1001 and 1003), not of the volume (1000).
  v->SetLabelsValueTo(vstMin);
  EXPECT_EQ(VoxelAt(*v, 3, 1, 1), 1001);
  v->volThresholds[1] = 3000;  // above the range
  v->SetLabelsValueTo(vstSecThres);
  EXPECT_EQ(VoxelAt(*v, 1, 1, 1), 3000);
  EXPECT_EQ(v->globalMax, 3000);
  // Bins are logarithmic and relative to the fullest one. Two voxels hold 3000 and the fullest
  // bins hold 16, so the height is 100 * ln 2 / ln 16 = 25.
  EXPECT_FLOAT_EQ(v->the1DHisto[3000 - v->globalMin], 100 * std::log(2.0f) / std::log(16.0f));
  // The two selected voxels end at the maximum and the other 62 at the minimum; the sum below also
  // fails if padding received a value.
  v->SetLabelsValueTo(vstGlobalMaxMin);
  EXPECT_EQ(VoxelAt(*v, 0, 0, 0), v->globalMin);
  uint64_t padding = 0;
  for (uint16_t w : v->theVoxels16) padding += w;
  EXPECT_EQ(padding, uint64_t(62) * v->globalMin + 2 * 3000);
}

TEST(LabelMorphology, SetValueZeroWritesTheRealZero)
{
  // A signed volume of -1000 .. -997 (stored 31768 .. 31771): "Zero (0)" writes the stored
  // Word of 0, and the range widens up to it; the statistics of the selection read 0.
  auto v = MakeVolume(4, 4, 4, [](int x, int, int) { return 31768 + x; });
  // Real value = stored value + offset: 32768 - 32768 = 0 for the written voxel and 31770 - 32768
  // = -998 for its neighbour at x = 2.
  v->valueOffset = -32768;
  ASSERT_TRUE(v->AddLabels());
  v->theLabelVoxels[v->VoxelAddress(1, 1, 1)] = 1;
  v->SetLabelsValueTo(vstZero);
  EXPECT_EQ(v->RealValue(VoxelAt(*v, 1, 1, 1)), 0);
  EXPECT_EQ(v->RealValue(VoxelAt(*v, 2, 1, 1)), -998);
  EXPECT_EQ(v->globalMax, 32768);
  EXPECT_EQ(v->globalMin, 31768);
  int32_t count;
  double volume, surface, mean, meanSurface;
  v->CalcStatsSelectedVoxels(count, volume, surface, mean, meanSurface);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(mean, 0);
  // Without an offset, zero is the lowest value and opens the window down to it.
  auto u = MakeVolume(4, 4, 4, [](int x, int, int) { return 1000 + x; });
  ASSERT_TRUE(u->AddLabels());
  u->theLabelVoxels[u->VoxelAddress(1, 1, 1)] = 1;
  u->SetLabelsValueTo(vstZero);
  EXPECT_EQ(VoxelAt(*u, 1, 1, 1), 0);
  EXPECT_EQ(u->globalMin, 0);
  EXPECT_EQ(u->winMin, 0);
}

// Records the progress texts the main window would show.
class GaugeServices : public TMainServices {
public:
  TProgressGauge* InitializeGauge(const std::string& caption, int32_t) override
  {
    shown.push_back(caption);
    // The caller gets no gauge object and must work without one; CloseGauge is still counted.
    return nullptr;
  }
  void CloseGauge() override { ++closed; }

  std::vector<std::string> shown;
  int closed = 0;
};

TEST(LabelMorphology, SetValueWithoutSelectionStillRecomputesUnderTheProgressTexts)
{
  auto v = MakeVolume(4, 4, 4, [](int x, int, int) { return 1000 + x; });
  ASSERT_TRUE(v->AddLabels());
  // Emptied so that the size check at the end proves the histogram was rebuilt although no voxel
  // is selected.
  v->theHistogram.clear();
  GaugeServices services;
  InstallMainServices(&services);
  v->SetLabelsValueTo(vstMin);
  // The services object lives on this test's stack, so it has to be uninstalled before the test
  // ends.
  InstallMainServices(nullptr);
  EXPECT_EQ(services.shown, (std::vector<std::string>{" Calculating histogram... ",
                                                      " Applying transfer function... "}));
  EXPECT_EQ(services.closed, 2);
  EXPECT_EQ(v->theHistogram.size(), 256u * 256u);
  EXPECT_EQ(VoxelAt(*v, 2, 1, 1), 1002);
}

}  // namespace
