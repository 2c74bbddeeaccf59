// Rasterising widgets into the transfer tables, and the tables a volume derives.
#include <cmath>

#include <gtest/gtest.h>

#include "transfer_widget_of_kind.h"
#include "volume/render/transfer_widget.h"
#include "volume/volume_samples.h"

namespace {

struct Tables {
  TTransferLUT lut = TTransferLUT(256 * 256);
  TTransferSimpleLUT simple{};
  const TTransferQuad& At(int x, int y) const { return lut[size_t(x) * 256 + size_t(y)]; }
};

// Flat colour (r, g, b) and opacity over grey lo..hi at every gradient.
std::unique_ptr<TTransferWidget> Band(int lo, int hi, uint8_t r, uint8_t g, uint8_t b,
                                      float opacity)
{
  auto w = std::make_unique<TTransferWidget>(OfKind(twtOneD));
  w->origin = {lo, 0};
  w->width = hi - lo;
  w->height = 255;
  w->transparency = opacity;
  tagRGBTRIPLE c;
  c.rgbtRed = r;
  c.rgbtGreen = g;
  c.rgbtBlue = b;
  w->colors = {c, c};
  w->alphas = {1, 1};
  w->alphaPos = {0, 1};
  w->numAlphas = 2;
  return w;
}

}  // namespace

TEST(TransferLUT, DefaultHorizontalBoxRamps)
{
  Tables t;
  TTransferWidget().FillLUT(t.lut, t.simple);
  EXPECT_EQ(t.At(87, 0).opacity, 0);
  EXPECT_FLOAT_EQ(t.At(95, 50).opacity, 0.25f);  // 8 of 16 cells up the ramp
  EXPECT_FLOAT_EQ(t.At(103, 100).opacity, 0.5f);
  EXPECT_FLOAT_EQ(t.At(151, 0).opacity, 0.5f);
  EXPECT_FLOAT_EQ(t.At(159, 0).opacity, 0.25f);
  EXPECT_EQ(t.At(167, 0).opacity, 0);
  EXPECT_EQ(t.At(120, 101).opacity, 0) << "above the box";
  EXPECT_EQ(t.At(87, 0).colors[2], 255);  // white ...
  EXPECT_EQ(t.At(167, 0).colors[2], 0);  // ... to yellow
  EXPECT_EQ(t.At(127, 0).colors[2], 128);  // 255 * 40/80 = 127.5, halves to even
  EXPECT_FALSE(t.simple[87]);
  EXPECT_TRUE(t.simple[88]);
  EXPECT_TRUE(t.simple[166]);
  EXPECT_FALSE(t.simple[167]);
}

// A vertical box ramps and blends along its rows, worked by hand: rows 20..30, the ramps
// ending at rows 22 and 28, colour t = (y - 20) / 10 from black to (200, 100, 50); every
// column of the box is marked in the intensity table, whatever the row's opacity.
TEST(TransferLUT, VerticalBoxRampsAlongItsRowsAndMarksItsColumns)
{
  TTransferWidget w = OfKind(twtBoxVert);
  w.origin = {10, 20};
  w.width = 4;
  w.height = 10;
  w.aux[0] = 0.2f;
  w.aux[1] = 0.8f;
  w.transparency = 0.5f;
  w.color = {};
  w.secondColor.rgbtRed = 200;
  w.secondColor.rgbtGreen = 100;
  w.secondColor.rgbtBlue = 50;
  Tables t;
  w.FillLUT(t.lut, t.simple);
  struct TRow {
    int y;
    float opacity;
    std::array<uint8_t, 3> rgb;
  };
  const TRow rows[] = {{20, 0, {0, 0, 0}},        {21, 0.25f, {20, 10, 5}},
                       {22, 0.5f, {40, 20, 10}},  {25, 0.5f, {100, 50, 25}},
                       {28, 0.5f, {160, 80, 40}}, {29, 0.25f, {180, 90, 45}},
                       {30, 0, {200, 100, 50}}};
  for (const TRow& r : rows)
    for (int x : {10, 12, 14}) {
      SCOPED_TRACE(testing::Message() << "row " << r.y << " column " << x);
      EXPECT_FLOAT_EQ(t.At(x, r.y).opacity, r.opacity);
      for (size_t c = 0; c < 3; ++c) EXPECT_EQ(t.At(x, r.y).colors[c], r.rgb[c]) << c;
    }
  EXPECT_EQ(t.At(9, 25).opacity, 0) << "left of the box";
  EXPECT_EQ(t.At(15, 25).opacity, 0) << "right of the box";
  EXPECT_EQ(t.At(12, 31).opacity, 0) << "above the box";
  for (int x = 0; x < 256; ++x) EXPECT_EQ(t.simple[size_t(x)], x >= 10 && x <= 14) << x;
}

TEST(TransferLUT, LaterWidgetsOverwriteEvenWithZeroOpacity)
{
  Tables t;
  TTransferWidget first;
  first.transparency = 1;
  first.FillLUT(t.lut, t.simple);
  TTransferWidget clear = OfKind(twtBoxVert);
  clear.transparency = 0;
  clear.origin = {100, 10};
  clear.width = 10;
  clear.height = 10;
  clear.FillLUT(t.lut, t.simple);
  EXPECT_EQ(t.At(105, 15).opacity, 0);
  EXPECT_FLOAT_EQ(t.At(120, 15).opacity, 1);
  EXPECT_TRUE(t.simple[105]) << "the intensity table accumulates";
}

TEST(TransferLUT, MultiPointRampsAndCircularSlice)
{
  Tables t;
  OfKind(twtOneD).FillLUT(t.lut, t.simple);
  EXPECT_EQ(t.At(87, 0).opacity, 0);
  EXPECT_FLOAT_EQ(t.At(95, 0).opacity, 0.5f);
  EXPECT_FLOAT_EQ(t.At(127, 100).opacity, 1);
  EXPECT_EQ(t.At(87, 0).colors[1], 255);
  EXPECT_EQ(t.At(167, 0).colors[1], 0);

  Tables c;
  const TTransferWidget slice = OfKind(twtCircularSlice);
  slice.FillLUT(c.lut, c.simple);
  for (const auto& [x, y, covered] : {std::tuple{87, 60, true},
                                      {87 + 60, 0, false},
                                      {87, 49, false},
                                      {87, 71, false},
                                      {87 + 42, 42, true}}) {
    EXPECT_EQ(c.At(x, y).opacity > 0, covered) << x << "," << y;
  }
  // The intensity table follows the outer arc's ends: 70 sin(+-80 deg) about the centre.
  EXPECT_TRUE(c.simple[87 - 69]);
  EXPECT_FALSE(c.simple[87 - 70]);
  auto covered = std::make_unique<TTransferLUTBoolean>();
  slice.FillLUTBoolean(*covered);
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 256; ++y)
      ASSERT_EQ((*covered)[size_t(x)][size_t(y)], c.At(x, y).opacity > 0) << x << "," << y;

  // A sector wholly right of the vertical (10 to 80 degrees) marks the intensity table
  // only from the outer arc's start, round(87 + 70 sin 10) = 99, to its end,
  // round(87 + 70 sin 80) = 156: column 97 is covered (r 51, 11.3 degrees) but not marked.
  Tables side;
  TTransferWidget right = slice;
  right.aux[2] = 10;
  right.aux[3] = 70;
  right.FillLUT(side.lut, side.simple);
  EXPECT_GT(side.At(97, 50).opacity, 0);
  for (const auto& [x, marked] : {std::pair{97, false}, {98, false}, {99, true}, {156, true},
                                  {157, false}})
    EXPECT_EQ(side.simple[size_t(x)], marked) << x;

  auto box = std::make_unique<TTransferLUTBoolean>();
  TTransferWidget().FillLUTBoolean(*box);
  EXPECT_TRUE((*box)[87][0]) << "zero-opacity columns are covered";
  EXPECT_FALSE((*box)[86][0]);
}

// A column a segment starts on before its exact point interpolates beyond it: colour
// points 100, 200, 0 (red) at 0, 0.33, 1 over 10 cells give column 3 (3.3 rounded, the
// second segment's) 200 * (1 + 0.03 / 0.67) rounded = 209; column 2 of the first segment
// 100 + 100 * 0.2 / 0.33 rounded = 161.
TEST(TransferLUT, MultiPointColumnsFollowTheirSegmentsLine)
{
  Tables t;
  TTransferWidget w = OfKind(twtOneD);
  w.origin = {0, 0};
  w.width = 10;
  w.height = 2;
  tagRGBTRIPLE c{};
  w.colors.assign(3, c);
  w.colors[0].rgbtRed = 100;
  w.colors[1].rgbtRed = 200;
  w.colorPos = {0, 0.33f, 1};
  w.numColors = 3;
  w.FillLUT(t.lut, t.simple);
  EXPECT_EQ(t.At(2, 1).colors[0], 161);
  EXPECT_EQ(t.At(3, 1).colors[0], 209);
  EXPECT_EQ(t.At(10, 1).colors[0], 0);
}

TEST(TransferLUT, DegenerateWidgetsStayFiniteAndInside)
{
  Tables t;
  TTransferWidget w = OfKind(twtOneD);
  w.origin = {250, 250};
  w.width = 0;
  w.height = 40;
  w.alphaPos = {0, 0, 0, 0};
  w.FillLUT(t.lut, t.simple);  // must not write past the table
  TTransferWidget b;
  b.aux = {0, 0, 0, 0, 0};
  b.width = 0;
  b.FillLUT(t.lut, t.simple);
  for (const TTransferQuad& q : t.lut)
    ASSERT_TRUE(std::isfinite(q.opacity) && q.opacity >= 0 && q.opacity <= 1);
}

TEST(TransferLUT, VolumeFillDerivesTheGpuTablesAndEmptyBricks)
{
  auto v = MakeVolume(30, 3, 3, [](int x, int, int) { return x < 15 ? 0 : 255; });
  v->CalculateHistogramForTransferFunct(nullptr);
  TransferWidgets.clear();
  v->FillLUT();
  EXPECT_EQ(v->tfMap1D[4 * 255 + 3], 0);
  for (const THierarchicalBrick& b : v->theHBricks) EXPECT_TRUE(b.empty);

  TransferWidgets.push_back(Band(200, 255, 10, 20, 30, 0.5f));
  TransferWidgets.push_back(Band(250, 255, 100, 110, 120, 1.0f));
  v->FillLUT();
  TransferWidgets.clear();
  EXPECT_EQ(v->theLUT[255 * 256 + 9].colors[0], 100);  // the later widget wins
  EXPECT_EQ(v->theLUT[210 * 256 + 9].colors[0], 10);
  EXPECT_TRUE(v->theSimpleLUT[200]);
  EXPECT_FALSE(v->theSimpleLUT[199]);
  const uint8_t* e = &v->tfMap1D[4 * 210];
  EXPECT_EQ(e[0], 30);  // blue first
  EXPECT_EQ(e[2], 10);
  EXPECT_EQ(e[3], 128);  // 0.5 * 255 = 127.5, halves to even
  EXPECT_EQ(v->tfMap2D[4 * (255 * 256 + 0) + 3], 255);
  ASSERT_EQ(v->xhbNum, 3);
  EXPECT_TRUE(v->theHBricks[0].empty);
  EXPECT_FALSE(v->theHBricks[1].empty);
  EXPECT_FALSE(v->theHBricks[2].empty);
}
