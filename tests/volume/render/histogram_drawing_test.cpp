// The histogram window's pictures: brightness of the 2D histogram cells, labelled cells
// in green, the class curves' heights and the voxel-value line.
#include <cmath>

#include <gtest/gtest.h>

#include "volume/volume_samples.h"

TEST(HistogramDrawing, CellBrightnessAndLabels)
{
  TRawVolume v;
  v.theHistogram.assign(65536, 0);
  v.theHistogramLabels.assign(65536, 0);
  v.theMaxHisto = 8;
  // The histogram is indexed intensity * 256 + gradient, so this cell is 10 * 256 + 20 = 2580.
  v.theHistogram[size_t(10) * 256 + 20] = 8;  // intensity 10, gradient 20: the maximum
  v.theHistogram[size_t(11) * 256 + 20] = 4;  // half: Round(0.5^0.45 * 255) = 187
  v.theHistogram[size_t(12) * 256 + 3] = 4;
  v.theHistogramLabels[size_t(12) * 256 + 3] = 1;
  const auto image = v.HistogramImage();
  // The picture is stored the other way round, with gradient as the row and intensity as the
  // column: the same cell is pixel 20 * 256 + 10 = 5130.
  auto at = [&](int i, int g) { return image[size_t(g) * 256 + size_t(i)]; };
  EXPECT_EQ(at(10, 20).rgbtRed, 255);
  EXPECT_EQ(at(11, 20).rgbtGreen, 187);
  EXPECT_EQ(at(11, 20).rgbtBlue, 187);
  EXPECT_EQ(at(0, 0).rgbtGreen, 0) << "ln 1 = 0 and empty cells are black";
  EXPECT_EQ(at(12, 3).rgbtGreen, 187);
  EXPECT_EQ(at(12, 3).rgbtRed, 0) << "labelled: green only";
  EXPECT_EQ(at(12, 3).rgbtBlue, 0);
}

TEST(HistogramDrawing, CurveHeightsAndTheValueLine)
{
  TRawVolume v;
  v.lineHisto.fill(0);
  v.lineHisto[5] = 100;
  v.gradHisto.fill(50);
  const TV3Array linear = v.HistogramCurve(false, false), logarithmic = v.HistogramCurve(false, true);
  // A starting vertex at the origin comes before the 256 classes, so class k is vertex k + 1 and
  // class 5 is read at index 6.
  ASSERT_EQ(linear.size(), 257u);
  EXPECT_EQ(linear[0], (vector3{0, 0, 0}));
  EXPECT_FLOAT_EQ(linear[1][1], 2) << "an empty class: 2 e^0";
  EXPECT_NEAR(linear[6][1], 199.99, 0.01);
  EXPECT_FLOAT_EQ(linear[6][0], 5);
  EXPECT_FLOAT_EQ(logarithmic[1][1], 0);
  EXPECT_FLOAT_EQ(logarithmic[6][1], 200);
  // The gradient curve runs up the picture: vertex 8 is class 7, with the class as its y and the
  // height of the curve as its x.
  const TV3Array gradient = v.HistogramCurve(true, true);
  EXPECT_FLOAT_EQ(gradient[8][0], 100) << "from the left edge";
  EXPECT_FLOAT_EQ(gradient[8][1], 7);

  v.globalMin = 0;
  v.the1DHisto.assign(1001, 0);  // values 0..1000
  EXPECT_EQ(v.Histogram1DLine().size(), 1002u);
  v.globalMin = 300;
  v.the1DHisto.assign(3, 0);
  v.the1DHisto[2] = 40;
  const TV3Array line = v.Histogram1DLine();
  EXPECT_EQ(line[0], (vector3{0, 0, 0})) << "the first vertex lies at x = 0";
  // Entry 2 counts the value globalMin + 2 = 302, and its count of 40 is not scaled.
  EXPECT_EQ(line[3], (vector3{302, 40, 0}));
}
