// The image record's life cycle: defaults, format queries, copying, the one undo step
// (with the placement a crop changes), transparency and captured views.

#include "image/record/raw_image.h"

#include <gtest/gtest.h>

#include "image_samples.h"
#include "math/geometry/matrix_ops.h"

namespace {

// The x and y scales differ and each axis has its own shift, so mixed-up axes show. Pixel (2, 1)
// lands at (100 + 2 x 0.5, 200 + 1 x 0.25, 7) = (101, 200.25, 7). These numbers are exact in
// binary, which lets the tests compare points with ==.
TMatrix4d UnitPlacement()
{
  TMatrix4d m = MatrixIdentity4x4D();
  m[0] = 0.5;  // x scale
  m[5] = 0.25;  // y scale
  m[12] = 100;
  m[13] = 200;
  m[14] = 7;
  return m;
}

// Uses the matrix as it is at the moment of the call, so the same pixel gives another point after
// a crop or a move.
vectord3 World(const TRawImage& im, double x, double y)
{
  return MatrixTransformPoint3D({x, y, 0}, im.theMatrix);
}

TEST(RawImage, NewImageDefaults)
{
  TRawImage im;
  EXPECT_EQ(im.name, "Image 1");
  EXPECT_TRUE(im.isExternal);
  EXPECT_EQ(im.gamma, 1.0);
  EXPECT_EQ(im.aMS.Size(), 0);  // made by PrepareTexture
  EXPECT_FALSE(im.HasData());
  EXPECT_FALSE(im.HasValidData());
  EXPECT_FALSE(im.HasSelection());
  EXPECT_EQ(im.imageUndoFlag, tImUndo_None);
}

TEST(RawImage, FormatQueries)
{
  struct Case {
    int32_t bits, shades, bytes;
  };
  // 12 bits take two whole bytes, and the shades stop at 65536 even for 32-bit samples.
  for (const Case c : {Case{8, 256, 1}, {12, 4096, 2}, {16, 65536, 2}, {32, 65536, 4}}) {
    TRawImage im;
    im.BitsPerSample = c.bits;
    EXPECT_EQ(im.MaxShades(), c.shades) << c.bits;
    EXPECT_EQ(im.BytesPerSample(), c.bytes) << c.bits;
  }
}

TEST(RawImage, ClearKeepsBitmapsAndResetsFormat)
{
  TRawImage im;
  SetGrey(im, {{1, 2}, {3, 4}});
  im.winMin = 5;
  im.gamma = 2;
  im.blendingMode = tImBlend_Max;
  im.Clear();
  EXPECT_FALSE(im.HasData());
  EXPECT_EQ(im.SamplesPerPixel, 0);
  EXPECT_EQ(im.winMin, 0);
  EXPECT_EQ(im.gamma, 1.0);
  EXPECT_EQ(im.blendingMode, tImBlend_Alpha);
  // The bitmap outlives the samples it was rendered from, so a bitmap with a size does not imply
  // HasData().
  EXPECT_EQ(im.RI_bitmap.Width(), 2);
}

TEST(RawImage, UndoSwapsTheDisplayBitmap)
{
  TRawImage im;
  SetGrey(im, {{10, 20}});
  const Bitmap shown = im.RI_bitmap;
  im.ImageFromUndo();  // nothing saved yet: nothing to swap in
  EXPECT_EQ(im.RI_bitmap, shown);
  EXPECT_EQ(im.imageUndoFlag, tImUndo_None);
  // The save has to come before the bitmap is painted over, because the swap can only bring back
  // what was stored here.
  im.ImageToUndo(&im.RI_bitmap);
  EXPECT_EQ(im.imageUndoFlag, tImUndo_Undo);
  im.RI_bitmap.Fill(BGRA(1, 2, 3));

  im.ImageFromUndo();
  EXPECT_EQ(im.RI_bitmap, shown);
  EXPECT_EQ(im.imageUndoFlag, tImUndo_Redo);
  // One stored bitmap serves both directions: each call exchanges it with the shown one and flips
  // the flag, so the second call returns to the painted state.
  im.ImageFromUndo();
  EXPECT_EQ(im.RI_bitmap.Pixel(0, 0), BGRA(1, 2, 3));
  EXPECT_EQ(im.imageUndoFlag, tImUndo_Undo);
  // The texture follows the bitmap shown.
  EXPECT_EQ(im.aMS.Size(), 2 * 2 * 4);
  // Texels are stored blue first, so byte 0 is the 1 of BGRA(1, 2, 3).
  EXPECT_EQ(im.aMS.Memory()[0], 1);
}

TEST(RawImage, ResetImageRendersOriginalLevels)
{
  TRawImage im;
  SetGrey(im, {{100, 200}});
  im.origWinMin = 100;
  im.origWinMax = 200;
  im.winMin = 0;
  im.winMax = 0;
  im.gamma = 3;
  im.ImageToUndo(&im.RI_bitmap);
  // The two greys equal the original levels, so with gamma 1 they land on the ends of the display
  // range: 100 becomes 0 and 200 becomes 255. The undo step saved just before is dropped.
  im.ResetImage();
  EXPECT_EQ(im.winMin, 100);
  EXPECT_EQ(im.gamma, 1.0);
  EXPECT_EQ(im.imageUndoFlag, tImUndo_None);
  EXPECT_EQ(im.RI_bitmap.Pixel(0, 0), BGRA(0, 0, 0));
  EXPECT_EQ(im.RI_bitmap.Pixel(1, 0), BGRA(255, 255, 255));
}

TEST(RawImage, CropKeepsThePartWhereItWasAndUndoRestoresThePlacement)
{
  TRawImage im;
  SetGrey(im, {{0, 1, 2, 3, 4, 5}, {10, 11, 12, 13, 14, 15}, {20, 21, 22, 23, 24, 25}});
  im.theMatrix = UnitPlacement();
  const Bitmap whole = im.RI_bitmap;
  // The second corner is exclusive: columns 2 to 4 and rows 1 to 2 remain, which makes 3 x 2
  // pixels.
  im.clip[0] = {2, 1, 0};
  im.clip[1] = {5, 3, 0};
  const vectord3 before = World(im, 2, 1);

  im.Crop();
  ASSERT_EQ(im.RI_bitmap.Width(), 3);
  ASSERT_EQ(im.RI_bitmap.Height(), 2);
  EXPECT_EQ(im.RI_bitmap.Pixel(0, 0), BGRA(12, 12, 12));
  EXPECT_EQ(im.RI_bitmap.Pixel(2, 1), BGRA(24, 24, 24));
  // The new pixel (0, 0) is the old (2, 1), so the crop must add 2 x 0.5 to the x shift and 1 x
  // 0.25 to the y shift.
  EXPECT_EQ(World(im, 0, 0), before);
  EXPECT_EQ(im.clip[1][0], 3);  // the clip box is the new bitmap
  EXPECT_EQ(im.width, 6);  // the samples are not cropped

  // A move made after the crop survives undo and redo.
  im.theMatrix = MatrixTranslate4x4D(im.theMatrix, 1, 2, 3, true);
  const TMatrix4d moved = im.theMatrix;
  // Undo takes back only the crop's own shift of (1, 0.25). Putting the whole matrix from before
  // the crop back would lose the later move by (1, 2, 3).
  im.ImageFromUndo();
  EXPECT_EQ(im.RI_bitmap, whole);
  EXPECT_EQ(World(im, 2, 1)[0], before[0] + 1);
  EXPECT_EQ(World(im, 2, 1)[1], before[1] + 2);
  EXPECT_EQ(World(im, 0, 0), (vectord3{100 + 1, 200 + 2, 7 + 3}));
  im.ImageFromUndo();
  EXPECT_EQ(im.RI_bitmap.Width(), 3);
  EXPECT_EQ(im.theMatrix, moved);

  // A later bitmap change makes undo a plain bitmap swap again.
  im.ImageToUndo(&im.RI_bitmap);
  // Both bitmaps are now cropped ones. If the crop's shift were still tied to the undo step, this
  // swap would displace the image.
  im.ImageFromUndo();
  EXPECT_EQ(im.theMatrix, moved);
}

TEST(RawImage, CropNarrowerThanHalfAPixelDoesNothing)
{
  TRawImage im;
  SetGrey(im, {{1, 2, 3}, {4, 5, 6}});
  im.clip[0] = {1, 0, 0};
  // The box is 0.4 columns wide, which rounds to 0. Its height of two rows does not help: no undo
  // step is stored and the matrix stays.
  im.clip[1] = {1.4, 2, 0};
  im.Crop();
  EXPECT_EQ(im.RI_bitmap.Width(), 3);
  EXPECT_EQ(im.imageUndoFlag, tImUndo_None);
  EXPECT_EQ(im.theMatrix, MatrixIdentity4x4D());
}

TEST(RawImage, CopyDataRendersTheSameAndKeepsOwnFileFields)
{
  TRawImage source;
  SetSamples<float>(source, 1, 32, 3, 1, {-3.7f, 1000.0f, 70000.0f});
  source.name = "Scan";
  source.winMin = 0;
  source.winMax = 2000;
  // Assigning the levels redraws nothing, so the source is rendered again to make its bitmap match
  // the window 0 to 2000.
  source.DrawToBitmap(&source.RI_bitmap);
  source.theMatrix = UnitPlacement();
  source.SetOpacity(0.5);
  source.blendingMode = tImBlend_Max;
  source.AllSelection();

  TRawImage copy;
  copy.fileName = "own.png";
  copy.CopyData(source);
  EXPECT_EQ(copy.RI_bitmap, source.RI_bitmap);
  // The undo bitmap of the copy equals the bitmap the source shows.
  EXPECT_EQ(copy.RI_undoBitmap, source.RI_bitmap);
  EXPECT_EQ(copy.name, "Scan");
  EXPECT_EQ(copy.fileName, "own.png");
  EXPECT_EQ(copy.theMatrix, source.theMatrix);
  EXPECT_EQ(copy.opacity(), 0.5);
  // The blending mode is not carried over, although opacity and placement are.
  EXPECT_EQ(copy.blendingMode, tImBlend_Alpha);
  EXPECT_TRUE(copy.dataFormatFloat);
  EXPECT_TRUE(copy.HasSelection());
  EXPECT_EQ(copy.theBits.Bytes(), source.theBits.Bytes());
}

TEST(RawImage, TransparencyFollowsBlendingAndOpacity)
{
  struct Case {
    TImageBlendMode mode;
    double opacity;
    bool transparent, opaqueness;
  };
  // Opacity counts only with alpha blending, where 0.999 is already transparent; with tImBlend_Max
  // even 0.5 is treated as opaque.
  for (const Case c : {Case{tImBlend_Alpha, 0.999, true, false},
                       {tImBlend_Alpha, 1.0, false, true},
                       {tImBlend_Max, 0.5, false, true},
                       {tImBlend_Max, 1.0, false, true}}) {
    TRawImage im;
    im.blendingMode = c.mode;
    im.SetOpacity(c.opacity);
    EXPECT_EQ(im.IsTransparent(), c.transparent) << c.opacity;
    EXPECT_EQ(im.HasTransparency(), c.transparent) << c.opacity;
    EXPECT_EQ(im.HasOpaqueness(), c.opaqueness) << c.opacity;
  }
}

TEST(RawImage, CapturedViewsRestoreVisibility)
{
  TRawImage im;
  im.SaveCapturedView(3);
  im.SetVisible(false);
  im.RestoreCapturedView(3);
  EXPECT_TRUE(im.visible());
  im.RestoreCapturedView(4);  // never captured: nothing
  EXPECT_TRUE(im.visible());
  // Slot numbers start at 1. An invalid number throws on saving and restoring alike, unlike the
  // valid but empty slot 4 above.
  EXPECT_THROW(im.SaveCapturedView(0), std::out_of_range);
  EXPECT_THROW(im.RestoreCapturedView(9), std::out_of_range);
}

}  // namespace
