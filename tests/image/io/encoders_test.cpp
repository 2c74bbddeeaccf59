#include <cstdlib>
#include <random>

#include <gtest/gtest.h>

#include "image/io/jpeg_encoder.h"
#include "image/io/png_encoder.h"
#include "platform/bitmap.h"

namespace {

// Noise with every alpha value, large enough that its compressed data fills several
// IDAT chunks.
Bitmap Noise(int width, int height)
{
  std::mt19937 random(7);
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, static_cast<uint32_t>(random()));
  return bitmap;
}

// Smooth colours, which JPEG keeps closely.
Bitmap Gradient(int width, int height)
{
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bitmap.SetPixel(
          x, y,
          0xFF000000u | uint32_t(x * 255 / width) << 16 | uint32_t(y * 255 / height) << 8 | 0x60u);
  return bitmap;
}

Bitmap Decode(const std::string& bytes)
{
  Bitmap bitmap;
  bitmap.LoadFromMemory(bytes.data(), bytes.size());
  return bitmap;
}

// The number of components of a baseline JPEG's frame header.
int JpegComponents(const std::string& jpeg)
{
  const size_t frame = jpeg.find("\xFF\xC0");
  return frame == std::string::npos || frame + 9 >= jpeg.size() ? 0 : uint8_t(jpeg[frame + 9]);
}

double MeanChannelError(const Bitmap& a, const Bitmap& b)
{
  double sum = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      for (int shift : {0, 8, 16})
        sum += std::abs(int(a.Pixel(x, y) >> shift & 0xFF) - int(b.Pixel(x, y) >> shift & 0xFF));
  return sum / (3.0 * a.Width() * a.Height());
}

TEST(PngEncoder, AnotherDecoderReadsBackEveryPixelAndAlpha)
{
  // Sizes: one pixel, one row, one column, and noise over several IDAT chunks.
  for (const Bitmap& bitmap :
       {Noise(1, 1), Noise(17, 1), Noise(1, 9), Noise(300, 200), Gradient(64, 48)}) {
    const std::string png = EncodePNG(bitmap);
    ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(Decode(png), bitmap) << bitmap.Width() << " x " << bitmap.Height();
  }
  EXPECT_THROW(EncodePNG(Bitmap()), EImageError);
}

TEST(JpegEncoder, ColourAndGreyFilesDecodeCloseToTheBitmap)
{
  const Bitmap bitmap = Gradient(64, 48);
  const std::string colour = EncodeJPEG(bitmap, 95, false);
  EXPECT_EQ(JpegComponents(colour), 3);
  EXPECT_LT(MeanChannelError(Decode(colour), bitmap), 2.0);

  const std::string grey = EncodeJPEG(bitmap, 95, true);
  EXPECT_EQ(JpegComponents(grey), 1);
  // Grey as libjpeg weighs the colours (0.299, 0.587, 0.114).
  Bitmap expected = bitmap;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) {
      const uint32_t p = bitmap.Pixel(x, y);
      const auto g = static_cast<uint32_t>(0.299 * (p >> 16 & 0xFF) + 0.587 * (p >> 8 & 0xFF) +
                                           0.114 * (p & 0xFF) + 0.5);
      expected.SetPixel(x, y, 0xFF000000u | g << 16 | g << 8 | g);
    }
  EXPECT_LT(MeanChannelError(Decode(grey), expected), 2.0);

  // Lower quality, smaller file.
  EXPECT_LT(EncodeJPEG(Noise(64, 64), 10, false).size(),
            EncodeJPEG(Noise(64, 64), 90, false).size());
}

TEST(JpegEncoder, RefusesEmptyBitmapsAndQualitiesOutsideOneToHundred)
{
  const Bitmap bitmap = Gradient(8, 8);
  EXPECT_NO_THROW(EncodeJPEG(bitmap, 1, false));
  EXPECT_NO_THROW(EncodeJPEG(bitmap, 100, true));
  EXPECT_THROW(EncodeJPEG(bitmap, 0, false), EImageError);
  EXPECT_THROW(EncodeJPEG(bitmap, 101, false), EImageError);
  EXPECT_THROW(EncodeJPEG(Bitmap(), 90, false), EImageError);
}

}  // namespace
