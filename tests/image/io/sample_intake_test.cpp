/*
 * Tests the functions that bring samples into a record: from a bitmap, from a scanner's transfer
 * buffer, by combining repeated scans, and by exchanging blue and red. Expected values are spelled
 * out through Bytes and Words, which build the byte strings the functions work on. Pixels are held
 * blue first, and samples deeper than 8 bits take two bytes.
 */
#include "image/io/sample_intake.h"

#include <gtest/gtest.h>

#include "platform/bitmap.h"

namespace {

std::string Bytes(std::initializer_list<int> values)
{
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// Low byte first, so 1000 (0x03E8) becomes E8 03.
std::string Words(std::initializer_list<int> values)
{
  std::string s;
  for (int v : values) s += Bytes({v & 0xFF, v >> 8});
  return s;
}

TEST(SampleIntake, OpaqueBitmapsGiveThreeSamplesOthersFour)
{
  Bitmap bitmap(3, 2, 0xFF102030u);
  bitmap.SetPixel(0, 0, 0xFFAABBCCu);
  int32_t samplesPerPixel = 0;
  const std::string opaque = SamplesFromBitmap(bitmap, samplesPerPixel);
  EXPECT_EQ(samplesPerPixel, 3);
  ASSERT_EQ(opaque.size(), 18u);
  EXPECT_EQ(opaque.substr(0, 6), Bytes({0xCC, 0xBB, 0xAA, 0x30, 0x20, 0x10}));

  bitmap.SetPixel(2, 1, 0x7F405060u);
  const std::string translucent = SamplesFromBitmap(bitmap, samplesPerPixel);
  EXPECT_EQ(samplesPerPixel, 4);
  ASSERT_EQ(translucent.size(), 24u);
  // Pixel (2, 1) is the sixth, so its four samples start at 5 * 4 = 20, with alpha last.
  EXPECT_EQ(translucent.substr(20), Bytes({0x60, 0x50, 0x40, 0x7F}));
}

TEST(SampleIntake, ScanLinesDropTheGapAndReverseColourSamples)
{
  // Two grey rows of 3 bytes and a gap of 1; 7 valid bytes give both rows.
  std::string samples = "x";
  const std::vector<uint8_t> grey = {1, 2, 3, 0, 4, 5, 6, 0};
  AppendScanLines(samples, grey, 3, 1, 7, 1, 8);
  EXPECT_EQ(samples, "x" + Bytes({1, 2, 3, 4, 5, 6}));

  // Rows start only below bufferBytes - 1, but the first is always taken.
  samples.clear();
  // A row takes 3 + 1 = 4 bytes, so the second starts at offset 4. With 7 valid bytes 4 is below 6
  // and the row counts; with 5 it is not below 4 and the row is dropped.
  AppendScanLines(samples, grey, 3, 1, 5, 1, 8);
  EXPECT_EQ(samples, Bytes({1, 2, 3}));
  samples.clear();
  AppendScanLines(samples, grey, 3, 1, 0, 1, 8);
  EXPECT_EQ(samples, Bytes({1, 2, 3}));

  // Red, green, blue pixels become blue, green, red.
  samples.clear();
  const std::vector<uint8_t> colour = {10, 20, 30, 11, 21, 31, 0, 0, 12, 22, 32, 13, 23, 33, 0, 0};
  AppendScanLines(samples, colour, 6, 2, 16, 3, 8);
  EXPECT_EQ(samples, Bytes({30, 20, 10, 31, 21, 11, 32, 22, 12, 33, 23, 13}));

  // 16-bit samples move as whole words, their bytes in order.
  samples.clear();
  const std::vector<uint8_t> wide = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0};
  AppendScanLines(samples, wide, 12, 0, 12, 3, 16);
  EXPECT_EQ(samples, Bytes({5, 6, 3, 4, 1, 2, 11, 12, 9, 10, 7, 8}));

  samples = "kept";
  // Four samples per pixel are not taken from scan lines: the call appends nothing and throws
  // nothing.
  AppendScanLines(samples, grey, 3, 1, 7, 4, 8);
  EXPECT_EQ(samples, "kept");
}

TEST(SampleIntake, TransfersThatDoNotFitTheBufferLeaveTheSamples)
{
  const std::vector<uint8_t> buffer(10, 9);
  std::string samples = "kept";
  EXPECT_THROW(AppendScanLines(samples, buffer, 4, 0, 14, 1, 8), std::out_of_range);
  EXPECT_THROW(AppendScanLines(samples, buffer, 12, 0, 12, 1, 8), std::out_of_range);
  // The 9-byte row itself fits into the 10 bytes, but its second pixel of three 16-bit samples
  // would reach to byte 12.
  EXPECT_THROW(AppendScanLines(samples, buffer, 9, 0, 10, 3, 16), std::out_of_range);
  // A row step of 0 would never end.
  EXPECT_THROW(AppendScanLines(samples, buffer, 0, 0, 10, 1, 8), std::invalid_argument);
  EXPECT_THROW(AppendScanLines(samples, buffer, 2, -2, 10, 1, 8), std::invalid_argument);
  // The rejected calls appended nothing, not even the rows that would have fitted.
  EXPECT_EQ(samples, "kept");
}

TEST(SampleIntake, RepeatedScansCombineByEachMode)
{
  struct Case {
    std::string frames;
    int32_t numImages, bits;
    ScanCombination mode;
    std::string expected;
  };
  using enum ScanCombination;
  // Frames lie one after another, so {1, 2, 2, 5} in two frames gives sample 0 the values 1 and 2,
  // and sample 1 the values 2 and 5. Averages round to the nearest: 19 / 4 = 4.75 gives 5, and
  // 132070 / 3 gives 44023. The central average leaves out the lowest and highest value, so 1, 4,
  // 5, 9 becomes 4.5 and then 4. A single frame comes back unchanged.
  const Case cases[] = {
      // One sample scanned three times: 10, 200, 12.
      {Bytes({10, 200, 12}), 3, 8, Average, Bytes({74})},
      {Bytes({10, 200, 12}), 3, 8, Median, Bytes({12})},
      {Bytes({10, 200, 12}), 3, 8, Minimum, Bytes({10})},
      {Bytes({10, 200, 12}), 3, 8, CentralAverage, Bytes({12})},
      // Two frames of two samples; central average of two is the average; halves to even.
      {Bytes({1, 2, 2, 5}), 2, 8, CentralAverage, Bytes({2, 4})},
      {Bytes({1, 2, 2, 5}), 2, 8, Median, Bytes({2, 4})},
      // Four frames: sample 0 is 1, 4, 5, 9 (4.5 rounds to 4), sample 1 is 2, 5, 6, 9 (5.5 to 6).
      {Bytes({1, 2, 4, 5, 5, 6, 9, 9}), 4, 8, Median, Bytes({4, 6})},
      {Bytes({1, 2, 4, 5, 5, 6, 9, 9}), 4, 8, CentralAverage, Bytes({4, 6})},
      {Bytes({1, 2, 4, 5, 5, 6, 9, 9}), 4, 8, Average, Bytes({5, 6})},
      // 16-bit samples.
      {Words({1000, 65535, 65535}), 3, 16, Average, Words({44023})},
      {Words({1000, 65535, 300}), 3, 16, Median, Words({1000})},
      {Words({1000, 65535}), 1, 16, Minimum, Words({1000, 65535})},
  };
  for (const Case& c : cases) {
    // Samples in one frame: 8 bytes of 8-bit samples in 4 frames give 2, and 6 bytes of 16-bit
    // samples in 3 frames give 1.
    const int64_t frameSamples =
        static_cast<int64_t>(c.frames.size()) / (c.bits == 8 ? 1 : 2) / c.numImages;
    EXPECT_EQ(CombineScans(c.frames, c.numImages, frameSamples, c.bits, c.mode), c.expected)
        << static_cast<int>(c.mode) << " of " << c.numImages;
  }
  // Two frames of two samples need 4 bytes, not 3; zero frames are refused as well.
  EXPECT_THROW(CombineScans(Bytes({1, 2, 3}), 2, 2, 8, Average), std::invalid_argument);
  EXPECT_THROW(CombineScans(Bytes({1, 2, 3}), 0, 1, 8, Average), std::invalid_argument);
}

TEST(SampleIntake, SwapBlueRedTwiceRestoresTheSamples)
{
  struct Case {
    int32_t samplesPerPixel, bits;
    std::string samples, swapped;
  };
  // Four 8-bit samples keep their alpha in place, and 12-bit samples move as two-byte words. Grey
  // samples and four 16-bit samples per pixel stay as they are.
  const Case cases[] = {
      {3, 8, Bytes({1, 2, 3, 4, 5, 6}), Bytes({3, 2, 1, 6, 5, 4})},
      {4, 8, Bytes({1, 2, 3, 4, 5, 6, 7, 8}), Bytes({3, 2, 1, 4, 7, 6, 5, 8})},
      {3, 16, Words({0x0102, 0x0304, 0x0506}), Words({0x0506, 0x0304, 0x0102})},
      {3, 12, Words({1, 2, 4095}), Words({4095, 2, 1})},
      {1, 8, Bytes({1, 2, 3}), Bytes({1, 2, 3})},
      {4, 16, Words({1, 2, 3, 4}), Words({1, 2, 3, 4})},
  };
  for (const Case& c : cases) {
    std::string samples = c.samples;
    SwapBlueRedSamples(std::span(reinterpret_cast<uint8_t*>(samples.data()), samples.size()),
                       c.samplesPerPixel, c.bits);
    EXPECT_EQ(samples, c.swapped) << c.samplesPerPixel << " x " << c.bits;
    // The swap works in place on the string's own bytes, so a second call must undo the first.
    SwapBlueRedSamples(std::span(reinterpret_cast<uint8_t*>(samples.data()), samples.size()),
                       c.samplesPerPixel, c.bits);
    EXPECT_EQ(samples, c.samples);
  }
}

}  // namespace
