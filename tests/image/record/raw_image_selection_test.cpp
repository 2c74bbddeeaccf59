// Pixel selection and grey-value sampling at pixel coordinates.

#include <gtest/gtest.h>

#include "image/record/raw_image.h"
#include "image_samples.h"
#include "math/geometry/matrix_ops.h"

namespace {

int Selected(const TRawImage& im)
{
  TV2WordArray coords;
  im.SelectionCoords(coords);
  return int(coords.size());
}

TEST(Selection, AllInvertAndClear)
{
  TRawImage im;
  SetGrey(im, {{1, 2, 3}, {4, 5, 6}});
  im.InvertSelection();  // without a selection: everything
  EXPECT_TRUE(im.HasSelection());
  EXPECT_EQ(Selected(im), 6);
  im.InvertSelection();  // all bytes 0, still a selection
  EXPECT_TRUE(im.HasSelection());
  EXPECT_EQ(Selected(im), 0);
  EXPECT_EQ(im.selectedPixels.Bytes(), std::string(6, '\0'));
  im.AllSelection();
  EXPECT_EQ(im.selectedPixels.Bytes(), std::string(6, '\xFF'));
  im.ClearSelection();
  EXPECT_FALSE(im.HasSelection());
}

TEST(Selection, BrushPaintsADiscOfPixels)
{
  TRawImage im;
  SetSamples(im, 1, 8, 9, 9, std::vector<uint8_t>(81, 0));
  im.SelectionSelect(4, 4, 0, true, 1);  // radius 1 div 2 = 0: the pixel alone
  EXPECT_EQ(Selected(im), 1);
  im.SelectionSelect(4.4, 3.6, 0, true, 5);  // r = 2: 13 pixels with i² + j² <= 4
  EXPECT_EQ(Selected(im), 13);
  im.SelectionSelect(4, 4, 0, false, 3);  // r = 1 cleared: 5 pixels
  EXPECT_EQ(Selected(im), 8);
  im.SelectionSelect(0, 0, 0, true, 5);  // clipped at the corner: 6 of the 13
  EXPECT_EQ(Selected(im), 14);
}

TEST(Selection, BrushGoesThroughThePlacement)
{
  TRawImage im;
  SetSamples(im, 1, 8, 4, 3, std::vector<uint8_t>(12, 0));
  im.theMatrix = MatrixIdentity4x4D();
  im.theMatrix[0] = im.theMatrix[5] = 2;
  im.theMatrix[12] = 100;
  im.SelectionSelect(106, 4, 0, true, 1);  // pixel (3, 2)
  TV2WordArray coords;
  im.SelectionCoords(coords);
  ASSERT_EQ(coords.size(), 1u);
  EXPECT_EQ(coords[0], (v2Word{3, 2}));
  // Off the image: an all-zero mask, nothing painted.
  TRawImage other;
  SetSamples(other, 1, 8, 4, 3, std::vector<uint8_t>(12, 0));
  other.SelectionSelect(-50, 1, 0, true, 3);
  EXPECT_TRUE(other.HasSelection());
  EXPECT_EQ(Selected(other), 0);
}

TEST(Selection, CoordsInMaskOrder)
{
  TRawImage im;
  SetSamples(im, 1, 8, 3, 2, std::vector<uint8_t>(6, 0));
  im.selectedPixels = MemoryStream(std::string("\0\x01\0\xFF\0\x07", 6));
  TV2WordArray coords{{9, 9}};
  im.SelectionCoords(coords);
  EXPECT_EQ(coords, (TV2WordArray{{1, 0}, {0, 1}, {2, 1}}));
  im.ClearSelection();
  im.SelectionCoords(coords);
  EXPECT_TRUE(coords.empty());
}

TEST(Selection, FromAnotherImagesGreys)
{
  TRawImage im, mask;
  SetSamples(im, 1, 8, 3, 3, std::vector<uint8_t>(9, 0));
  // Red 100, green 50, blue 200: (3000 + 2950 + 2200) div 100 = 81.
  SetSamples<uint8_t>(mask, 3, 8, 2, 2, {200, 50, 100, 0, 0, 0, 9, 9, 9, 255, 255, 255});
  im.GetSelectionFromImage(mask);
  EXPECT_EQ(im.selectedPixels.Bytes(), std::string("\x51\0\0\x09\xFF\0\0\0\0", 9));
  EXPECT_EQ(Selected(im), 3);
}

TEST(PixelValues, AtCoordinates)
{
  TRawImage im;
  SetSamples<uint8_t>(im, 3, 8, 2, 1, {200, 50, 100, 1, 1, 1});
  T1DByteVector values;
  im.PixelValuesAtCoords({{0, 0}, {1, 0}, {2, 0}, {0, 1}}, values);
  EXPECT_EQ(values, (T1DByteVector{81, 1, 0, 0}));
}

TEST(PixelValues, ThroughATransformation)
{
  TRawImage im;
  // Greys by column 0, 10, 20, 30 on four rows.
  std::vector<uint8_t> samples;
  for (int r = 0; r < 4; ++r)
    for (uint8_t g : {0, 10, 20, 30}) samples.push_back(g);
  SetSamples(im, 1, 8, 4, 4, samples);
  T1DByteVector values;
  const TMatrix4d identity = MatrixIdentity4x4D();
  // On the border (x = 0) or beyond it: 0, even for nearest pixels inside.
  im.PixelValuesAtCoordsInterpolate({{0, 1}, {1, 1}, {2, 2}, {3, 1}}, values, identity, 0);
  EXPECT_EQ(values, (T1DByteVector{0, 10, 20, 0}));

  // Shifted by 0.25 pixel: nearest rounds back, bilinear mixes 10 and 20 at 1:3 ...
  TMatrix4d shift = identity;
  shift[12] = 0.75;
  im.PixelValuesAtCoordsInterpolate({{1, 1}}, values, shift, 0);
  EXPECT_EQ(values, (T1DByteVector{20}));
  im.PixelValuesAtCoordsInterpolate({{1, 1}}, values, shift, 1);
  EXPECT_EQ(values, (T1DByteVector{18}));  // 10 x 0.25 + 20 x 0.75 = 17.5 -> 18
  shift[12] = 0.25;
  im.PixelValuesAtCoordsInterpolate({{1, 1}}, values, shift, 1);
  EXPECT_EQ(values, (T1DByteVector{12}));  // 12.5 -> 12
  // Unknown methods give 0; the jittered one still samples inside a flat area.
  im.PixelValuesAtCoordsInterpolate({{1, 1}}, values, identity, 3);
  EXPECT_EQ(values, (T1DByteVector{0}));
  TRawImage flat;
  SetSamples(flat, 1, 8, 5, 5, std::vector<uint8_t>(25, 77));
  flat.PixelValuesAtCoordsInterpolate({{2, 2}, {2, 1}}, values, identity, 2);
  EXPECT_EQ(values, (T1DByteVector{77, 77}));
}

}  // namespace
