// Wide histograms, window clipping, the histogram pass and the transfer lookup fill.
#include <cmath>

#include <gtest/gtest.h>

#include "volume/volume_samples.h"

namespace {

TEST(VolumeHistograms, ConstantVolumeHasOneCellAndNoGradient)
{
  // The volume is wider than one storage brick, so neighbours across a brick border and at the
  // volume's faces take part. A face voxel compared with zero padding would show a gradient here.
  auto v = MakeVolume(30, 16, 3, [](int, int, int) { return 1000; });
  v->winMin = 0;
  v->winMax = 2000;
  v->CalcWin16LookUp();
  v->CalculateHistogramForTransferFunct(nullptr);
  const float lnN = std::log(30.0f * 16 * 3);
  const uint8_t g = v->Win16bitLUT[1000];
  EXPECT_EQ(g, 127);  // the Single factor 255 / 2000 lies just below 0.1275
  // A cell's index is the windowed grey value times 256 plus the gradient bin, and it holds the
  // natural logarithm of its voxel count, here ln 1440.
  EXPECT_FLOAT_EQ(v->theHistogram[g * 256u + 0], lnN);
  EXPECT_FLOAT_EQ(v->theMaxHisto, lnN);
  float others = 0;
  for (size_t c = 0; c < v->theHistogram.size(); ++c)
    if (c != g * 256u) others += v->theHistogram[c];
  EXPECT_EQ(others, 0);
  EXPECT_FLOAT_EQ(v->lineHisto[g], 100);
  EXPECT_FLOAT_EQ(v->gradHisto[0], 100);
  // the1DHisto is indexed from globalMin, not from zero, so the offset has to be taken off the
  // stored value.
  EXPECT_FLOAT_EQ(v->the1DHisto[1000 - v->globalMin], 100);
  for (const THierarchicalBrick& b : v->theHBricks) {
    EXPECT_EQ(b.minGrad, 0);
    EXPECT_EQ(b.maxGrad, 0);
    // A meta-brick keeps both scales: minPureRaw is the stored value, while maxRaw has gone
    // through the window lookup.
    EXPECT_EQ(b.minPureRaw, 1000);
    EXPECT_EQ(b.maxRaw, g);
  }
}

TEST(VolumeHistograms, GradientBinOfAStep)
{
  // A step from 0 to 255 along x: at the voxels beside it dx = -255, so the bin is
  // round(sqrt(0.33333 * 255^2)) = round(147.22) = 147; elsewhere 0.
  auto v = MakeVolume(4, 3, 3, [](int x, int, int) { return x < 2 ? 0 : 255; });
  v->CalculateHistogramForTransferFunct(nullptr);
  // Each x layer has 3 * 3 = 9 voxels. Layer 1 gives value 0 with bin 147, layer 2 gives 255 with
  // bin 147, and layer 0 gives 0 with no gradient.
  EXPECT_FLOAT_EQ(v->theHistogram[0 * 256u + 147], std::log(9.0f));
  EXPECT_FLOAT_EQ(v->theHistogram[255 * 256u + 147], std::log(9.0f));
  EXPECT_FLOAT_EQ(v->theHistogram[0 * 256u + 0], std::log(9.0f));
  EXPECT_EQ(v->theHBricks[0].maxGrad, 147);
}

TEST(VolumeHistograms, LabelledCells)
{
  auto v = MakeVolume(3, 3, 3, [](int x, int, int) { return x * 100; });
  ASSERT_TRUE(v->AddLabels());
  // A label is stored as a bit of the voxel's label byte, so label 2 is 1 << 2 = 4.
  v->theLabelVoxels[v->VoxelAddress(2, 1, 1)] = 4;  // label 2
  v->CalculateHistogramForTransferFunct(nullptr);
  int marked = 0;
  for (uint8_t c : v->theHistogramLabels) marked += c;
  EXPECT_EQ(marked, 1);  // multiple-selection mode: any bit counts
  // In this mode only the bit of currentLabel counts. Label 0 is bit 1, which the value 4 lacks,
  // so no cell is marked.
  v->undoSegMode = true;
  v->currentLabel = 0;
  v->CalculateHistogramForTransferFunct(nullptr);
  marked = 0;
  for (uint8_t c : v->theHistogramLabels) marked += c;
  EXPECT_EQ(marked, 0);
}

TEST(VolumeHistograms, WideHistogramsAndWindowClipping)
{
  // 1000 voxels: values 0 (100 of them), then 1..900 once each.
  auto v = MakeVolume(10, 10, 10, [](int x, int y, int z) {
    const int i = x + 10 * y + 100 * z;
    return i < 100 ? 0 : i - 99;
  });
  ASSERT_EQ(v->globalMax, 901 - 1);
  T1DIntegerArray h;
  v->winMin = 100;
  v->winMax = 200;
  v->CalcWideHistoWindow(h);
  ASSERT_EQ(h.size(), 101u);
  // Values outside the window are gathered in its end bins, so the total stays 1000: 200 + 99
  // single values + 701.
  EXPECT_EQ(h[0], 200);  // 0 and 1..100
  EXPECT_EQ(h[100], 701);  // 200..900
  EXPECT_EQ(h[50], 1);
  v->CalcWideHisto(h);
  ASSERT_EQ(h.size(), 901u);
  // The wide histogram spans the global range 0..900 and ignores the window set above.
  EXPECT_EQ(h[0], 100);

  v->HistoClipMax(0.1);  // the top 90 of the 900 non-zero voxels: 811..900
  EXPECT_EQ(v->winMax, 811);
  EXPECT_EQ(v->tempwinMax, 811);
  v->HistoClipMin(0.2);  // 200 of 1000 voxels: 0 (100) and 1..100
  EXPECT_EQ(v->winMin, 100);
  // A fraction of 0 puts the window's end back at the end of the global range.
  v->HistoClipMax(0);
  EXPECT_EQ(v->winMax, v->globalMax);
  v->HistoClipMin(0);
  EXPECT_EQ(v->winMin, v->globalMin);

  auto byteVolume = MakeVolume(3, 3, 3, [](int x, int, int) { return x; });
  // For this volume, whose largest value is 2, HistoClipMax leaves winMax as it was set, even with
  // half the voxels to cut.
  byteVolume->winMax = 100;
  byteVolume->HistoClipMax(0.5);
  EXPECT_EQ(byteVolume->winMax, 100);
}

TEST(VolumeHistograms, ConvertWin16toFloat)
{
  TRawVolume v;
  v.winMin = 1000;
  v.winMax = 3000;
  EXPECT_FLOAT_EQ(v.ConvertWin16toFloat(500), 0);
  // The result is the position within the window, (1500 - 1000) / 2000, held to 0..1 for values
  // outside it.
  EXPECT_FLOAT_EQ(v.ConvertWin16toFloat(1500), 0.25f);
  EXPECT_FLOAT_EQ(v.ConvertWin16toFloat(4000), 1);
  v.winMax = 1000;
  EXPECT_FLOAT_EQ(v.ConvertWin16toFloat(1000), 0);  // no 0 / 0
}

}  // namespace
