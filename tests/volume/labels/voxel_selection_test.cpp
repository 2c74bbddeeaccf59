// Selection by transfer-function widget cells and by an outline on the view, on volumes
// whose selected voxels are known by construction.
#include <gtest/gtest.h>

#include "volume/render/transfer_widget.h"
#include "volume/volume_samples.h"

namespace {

// A box widget covering the cells grey lo..hi, gradient gLo..gHi.
TTransferWidget BoxWidget(int lo, int hi, int gLo, int gHi)
{
  TTransferWidget w;
  w.kind = twtBoxHorz;
  w.origin = {lo, gLo};
  w.width = hi - lo;
  w.height = gHi - gLo;
  return w;
}

std::unique_ptr<TRawVolume> Labelled(uint16_t nx, uint16_t ny, uint16_t nz, int (*f)(int, int, int))
{
  auto v = MakeVolume(nx, ny, nz, f);
  EXPECT_TRUE(v->AddLabels());
  v->currentLabel = 1;
  return v;
}

// Orthographic view of the x-y plane: voxel (x, y) lands on window pixel (10x, 10y) of a
// 200 x 200 viewport.
const TMatrix4d kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const TMatrix4d kProjection{0.1, 0, 0, 0, 0, 0.1, 0, 0, 0, 0, 0.01, 0, -1, -1, 0, 1};
const std::array<int32_t, 4> kViewport{0, 0, 200, 200};

TV3Array Square(float lo, float hi)
{
  return {{lo, lo, 0}, {hi, lo, 0}, {hi, hi, 0}, {lo, hi, 0}};
}

int CountIn(const TRawVolume& v, int x0, int x1, int y0, int y1)
{
  int n = 0;
  for (int z = 0; z < v.znum; ++z)
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += (v.theLabelVoxels[v.VoxelAddress(x, y, z)] & 2) != 0;
  return n;
}

}  // namespace

TEST(SelectByWidget, WholePlaneFlatCellsAndClearing)
{
  auto v = Labelled(12, 10, 8, [](int x, int, int) { return x < 6 ? 100 : 900; });
  v->SelectVoxelsByTransferWidget(BoxWidget(0, 255, 0, 255), false, nullptr);
  EXPECT_EQ(v->CountLabels(), 0);  // clearing an empty selection changes nothing
  v->SelectVoxelsByTransferWidget(BoxWidget(0, 255, 0, 255), true, nullptr);
  EXPECT_EQ(v->CountLabels(), 10 * 8 * 6);  // all but the outer layer
  EXPECT_EQ(CountIn(*v, 0, 0, 0, 9), 0);
  // Clearing the flat cells (gradient 0) leaves the two layers beside the step, x = 5, 6.
  v->SelectVoxelsByTransferWidget(BoxWidget(0, 255, 0, 0), false, nullptr);
  EXPECT_EQ(v->CountLabels(), 2 * 8 * 6);
  EXPECT_EQ(CountIn(*v, 5, 6, 1, 8), 2 * 8 * 6);
}

TEST(SelectByOutline, InsideOutsideAndEvenOdd)
{
  // 24 voxels wide: x = 20..23 project beyond the 200-pixel viewport.
  auto v = Labelled(24, 20, 3, [](int, int, int) { return 0; });
  const int total = 24 * 20 * 3;
  // Outline 2500..7500 covers pixels 50..149: voxels 5..14 on both axes.
  v->SelectVoxelsByPolygon(0, 0, Square(2500, 7500), true, 1, kIdentity, kProjection, kViewport);
  EXPECT_EQ(v->CountLabels(), 10 * 10 * 3);
  EXPECT_EQ(CountIn(*v, 5, 14, 5, 14), 10 * 10 * 3);
  // Flag 0, pixel outside the outline: acts outside, off-viewport voxels included.
  v->ClearLabels();
  v->SelectVoxelsByPolygon(10, 10, Square(2500, 7500), true, 0, kIdentity, kProjection, kViewport);
  EXPECT_EQ(v->CountLabels(), total - 10 * 10 * 3);
  EXPECT_EQ(CountIn(*v, 20, 23, 0, 19), 4 * 20 * 3);
  // Flag 0, pixel inside: acts inside; clearing there empties the selection.
  v->SelectVoxelsByPolygon(100, 100, Square(2500, 7500), false, 0, kIdentity, kProjection,
                           kViewport);
  EXPECT_EQ(v->CountLabels(), total - 10 * 10 * 3);
  v->SelectVoxelsByPolygon(100, 100, Square(0, 10000), false, 0, kIdentity, kProjection, kViewport);
  EXPECT_EQ(CountIn(*v, 0, 19, 0, 19), 0);
  // Outer loop 1000..9000, a stroke in, inner loop 3000..7000, the stroke back: the inner
  // square is covered twice and stays out (voxels 2..17 minus 6..13).
  v->ClearLabels();
  const TV3Array ring{{1000, 1000, 0}, {9000, 1000, 0}, {9000, 9000, 0}, {1000, 9000, 0},
                      {1000, 1000, 0}, {3000, 3000, 0}, {3000, 7000, 0}, {7000, 7000, 0},
                      {7000, 3000, 0}, {3000, 3000, 0}};
  v->SelectVoxelsByPolygon(0, 0, ring, true, 1, kIdentity, kProjection, kViewport);
  EXPECT_EQ(v->CountLabels(), (16 * 16 - 8 * 8) * 3);
  EXPECT_EQ(CountIn(*v, 6, 13, 6, 13), 0);
  // Two points do nothing.
  v->SelectVoxelsByPolygon(0, 0, {{0, 0, 0}, {10000, 10000, 0}}, true, 2, kIdentity, kProjection,
                           kViewport);
  EXPECT_EQ(v->CountLabels(), (16 * 16 - 8 * 8) * 3);
}

TEST(SelectByOutline, FollowsTheVolumePlacement)
{
  // The volume shifted by 5 voxels along x in the world: the same outline picks 0..9.
  auto v = Labelled(24, 20, 3, [](int, int, int) { return 0; });
  v->theMatrix[12] = 5;
  v->SelectVoxelsByPolygon(0, 0, Square(2500, 7500), true, 1, kIdentity, kProjection, kViewport);
  EXPECT_EQ(CountIn(*v, 0, 9, 5, 14), 10 * 10 * 3);
  EXPECT_EQ(v->CountLabels(), 10 * 10 * 3);
}
