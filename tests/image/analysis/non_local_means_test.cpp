/*
 * Tests non-local means denoising of bitmaps and of padded 16-bit slices. Both entry points work
 * in place and return whether they ran to the end, so the tests keep a copy or a separate expected
 * result to compare with. Quality is measured against stored reference figures, while small
 * synthetic inputs cover uniform, too narrow, cancelled and padded cases. Cancelling goes through
 * a global flag shared with the rest of the program.
 */
#include "image/analysis/non_local_means.h"

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "analysis_fixtures.h"
#include "framework/program/long_process.h"
#include "support/recording_gauge.h"

TEST(NonLocalMeans, DenoisesAboutAsWellAsTheReferenceImplementation)
{
  const Bitmap clean = LoadAnalysisPicture("nlm_clean.png");
  Bitmap noisy = LoadAnalysisPicture("nlm_noisy.png");
  const double before = ReferenceValue("nlm.txt", "psnr_noisy");
  const double reference = ReferenceValue("nlm.txt", "psnr_skimage");
  // Confirms that the pictures and Psnr agree with the stored figures first; otherwise the gain
  // compared below would mean nothing.
  ASSERT_NEAR(Psnr(clean, noisy), before, 0.01);
  TRecordingGauge gauge{-1, 0};
  ASSERT_TRUE(NonLocalMeansBitmap(&noisy, 4, 3, &gauge));
  // The gauge starts at neither 9, so these show that the filter set the range and advanced to its
  // end.
  EXPECT_EQ(gauge.max, 9);
  EXPECT_EQ(gauge.position, 9);
  // Loosely: at least half of scikit-image's gain.
  EXPECT_GT(Psnr(clean, noisy) - before, 0.5 * (reference - before));
}

TEST(NonLocalMeans, KeepsUniformPicturesAndRefusesSmallOnes)
{
  Bitmap flat(20, 15, Grey(77));
  ASSERT_TRUE(NonLocalMeansBitmap(&flat, 4, 3, nullptr));
  EXPECT_EQ(flat, Bitmap(20, 15, Grey(77)));

  // A width of 7 is refused although the height of 20 would do, and the picture must come back
  // untouched.
  Bitmap narrow = ColourBitmap(7, 20);
  const Bitmap before = narrow;
  EXPECT_FALSE(NonLocalMeansBitmap(&narrow, 4, 3, nullptr));
  EXPECT_EQ(narrow, before);
}

TEST(NonLocalMeans, ComesBackGreyAndOpaqueAndStopsOnCancel)
{
  Bitmap picture = ColourBitmap(24, 20);
  const Bitmap before = picture;
  ASSERT_TRUE(NonLocalMeansBitmap(&picture, 2, 1, nullptr));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 24; ++x) {
      ASSERT_EQ(Alpha(picture.Pixel(x, y)), 255);
      ASSERT_TRUE(IsGrey(picture.Pixel(x, y)));
    }

  Bitmap cancelled = before;
  LongProcessStop = true;
  // EXPECT rather than ASSERT, because a fatal failure would return before the flag is reset and
  // leave it set for later tests.
  EXPECT_FALSE(NonLocalMeansBitmap(&cancelled, 2, 1, nullptr));
  LongProcessStop = false;
  EXPECT_EQ(cancelled, before);
}

TEST(NonLocalMeans, SliceInteriorIsDenoisedAndTheMarginKept)
{
  const int s = 2, w = 12, h = 10;
  // The margin of s cells on each side holds 60000, far from the interior's 1000, so any write to
  // it or strong leak from it shows up. Interior pixel (x, y) lives at [y + s][x + s].
  T2DWordArray slice(h + 2 * s, std::vector<uint16_t>(w + 2 * s, 60000));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) slice[y + s][x + s] = 1000;
  slice[s + 5][s + 6] = 1400;  // one outlier pulled towards its neighbours
  ASSERT_TRUE(NonLocalMeans2D(slice, s, 1, nullptr));
  EXPECT_EQ(slice[0][0], 60000);
  EXPECT_EQ(slice[s - 1][s + 4], 60000);
  EXPECT_LT(slice[s + 5][s + 6], 1400);
  EXPECT_GT(slice[s + 5][s + 6], 1000);
}

// nlm_slice.txt from tests/tools/image_nlm_slice_reference.py: a padded slice and the
// same worked in double precision from the method's definition.
TEST(NonLocalMeans, SliceMatchesTheWorkedReference)
{
  std::ifstream in(AnalysisData("nlm_slice.txt"));
  ASSERT_TRUE(in);
  int s = 0, a = 0;
  // rows points to the array being filled and stays null until a section heading is met, so
  // earlier unknown lines are skipped.
  T2DWordArray input, expected, *rows = nullptr;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string key;
    fields >> key;
    if (key == "s")
      fields >> s;
    else if (key == "a")
      fields >> a;
    else if (key == "input")
      rows = &input;
    else if (key == "output")
      rows = &expected;
    else if (rows) {
      // The first number was already consumed as key, so the line is parsed again from its start.
      std::istringstream values(line);
      rows->emplace_back();
      for (int v; values >> v;) rows->back().push_back(uint16_t(v));
    }
  }
  ASSERT_EQ(input.size(), 13u);
  ASSERT_TRUE(NonLocalMeans2D(input, s, a, nullptr));
  int changed = 0;
  for (size_t y = 0; y < input.size(); ++y)
    for (size_t x = 0; x < input[y].size(); ++x) {
      // Single-precision sums may round a value the other way.
      EXPECT_NEAR(input[y][x], expected[y][x], 1) << "row " << y << " column " << x;
      changed += input[y][x] != expected[y][x];
    }
  // The tolerance of 1 alone would let a bias of one level across the whole slice pass; this
  // bounds how many cells may differ.
  EXPECT_LE(changed, 3);
}
