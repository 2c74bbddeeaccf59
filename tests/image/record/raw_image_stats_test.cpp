// Histogram and value range of the samples, checked on hand-counted cases.

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "image/record/raw_image.h"
#include "image_samples.h"

namespace {

using Histogram = std::array<THistogramEntry, 256>;

// A grey sample raises all three counters of its entry, so the two 7s give {2, 2, 2}, yet the
// channel count is 1. Bounds 0 and 255 make a bin exactly one grey level wide, so value and index
// coincide.
TEST(Histogram, EightBitValuesFallIntoTheirOwnBin)
{
  TRawImage im;
  SetGrey(im, {{0, 7, 7, 255}});
  Histogram h{};
  int32_t channels = 0;
  im.GetHistogram(h, channels, 0, 255);
  EXPECT_EQ(channels, 1);
  EXPECT_EQ(h[0], (THistogramEntry{1, 1, 1}));
  EXPECT_EQ(h[7], (THistogramEntry{2, 2, 2}));
  EXPECT_EQ(h[255], (THistogramEntry{1, 1, 1}));
  EXPECT_EQ(h[1], (THistogramEntry{0, 0, 0}));
}

TEST(Histogram, BinWidthAndRange)
{
  TRawImage im;
  // 0..4095 in 256 bins of 16.06: 8 -> 0.498 -> 0, 9 -> 0.56 -> 1, 4095 -> 255; values
  // outside lowValue..highValue are not counted.
  SetSamples<uint16_t>(im, 1, 12, 3, 1, {8, 9, 4095});
  Histogram h{};
  int32_t channels = 0;
  im.GetHistogram(h, channels, 0, 4095);
  EXPECT_EQ(h[0][0], 1);
  EXPECT_EQ(h[1][0], 1);
  EXPECT_EQ(h[255][0], 1);
  // The array goes in again without being emptied; h[255] falling from 1 to 0 shows that a call
  // starts its counts anew.
  im.GetHistogram(h, channels, 9, 264);  // d = 1: 9 -> bin 0, others outside
  EXPECT_EQ(h[0][0], 1);
  EXPECT_EQ(h[255][0], 0);
}

TEST(Histogram, FloatSamplesAreBinnedUnrounded)
{
  TRawImage im;
  // With d = 1: 0.4 -> 0, 1.5 -> 2, 2.5 -> 2 (halves to even), -0.5 is outside.
  SetSamples<float>(im, 1, 32, 4, 1, {0.4f, 1.5f, 2.5f, -0.5f});
  Histogram h{};
  int32_t channels = 0;
  im.GetHistogram(h, channels, 0, 255);
  // -0.5 would also round to bin 0, so a count of 1 here shows that the range test looks at the
  // unrounded sample.
  EXPECT_EQ(h[0][0], 1);
  EXPECT_EQ(h[1][0], 0);
  EXPECT_EQ(h[2][0], 2);
}

TEST(Histogram, ColourChannels)
{
  TRawImage im;
  SetSamples<uint8_t>(im, 4, 8, 1, 1, {10, 20, 30, 40});  // blue, green, red, alpha
  Histogram h{};
  int32_t channels = 0;
  im.GetHistogram(h, channels, 0, 255);
  EXPECT_EQ(channels, 3);
  // Entries count red, green, blue, the reverse of the sample order, so the third sample, 30,
  // raises the first counter.
  EXPECT_EQ(h[30], (THistogramEntry{1, 0, 0}));
  EXPECT_EQ(h[20], (THistogramEntry{0, 1, 0}));
  EXPECT_EQ(h[10], (THistogramEntry{0, 0, 1}));
  EXPECT_EQ(h[40], (THistogramEntry{0, 0, 0}));
}

TEST(Histogram, EqualBoundsOrShortArray)
{
  TRawImage im;
  SetGrey(im, {{5}});
  Histogram h{};
  // The 9s and the 42 are markers: equal bounds leave no bin width, and the call must leave both
  // outputs untouched.
  h[5] = {9, 9, 9};
  int32_t channels = 42;
  im.GetHistogram(h, channels, 10, 10);
  EXPECT_EQ(h[5], (THistogramEntry{9, 9, 9}));
  EXPECT_EQ(channels, 42);
  // One entry short of the 256 bins. The call throws although the only sample, 5, would fit.
  std::vector<THistogramEntry> tooShort(255);
  EXPECT_THROW(im.GetHistogram(tooShort, channels, 0, 255), std::out_of_range);
}

TEST(HistogramExtents, PerFormat)
{
  TRawImage im;
  int32_t lo = 0, hi = 0;
  im.BitsPerSample = 16;
  // The result is an inverted pair, low above high, which no real range can produce.
  im.GetHistogramExtents(lo, hi);  // no samples
  EXPECT_EQ(lo, 65537);
  EXPECT_EQ(hi, -1);

  // The extents span the colour channels together: 5 is the second pixel's blue, 200 the first
  // pixel's green.
  SetSamples<uint8_t>(im, 4, 8, 2, 1, {10, 200, 30, 255, 5, 6, 7, 0});  // alpha ignored
  im.GetHistogramExtents(lo, hi);
  EXPECT_EQ(lo, 5);
  EXPECT_EQ(hi, 200);

  SetSamples<float>(im, 1, 32, 2, 1, {2.5f, 7.5f});  // rounded to even
  im.GetHistogramExtents(lo, hi);
  EXPECT_EQ(lo, 2);
  EXPECT_EQ(hi, 8);

  // 32-bit integers give their true range, beyond 16 bits and below 0.
  SetSamples<int32_t>(im, 1, 32, 2, 1, {100000, 200000});
  im.GetHistogramExtents(lo, hi);
  EXPECT_EQ(lo, 100000);
  EXPECT_EQ(hi, 200000);
  // The maximum -3 lies below the -1 given for no samples, so a search starting at -1 would miss
  // it.
  SetSamples<int32_t>(im, 1, 32, 2, 1, {-9, -3});
  im.GetHistogramExtents(lo, hi);
  EXPECT_EQ(lo, -9);
  EXPECT_EQ(hi, -3);
}

TEST(LevelsToImageRange, GreyOnly)
{
  TRawImage im;
  SetGrey(im, {{40, 9, 250}});
  im.SetLevelsToImageRange();
  EXPECT_EQ(im.winMin, 9);
  EXPECT_EQ(im.winMax, 250);
  // Only the current window moves; the original level stays.
  EXPECT_EQ(im.origWinMin, 0);

  SetSamples<uint16_t>(im, 1, 16, 2, 1, {300, 60000});
  im.SetLevelsToImageRange();
  EXPECT_EQ(im.winMin, 300);
  EXPECT_EQ(im.winMax, 60000);

  SetSamples<int32_t>(im, 1, 32, 2, 1, {-70000, 70000});
  im.SetLevelsToImageRange();
  EXPECT_EQ(im.winMin, -70000);
  EXPECT_EQ(im.winMax, 70000);

  // Colour samples get no window: both levels read 0, not the extents 1 and 3.
  SetSamples<uint8_t>(im, 3, 8, 1, 1, {1, 2, 3});
  im.SetLevelsToImageRange();
  EXPECT_EQ(im.winMin, 0);
  EXPECT_EQ(im.winMax, 0);
}

}  // namespace
