// Label operations: padding never labelled, thresholds, brushes, statistics, undo ring.
#include <gtest/gtest.h>

#include "volume/volume_samples.h"

namespace {

// Checks counting, thresholds, statistics, brushes and undo on cubes whose value x + 10y + 100z
// spells out the position. The tests write label bytes directly or through the volume's methods,
// then compare counts with hand-worked numbers. Reads and writes of a selection depend on
// currentLabel, which undo mode may change.
std::unique_ptr<TRawVolume> Labelled(uint16_t n)
{
  auto v = MakeVolume(n, n, n, [](int x, int y, int z) { return x + 10 * y + 100 * z; });
  EXPECT_TRUE(v->AddLabels());
  return v;
}

// Looks only at the bit of the active label, so a voxel marked under another label counts as
// unselected.
bool Selected(const TRawVolume& v, int x, int y, int z)
{
  return (v.theLabelVoxels[v.VoxelAddress(x, y, z)] >> v.currentLabel) & 1;
}

TEST(VoxelLabels, WholeVolumeOperationsSkipThePadding)
{
  auto v = Labelled(10);
  EXPECT_EQ(v->theLabelVoxels.size(), 20u * 20 * 20);
  EXPECT_EQ(v->CountLabels(), 0);
  v->InvertLabels();
  EXPECT_EQ(v->CountLabels(), 1000);  // the voxels, not the 8000 stored elements
  int32_t vn;
  double vol, surf, ave, aveSurf;
  v->CalcStatsSelectedVoxels(vn, vol, surf, ave, aveSurf);
  EXPECT_EQ(vn, 1000);
  EXPECT_EQ(surf, 0);  // the outer boundary is no surface
  TV3Array points;
  v->ExportSelectedVoxels(points);
  EXPECT_EQ(points.size(), 1000u);
  size_t padding = 0;
  for (uint8_t b : v->theLabelVoxels) padding += b != 0;
  EXPECT_EQ(padding, 1000u);

  v->ClearLabels();
  v->LabelVoxelsByThreshold(0, 5);  // 0 lies in the range; the padding still stays out
  EXPECT_EQ(v->CountLabels(), 6);
  // Reversed bounds work as 900 to 905, and the six new voxels join the six already selected.
  v->LabelVoxelsByThreshold(905, 900);
  EXPECT_EQ(v->CountLabels(), 12);
  EXPECT_TRUE(Selected(*v, 3, 0, 9));
}

TEST(VoxelLabels, StatisticsOfOneInnerVoxel)
{
  auto v = Labelled(5);
  v->theMatrix[0] = v->theMatrix[5] = v->theMatrix[10] = 5;  // 0.5 mm voxels
  v->theLabelVoxels[v->VoxelAddress(2, 2, 2)] = 1;
  int32_t vn;
  double vol, surf, ave, aveSurf;
  v->CalcStatsSelectedVoxels(vn, vol, surf, ave, aveSurf);
  EXPECT_EQ(vn, 1);
  EXPECT_DOUBLE_EQ(vol, 0.125);
  // Six free faces of 0.5 x 0.5 mm give 6 * 0.25 = 1.5; the volume is 0.5 cubed = 0.125.
  EXPECT_DOUBLE_EQ(surf, 1.5);
  EXPECT_EQ(ave, 222);
  EXPECT_EQ(aveSurf, 222);
}

TEST(VoxelLabels, Brushes)
{
  auto v = Labelled(9);
  BrushSizeX = BrushSizeY = BrushSizeZ = 1;
  v->MarkVoxelsSphere(4.5f, 4.5f, 4.5f, true);
  // Position 4.5 falls in voxel 4. With size 1 the sphere takes it and its six face neighbours,
  // the box all of 3 to 5 on each axis.
  EXPECT_EQ(v->CountLabels(), 7);
  v->MarkVoxels(4.5f, 4.5f, 4.5f, true);
  EXPECT_EQ(v->CountLabels(), 27);
  v->MarkVoxels(4.5f, 4.5f, 4.5f, false);
  EXPECT_EQ(v->CountLabels(), 0);
  v->MarkVoxels(-0.5f, 0.5f, 0.5f, true);  // centre outside: its box still reaches in
  // The centre falls in voxel -1 along x, so only x = 0 is reached; y and z each reach 0 and 1,
  // giving 1 * 2 * 2 voxels.
  EXPECT_EQ(v->CountLabels(), 4);
  // The brush sizes are globals, so the values of 1 would otherwise carry over into later tests.
  BrushSizeX = BrushSizeY = BrushSizeZ = 3;
}

TEST(VoxelLabels, UndoRingOfSingleSelection)
{
  auto v = Labelled(4);
  v->theLabelVoxels[v->VoxelAddress(0, 0, 0)] = 1;  // the state on entry
  v->PushLabels();
  EXPECT_EQ(v->currentLabel, 0);  // nothing in multiple-selection mode
  v->SetUndoMode(true);
  // Draws one voxel and commits it. The bit is worked out from currentLabel on each call because
  // it must follow the active label.
  auto commit = [&](int x) {
    v->theLabelVoxels[v->VoxelAddress(x, 1, 1)] |= uint8_t(1u << v->currentLabel);
    v->PushLabels();
  };
  commit(1);  // S1
  commit(2);  // S2
  commit(3);  // S3
  EXPECT_EQ(v->CountLabels(), 4);
  v->PopLabels();
  v->PopLabels();
  EXPECT_EQ(v->CountLabels(), 2);  // S1
  EXPECT_TRUE(Selected(*v, 1, 1, 1));
  v->PopLabels();
  EXPECT_EQ(v->CountLabels(), 1);  // the state on entry
  // One step further back than the state on entry is an empty selection.
  v->PopLabels();
  EXPECT_EQ(v->CountLabels(), 0);
  v->theLabelVoxels[v->VoxelAddress(3, 3, 3)] |= uint8_t(1u << v->currentLabel);
  // Leaving undo mode folds the ring into bit 7: the current selection survives as 128 and the
  // bits of the other states are gone.
  v->SetUndoMode(false);
  EXPECT_EQ(v->currentLabel, 7);
  for (uint8_t b : v->theLabelVoxels) EXPECT_TRUE(b == 0 || b == 128);
  EXPECT_EQ(v->CountLabels(), 1);
}

}  // namespace
