#include "platform/bitmap.h"

#include <cstdlib>
#include <utility>

#include <gtest/gtest.h>

#include "framework/files/file_io.h"
#include "framework/files/streams.h"
#include "test_files.h"

namespace {

// A small picture with distinct, partly transparent pixels.
Bitmap Sample()
{
  Bitmap b(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      b.SetPixel(x, y,
                 (uint32_t(255 - 40 * x) << 24) | (uint32_t(50 * x) << 16) |
                     (uint32_t(100 * y) << 8) | 7u);
  return b;
}

uint16_t U16(const std::string& s, size_t at)
{
  return uint8_t(s[at]) | uint16_t(uint8_t(s[at + 1]) << 8);
}

TEST(Bitmap, PixelLayoutIsBlueGreenRedAlphaInMemory)
{
  Bitmap b(2, 2, 0x11223344u);
  b.SetPixel(1, 1, 0xAABBCCDDu);
  const auto* bytes = reinterpret_cast<const uint8_t*>(b.Bits());
  EXPECT_EQ(bytes[0], 0x44);  // blue
  EXPECT_EQ(bytes[3], 0x11);  // alpha
  EXPECT_EQ(b.ScanLine(1)[1], 0xAABBCCDDu);
  EXPECT_THROW(b.Pixel(2, 0), std::out_of_range);
  EXPECT_THROW(Bitmap(-1, 4), std::invalid_argument);

  b.SetSize(3, 1, 0xFF0000FFu);
  EXPECT_EQ(b.Pixel(0, 0), 0x11223344u);
  EXPECT_EQ(b.Pixel(2, 0), 0xFF0000FFu);
}

TEST(Bitmap, LosslessFormatsRoundTripExactly)
{
  TempFolder folder;
  const Bitmap sample = Sample();
  for (ImageFileFormat format : {ImageFileFormat::PNG, ImageFileFormat::BMP}) {
    const std::string name = folder.File(format == ImageFileFormat::PNG ? "a.png" : "a.bmp");
    sample.SaveToFile(name, format);
    Bitmap back;
    back.LoadFromFile(name);
    EXPECT_EQ(back, sample) << name;
  }
}

TEST(Bitmap, FilesCarryTheRequestedChannels)
{
  const Bitmap sample = Sample();
  auto encode = [&](ImageFileFormat f, ImageSaveOptions o) {
    MemoryStream s;
    sample.SaveToStream(s, f, o);
    return s.Bytes();
  };
  // PNG: colour type at byte 25 of the IHDR chunk, 6 = RGB with alpha, 2 = RGB.
  EXPECT_EQ(encode(ImageFileFormat::PNG, {})[25], 6);
  EXPECT_EQ(encode(ImageFileFormat::PNG, {.keepAlpha = false})[25], 2);
  // BMP: bits per pixel at byte 28 of the file.
  EXPECT_EQ(U16(encode(ImageFileFormat::BMP, {}), 28), 32);
  EXPECT_EQ(U16(encode(ImageFileFormat::BMP, {.keepAlpha = false}), 28), 24);

  // JPEG: the component count of the baseline frame header (after FF C0, length,
  // precision, height and width) is 1 for greyscale and 3 for colour.
  auto components = [](const std::string& jpeg) {
    size_t sof = jpeg.find("\xFF\xC0");
    return sof == std::string::npos ? -1 : int(uint8_t(jpeg[sof + 9]));
  };
  EXPECT_EQ(components(encode(ImageFileFormat::JPEG, {.jpegGrayscale = true})), 1);
  EXPECT_EQ(components(encode(ImageFileFormat::JPEG, {})), 3);
}

TEST(Bitmap, JpegKeepsFlatColoursClose)
{
  Bitmap flat(16, 16, 0xFF3C78B4u);
  MemoryStream s;
  flat.SaveToStream(s, ImageFileFormat::JPEG, {.jpegQuality = 95});
  Bitmap back;
  back.LoadFromMemory(s.Memory(), size_t(s.Size()));
  ASSERT_EQ(back.Width(), 16);
  for (int shift : {0, 8, 16})
    EXPECT_LE(
        std::abs(int((back.Pixel(7, 7) >> shift) & 0xFF) - int((flat.Pixel(7, 7) >> shift) & 0xFF)),
        2);
  EXPECT_EQ(back.Pixel(7, 7) >> 24, 0xFFu);
}

// A JPEG whose components are named R, G and B holds RGB samples, not YCbCr: it reads
// with the same colours as the YCbCr file of the same picture (red 16x, green 16y,
// blue 128; tests/tools/make_jpeg_fixtures.sh), red and blue in their places.
TEST(Bitmap, RgbCodedJpegReadsWithItsOwnColours)
{
  for (const char* name : {"jpeg_ycbcr.jpg", "jpeg_rgb.jpg"}) {
    SCOPED_TRACE(name);
    Bitmap b;
    b.LoadFromFile(std::string(MORVANE_TEST_DATA) + "/framework/" + name);
    ASSERT_EQ(b.Width(), 16);
    for (const auto& [x, y] : {std::pair{14, 1}, std::pair{1, 14}, std::pair{8, 8}}) {
      const uint32_t p = b.Pixel(x, y);
      EXPECT_NEAR(int((p >> 16) & 0xFF), 16 * x, 6);
      EXPECT_NEAR(int((p >> 8) & 0xFF), 16 * y, 6);
      EXPECT_NEAR(int(p & 0xFF), 128, 6);
    }
  }
}

TEST(Bitmap, BadInputRaisesAndChangesNothing)
{
  TempFolder folder;
  Bitmap b(1, 1, 0xFF00FF00u);
  const std::string junk = folder.File("junk.png");
  WriteFileAtomically(junk, "not a picture at all");
  EXPECT_THROW(b.LoadFromFile(junk), EImageError);
  EXPECT_THROW(b.LoadFromFile(folder.File("missing.png")), EFOpenError);
  EXPECT_EQ(b, Bitmap(1, 1, 0xFF00FF00u));

  // A truncated PNG is an error, not a half picture.
  MemoryStream png;
  Sample().SaveToStream(png, ImageFileFormat::PNG);
  EXPECT_THROW(b.LoadFromMemory(png.Memory(), 40), EImageError);

  MemoryStream out;
  EXPECT_THROW(Bitmap().SaveToStream(out, ImageFileFormat::PNG), EImageError);
  EXPECT_THROW(b.SaveToStream(out, ImageFileFormat::JPEG, {.jpegQuality = 0}), EImageError);
  EXPECT_THROW(b.SaveToFile(folder.File("no/folder.png"), ImageFileFormat::PNG), EStreamError);
}

}  // namespace
