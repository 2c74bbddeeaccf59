/*
 * Runs the image commands on tiny bitmaps and checks pixels, placement, undo state and change
 * flags. Most tests make a clean image with ImageOf, apply one command and compare the result with
 * values worked out by hand or with a picture prepared by ImageMagick. Saving is checked from
 * outside: pngcheck, djpeg and identify must accept the written files.
 */
#include "app/commands/image_commands.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "document/patient/rad_dirty.h"
#include "image/record/raw_image.h"
#include "support/outside_tool.h"
#include "support/temp_folder.h"

namespace {

// A binary PPM as an opaque bitmap.
Bitmap ReadPPM(const std::string& file)
{
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  // Extraction stops right after the maximum value; the single whitespace byte that follows must
  // be skipped, or every sample would be read one byte off.
  in.get();
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned char rgb[3];
      in.read(reinterpret_cast<char*>(rgb), 3);
      // Samples 1, 2, 3 become 0xFF010203: red in the high colour byte, alpha full.
      bitmap.SetPixel(x, y, 0xFF000000u | rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
    }
  return bitmap;
}

// An image of the bitmap, clean, as read from a file.
std::unique_ptr<TRawImage> ImageOf(const Bitmap& bitmap)
{
  auto image = std::make_unique<TRawImage>();
  image->GetBitsFromBitmap(&bitmap);
  // The image holds its samples and a display bitmap separately, so both are filled from the same
  // source.
  image->RI_bitmap = bitmap;
  image->PrepareTexture();
  image->name = "Scan";
  // Cleared after the set-up steps, so that a set flag in a test can only come from the command
  // under test.
  image->Dirty = false;
  return image;
}

// Returns the command's output as text, or an empty string if it could not be started. In a
// pipeline the added redirection applies to the last command only.
std::string Shell(const std::string& command)
{
  std::string out;
  if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

TEST(ImageCommands, AQuarterTurnMatchesImageMagick)
{
  const std::string data = MORVANE_TEST_DATA "/app/commands/";
  auto image = ImageOf(ReadPPM(data + "six_colours.ppm"));
  RotateImageBy(*image, 90);
  const Bitmap expected = ReadPPM(data + "six_colours_rotate90.ppm");
  // The sizes are asserted first, since the loop reads both bitmaps by the same coordinates. A
  // turn of 3 x 2 pixels must give 2 x 3.
  ASSERT_EQ(image->RI_bitmap.Width(), expected.Width());
  ASSERT_EQ(image->RI_bitmap.Height(), expected.Height());
  for (int y = 0; y < expected.Height(); ++y)
    for (int x = 0; x < expected.Width(); ++x)
      EXPECT_EQ(image->RI_bitmap.Pixel(x, y) & 0xFFFFFFu, expected.Pixel(x, y) & 0xFFFFFFu)
          << x << "," << y;
  EXPECT_TRUE(image->Dirty);
  EXPECT_EQ(image->imageUndoFlag, tImUndo_Undo);
}

TEST(ImageCommands, EveryFilterKeepsAnUndoStepAndMarksTheImageChanged)
{
  Bitmap gradient(24, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) {
      // The largest value is 23 * 10 + 15 = 245, so the mask cuts nothing off and the grey rises
      // steadily along each row.
      const uint32_t g = uint32_t(x * 10 + y) & 0xFF;
      gradient.SetPixel(x, y, 0xFF000000u | g << 16 | g << 8 | g);
    }
  // Local Otsu, Local Segmentation and Make Opaque included: unmarked, closing the
  // patient would lose them without a prompt.
  for (TImageFilter filter :
       {TImageFilter::AutoImprove, TImageFilter::AdaptiveEqualize,
        TImageFilter::ContrastLimitedEqualize, TImageFilter::AutoLevels,
        TImageFilter::AdaptiveLevels, TImageFilter::Invert, TImageFilter::SwapRedBlue,
        TImageFilter::SmartBlur, TImageFilter::EdgePreservingSmoothing, TImageFilter::LocalOtsu,
        TImageFilter::LocalSegmentation, TImageFilter::MakeOpaque}) {
    // A fresh image for each filter, or the flags set by one filter would hide that the next one
    // sets none.
    auto image = ImageOf(gradient);
    RunImageFilter(*image, filter, nullptr);
    EXPECT_TRUE(image->Dirty) << int(filter);
    EXPECT_EQ(image->imageUndoFlag, tImUndo_Undo) << int(filter);
  }
  auto image = ImageOf(gradient);
  ImageInvert(*image);
  // Pixel (3, 2) has grey 3 * 10 + 2 = 32, so its negative is 223; the factor 0x010101 repeats
  // that in all three colour bytes, giving 0xFFDFDFDF.
  EXPECT_EQ(image->RI_bitmap.Pixel(3, 2), 0xFF000000u | (255u - 32) * 0x010101u)
      << "the negative keeps alpha";
}

TEST(ImageCommands, ThresholdColourMapAndFreeRotation)
{
  Bitmap two(2, 1);
  // Greys 16 and 240 lie on either side of the threshold 127.
  two.SetPixel(0, 0, 0xFF101010u);
  two.SetPixel(1, 0, 0xFFF0F0F0u);
  auto image = ImageOf(two);
  ImageThreshold(*image, 127);
  EXPECT_EQ(image->RI_bitmap.Pixel(0, 0), 0xFFFFFFFFu) << "at or below: white";
  EXPECT_EQ(image->RI_bitmap.Pixel(1, 0), 0xFF000000u) << "above: black";

  image = ImageOf(two);
  EXPECT_TRUE(ImageColorize(*image, "12")) << "a built-in map";
  EXPECT_FALSE(ImageColorize(*image, "76")) << "76 is a file name, and there is none";

  image = ImageOf(two);
  // An angle that is not a number must be refused before the image is touched; the same image then
  // takes a valid one.
  EXPECT_FALSE(RotateImageFree(*image, "abc"));
  EXPECT_FALSE(image->Dirty);
  EXPECT_TRUE(RotateImageFree(*image, "12.5"));
  EXPECT_TRUE(image->Dirty);
}

TEST(ImageCommands, DownsamplingKeepsTheImageItsSizeInTheScene)
{
  auto image = ImageOf(Bitmap(40, 20, 0xFF808080u));
  // Elements 0 and 5 scale x and y. The width in the scene is 40 * 2 = 80 before and 20 * 4 = 80
  // after, so halving the pixels must double the scale.
  image->theMatrix[0] = image->theMatrix[5] = 2.0;
  EXPECT_EQ(DownsampleImage(*image, 0.5, 0.5), "Downsampled image from 40 x 20 to 20 x 10 pixels.");
  EXPECT_EQ(image->RI_bitmap.Width(), 20);
  EXPECT_DOUBLE_EQ(image->theMatrix[0], 4.0) << "twice the pixel size";
  EXPECT_DOUBLE_EQ(image->theMatrix[5], 4.0);
  EXPECT_TRUE(image->Dirty);
  EXPECT_TRUE(image->DirtyLink);

  // A tenth of a single pixel leaves no pixel. The empty text is the sign of refusal, and the
  // scale must not have been changed by then.
  auto thin = ImageOf(Bitmap(1, 1));
  EXPECT_EQ(DownsampleImage(*thin, 0.1, 0.1), "") << "nothing left to keep";
  EXPECT_DOUBLE_EQ(thin->theMatrix[0], 1.0) << "a refused downsampling leaves the placement";
}

TEST(ImageCommands, SavingFollowsTheExtensionOrElseTheChosenFormat)
{
  // A known extension outranks the filter: filter 2 means PNG for the bare name but leaves
  // "a.jpeg" a JPEG. For .bmp the filter still decides between the two bitmap kinds. The dot in
  // "dir.v2/a" belongs to the folder, so an extension is added there.
  struct Case {
    std::string name;
    int filter;
    TImageFileKind kind;
    std::string savedAs;
  } cases[] = {
      {"a.PNG", 0, TImageFileKind::PNG, "a.PNG"},
      {"a.jpeg", 2, TImageFileKind::JPEG, "a.jpeg"},
      {"a.bmp", 3, TImageFileKind::BMP32, "a.bmp"},
      {"a.bmp", 1, TImageFileKind::BMP, "a.bmp"},
      {"a", 2, TImageFileKind::PNG, "a.png"},
      {"dir.v2/a", 4, TImageFileKind::PGM, "dir.v2/a.pgm"},
      {"picture.tif", 0, TImageFileKind::Unknown, "picture.tif"},
  };
  // Taken by value because ImageSaveKind may append an extension to the name it is given.
  for (Case c : cases) {
    EXPECT_EQ(ImageSaveKind(c.name, c.filter), c.kind) << c.savedAs;
    EXPECT_EQ(c.name, c.savedAs);
  }
}

TEST(ImageCommands, SavedFilesAreReadByOutsideTools)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/pngcheck");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/djpeg");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/identify");
  TempFolder folder;
  auto image = ImageOf(ReadPPM(MORVANE_TEST_DATA "/app/commands/six_colours.ppm"));
  // Set by hand so that the check after saving proves that a successful save clears it.
  image->Dirty = true;
  ASSERT_EQ(SaveImageAs(*image, folder.File("s.png"), TImageFileKind::PNG, 0, false), 0);
  EXPECT_FALSE(image->Dirty);
  EXPECT_EQ(image->fileName, folder.File("s.png"));
  EXPECT_TRUE(image->DirtyLink) << "the patient now links the new file";
  EXPECT_NE(Shell("pngcheck " + folder.File("s.png")).find("OK"), std::string::npos);

  ASSERT_EQ(SaveImageAs(*image, folder.File("s.jpg"), TImageFileKind::JPEG, 90, false), 0);
  // P6 marks a binary colour PPM; a JPEG written as grey would come out as P5.
  EXPECT_EQ(Shell("djpeg -pnm " + folder.File("s.jpg") + " | head -c 2"), "P6");

  ASSERT_EQ(SaveImageAs(*image, folder.File("s32.bmp"), TImageFileKind::BMP32, 0, false), 0);
  // The last number is the depth of one channel, 8 with or without alpha, so the header has to be
  // read as well to tell 32 bits from 24.
  EXPECT_EQ(Shell("identify -format '%w %h %z' " + folder.File("s32.bmp")), "3 2 8");
  std::ifstream bmp(folder.File("s32.bmp"), std::ios::binary);
  char header[30];
  bmp.read(header, sizeof header);
  // The 14-byte file header is followed by the info header, whose bits-per-pixel field starts at
  // its byte 14, hence 28.
  EXPECT_EQ(uint8_t(header[28]), 32) << "the ARGB choice writes 32 bits per pixel";

  ASSERT_EQ(SaveImageAs(*image, folder.File("s.pgm"), TImageFileKind::PGM, 0, false), 0);
  EXPECT_EQ(Shell("identify -format '%m %w %h' " + folder.File("s.pgm")), "PGM 3 2");

  // A kind that cannot be written must give an error code and leave no file behind.
  EXPECT_NE(SaveImageAs(*image, folder.File("s.tif"), TImageFileKind::Unknown, 0, false), 0);
  EXPECT_FALSE(std::filesystem::exists(folder.File("s.tif")));
}

}  // namespace
