// Samples to display bitmap: window levels, gamma and every sample format, checked on
// values worked out by hand (rounding halves to even).

#include <cmath>

#include <gtest/gtest.h>

#include "image/record/raw_image.h"
#include "image_samples.h"

namespace {

// The grey of each display pixel of a one-row image (the blue byte; all three are equal).
template <class T>
std::vector<int> Greys(int32_t bits, const std::vector<T>& samples, int32_t lo = 0, int32_t hi = 0,
                       double gamma = 1.0)
{
  TRawImage im;
  SetSamples(im, 1, bits, int32_t(samples.size()), 1, samples);
  im.winMin = lo;
  im.winMax = hi;
  im.gamma = gamma;
  im.DrawToBitmap(&im.RI_bitmap);
  std::vector<int> out;
  for (int x = 0; x < im.RI_bitmap.Width(); ++x) {
    const uint32_t p = im.RI_bitmap.Pixel(x, 0);
    EXPECT_EQ(p, BGRA(p & 0xFF, p & 0xFF, p & 0xFF)) << "grey and opaque at " << x;
    out.push_back(int(p & 0xFF));
  }
  return out;
}

using V = std::vector<int>;

TEST(DrawToBitmap, GreyLevelsAndGamma)
{
  // Full range of 8 bits: each sample as it is.
  EXPECT_EQ(Greys<uint8_t>(8, {0, 1, 127, 255}), (V{0, 1, 127, 255}));
  // Window 100..200: at or below 100 black, above 200 white, 150 is 127.5 -> 128.
  EXPECT_EQ(Greys<uint16_t>(16, {99, 100, 101, 150, 200, 201, 60000}, 100, 200),
            (V{0, 0, 3, 128, 255, 255, 255}));
  // 12 bits span 0..4095: 2048 is 127.53 -> 128.
  EXPECT_EQ(Greys<uint16_t>(12, {0, 2048, 4095}), (V{0, 128, 255}));
  // Gamma 2 after the levels: 128 -> 255 (128/255)^2 = 64.25 -> 64.
  EXPECT_EQ(Greys<uint8_t>(8, {128, 255}, 0, 0, 2.0), (V{64, 255}));
}

TEST(DrawToBitmap, FloatSamplesAreRoundedAndLimited)
{
  // -3.7 -> 0; 70000 -> 65535; 32767.5 rounds to the even 32768, 127.50 -> 128.
  EXPECT_EQ(Greys<float>(32, {-3.7f, 70000.0f, 32767.5f, std::nanf("")}), (V{0, 255, 128, 0}));
}

TEST(DrawToBitmap, Integer32UsesAllItsBits)
{
  // 65536 is not shown like 0: the full range is the samples' own, 0..131072.
  EXPECT_EQ(Greys<int32_t>(32, {0, 65536, 131072}), (V{0, 128, 255}));
  // Negative samples: range -1000..70000, 0 is 1000/71000 of it (3.59 -> 4).
  EXPECT_EQ(Greys<int32_t>(32, {-1000, 0, 70000}), (V{0, 4, 255}));
  // Levels beyond 16 bits window the samples directly.
  EXPECT_EQ(Greys<int32_t>(32, {65536, 98304, 131072, 131073}, 65536, 131072),
            (V{0, 128, 255, 255}));
}

TEST(DrawToBitmap, SingleGreyImagesDrawWithoutDividingByZero)
{
  // A flat image whose levels were set to its range: all at or below the window.
  TRawImage im;
  SetSamples<uint16_t>(im, 1, 16, 3, 1, {500, 500, 500});
  im.SetLevelsToImageRange();
  ASSERT_EQ(im.winMin, 500);
  ASSERT_EQ(im.winMax, 500);
  im.DrawToBitmap(&im.RI_bitmap);
  EXPECT_EQ(im.RI_bitmap.Pixel(2, 0), BGRA(0, 0, 0));
  // Flat 32-bit images at 0, and above 0 (the range reaches from 0 to the value).
  EXPECT_EQ(Greys<int32_t>(32, {0, 0}), (V{0, 0}));
  EXPECT_EQ(Greys<int32_t>(32, {77777, 77777}), (V{255, 255}));
}

TEST(DrawToBitmap, ColourFormats)
{
  TRawImage im;
  // Samples are blue, green, red (then alpha) in the file.
  SetSamples<uint8_t>(im, 3, 8, 2, 1, {10, 20, 30, 255, 0, 128});
  EXPECT_EQ(im.RI_bitmap.Pixel(0, 0), BGRA(10, 20, 30));
  EXPECT_EQ(im.RI_bitmap.Pixel(1, 0), BGRA(255, 0, 128));

  SetSamples<uint16_t>(im, 3, 16, 1, 1, {0, 65535, 32768});  // 127.5019 -> 128
  EXPECT_EQ(im.RI_bitmap.Pixel(0, 0), BGRA(0, 255, 128));

  SetSamples<uint8_t>(im, 4, 8, 1, 2, {1, 2, 3, 4, 5, 6, 7, 0});
  EXPECT_EQ(im.RI_bitmap.Pixel(0, 0), BGRA(1, 2, 3, 4));
  EXPECT_EQ(im.RI_bitmap.Pixel(0, 1), BGRA(5, 6, 7, 0));

  // Window levels act on each colour sample alike.
  SetSamples<uint8_t>(im, 3, 8, 1, 1, {50, 150, 250});
  im.winMin = 100;
  im.winMax = 200;
  im.DrawToBitmap(&im.RI_bitmap);
  EXPECT_EQ(im.RI_bitmap.Pixel(0, 0), BGRA(0, 128, 255));
}

TEST(DrawToBitmap, NothingToDrawOrShortSamples)
{
  TRawImage im;
  Bitmap untouched(2, 2, BGRA(9, 9, 9));
  im.DrawToBitmap(&untouched);  // no samples
  EXPECT_EQ(untouched.Pixel(1, 1), BGRA(9, 9, 9));
  im.DrawToBitmap(nullptr);

  // Samples for fewer pixels than the size says: the rest stays black, nothing is read
  // beyond the stream.
  SetSamples<uint8_t>(im, 1, 8, 3, 2, {200, 100});
  EXPECT_EQ(im.RI_bitmap.Width(), 3);
  EXPECT_EQ(im.RI_bitmap.Pixel(1, 0), BGRA(100, 100, 100));
  EXPECT_EQ(im.RI_bitmap.Pixel(2, 1), BGRA(0, 0, 0));

  // A format the drawing does not know leaves the bitmap black, also where a bitmap of
  // the same size showed something before.
  SetSamples<uint8_t>(im, 1, 8, 1, 1, {255});
  ASSERT_EQ(im.RI_bitmap.Pixel(0, 0), BGRA(255, 255, 255));
  SetSamples<uint8_t>(im, 2, 8, 1, 1, {1, 2});
  EXPECT_EQ(im.RI_bitmap.Pixel(0, 0), BGRA(0, 0, 0));
  SetSamples<uint16_t>(im, 1, 10, 1, 1, {5});
  EXPECT_EQ(im.RI_bitmap.Pixel(0, 0), BGRA(0, 0, 0));
}

}  // namespace
