#include <cstdlib>
#include <random>
#include <set>

#include <gtest/gtest.h>
#include <zlib.h>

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

// Each byte copies a neighbour (left, up, up-left) or is new, from a few small values, so
// that rows favour different filters and Paeth meets its ties (up-left halfway between).
Bitmap Neighbourly(int width, int height, unsigned seed)
{
  std::mt19937 random(seed);
  Bitmap bitmap(width, height);
  auto* bytes = reinterpret_cast<uint8_t*>(bitmap.Bits());
  const int rowBytes = 4 * width;
  for (int y = 0; y < height; ++y)
    for (int i = 0; i < rowBytes; ++i) {
      const int left = i >= 4 ? bytes[y * rowBytes + i - 4] : 0;
      const int up = y > 0 ? bytes[(y - 1) * rowBytes + i] : 0;
      const int upLeft = y > 0 && i >= 4 ? bytes[(y - 1) * rowBytes + i - 4] : 0;
      const int pick = static_cast<int>(random() % 5);
      const int value = pick == 0 ? left : pick == 1 ? up : pick == 2 ? upLeft : random() % 3 * 60;
      bytes[y * rowBytes + i] = static_cast<uint8_t>(value);
    }
  return bitmap;
}

// The filter types of the rows of a PNG written by EncodePNG (4 bytes per pixel).
std::set<int> FilterTypes(const std::string& png, int width, int height)
{
  std::string compressed;
  for (size_t at = 8; at + 8 <= png.size();) {
    const size_t length = uint8_t(png[at]) << 24 | uint8_t(png[at + 1]) << 16 |
                          uint8_t(png[at + 2]) << 8 | uint8_t(png[at + 3]);
    if (png.compare(at + 4, 4, "IDAT") == 0) compressed += png.substr(at + 8, length);
    at += 12 + length;
  }
  const size_t rowBytes = 1 + 4 * static_cast<size_t>(width);
  std::string raw(rowBytes * height, '\0');
  uLongf rawSize = raw.size();
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                       reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()),
            Z_OK);
  std::set<int> types;
  for (int y = 0; y < height; ++y) types.insert(uint8_t(raw[y * rowBytes]));
  return types;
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

  // Every row filter, and each of Paeth's choices, must be undone exactly by the decoder.
  std::set<int> types;
  for (unsigned seed = 1; seed <= 4; ++seed) {
    const Bitmap bitmap = Neighbourly(40, 30, seed);
    const std::string png = EncodePNG(bitmap);
    EXPECT_EQ(Decode(png), bitmap) << "seed " << seed;
    types.merge(FilterTypes(png, 40, 30));
  }
  EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4}));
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
