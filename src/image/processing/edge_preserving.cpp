/*
 * Smooths grey images without blurring their edges and measures how noisy an image is. Each bitmap
 * function first converts the pixels to a grey array indexed [x][y] and computes on that; the two
 * smoothing ones then write the result back through WriteGrey. Both smoothers collect their output
 * in a second array, because later pixels must still read the unsmoothed levels of their
 * neighbours.
 */
#include "image/processing/edge_preserving.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "image/processing/grey_arrays.h"
#include "image/processing/pixel_grey.h"
#include "platform/bitmap.h"

namespace {

struct RotatingMask {
  int ox, oy;  // top-left of the 3 x 3 window relative to the centre pixel
  const char* pattern;  // row by row from the top
};

// Every mask includes the centre pixel and reaches at most two pixels from it, which sets the
// two-pixel frame in EdgePreservingSmoothBitmap. The first eight masks have seven cells, the
// centred last one has nine.
constexpr RotatingMask kMasks[9] = {
    {-1, -2, "111111010"}, {0, -2, "011111110"},  {0, -1, "011111011"},
    {0, 0, "110111011"},   {-1, 0, "010111111"},  {-2, 0, "011111110"},
    {-2, -1, "110111110"}, {-2, -2, "110111011"}, {-1, -1, "111111111"}};

void WriteGrey(Bitmap& bitmap, const T2DByteArray& grey)
{
  for (int y = 0; y < bitmap.Height(); ++y) {
    uint32_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x) row[x] = WithGrey(row[x], grey[x][y]);
  }
}

}  // namespace

bool EdgePreservingSmoothBitmap(Bitmap* bitmap)
{
  if (!bitmap) return false;
  const int w = bitmap->Width();
  const int h = bitmap->Height();
  if (w <= 5 || h <= 5) return false;
  T2DByteArray g;
  BitmapToGrayArray(*bitmap, g);
  T2DByteArray out(w, std::vector<uint8_t>(h, 0));
  int values[9];
  for (int y = 2; y <= h - 3; ++y) {
    for (int x = 2; x <= w - 3; ++x) {
      double bestD = 0.0;
      double bestMean = 0.0;
      for (int k = 0; k < 9; ++k) {
        const RotatingMask& mask = kMasks[k];
        int n = 0;
        int sum = 0;
        for (int j = 0; j < 3; ++j)
          for (int i = 0; i < 3; ++i)
            if (mask.pattern[3 * j + i] == '1') {
              values[n] = g[x + mask.ox + i][y + mask.oy + j];
              sum += values[n++];
            }
        const double mean = static_cast<double>(sum) / n;
        double d = 0.0;
        // The sum is not divided by n, so the nine-cell mask competes on its raw total. Beside a
        // sharp step, a mask lying wholly on the pixel's own side scores 0 and wins, so the two
        // sides are not averaged together.
        for (int i = 0; i < n; ++i) d += (values[i] - mean) * (values[i] - mean);
        if (k == 0 || d < bestD) {
          bestD = d;
          bestMean = mean;
        }
      }
      out[x][y] = ClampByte(RoundEven(bestMean));
    }
  }
  WriteGrey(*bitmap, out);
  return true;
}

void BilateralFilterGrayArray(T2DByteArray& grey, int r)
{
  const int w = static_cast<int>(grey.size());
  if (w == 0) return;
  const int h = static_cast<int>(grey[0].size());
  const int side = 2 * r + 1;
  if (r < 0 || w < side || h < side) return;

  const double sigma = side / 2.0;
  std::vector<double> spatial(static_cast<size_t>(side) * side);
  double sum = 0.0;
  for (int j = -r; j <= r; ++j)
    for (int i = -r; i <= r; ++i) {
      const double s = std::exp(-(i * i + j * j) / (2.0 * sigma * sigma));
      spatial[(j + r) * side + (i + r)] = s;
      sum += s;
    }
  // This scale cancels in acc / total below, so it does not affect the filtered levels.
  for (double& s : spatial) s /= sum;
  double range[256];
  // A table suffices because byte levels differ by at most 255. A difference of 51 weighs exp(-2),
  // about 0.135, so neighbours across a strong edge hardly count.
  for (int d = 0; d < 256; ++d) range[d] = std::exp(-(d / 25.5) * (d / 25.5) / 2.0);

  T2DByteArray out(w, std::vector<uint8_t>(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int c = grey[x][y];
      double total = 0.0;
      double acc = 0.0;
      for (int dy = -r; dy <= r; ++dy) {
        if (y + dy < 0 || y + dy >= h) continue;
        for (int dx = -r; dx <= r; ++dx) {
          // The centre is left out of its own average, so a lone 255 among zeros becomes 0 instead
          // of holding on to its level.
          if ((dx == 0 && dy == 0) || x + dx < 0 || x + dx >= w) continue;
          const int v = grey[x + dx][y + dy];
          const double weight = spatial[(dy + r) * side + (dx + r)] * range[std::abs(c - v)];
          total += weight;
          acc += weight * v;
        }
      }
      // With r = 0 there are no neighbours, total stays 0 and the pixel keeps its level.
      const double value = total > 0.0 ? acc / total : c;
      out[x][y] = ClampByte(RoundEven(value));
    }
  }
  grey = std::move(out);
}

void SmartBlurBitmap(Bitmap* bitmap)
{
  if (!bitmap) return;
  T2DByteArray g;
  BitmapToGrayArray(*bitmap, g);
  // Bitmaps under 11 pixels on a side pass through the filter unchanged and so only turn grey.
  BilateralFilterGrayArray(g, 5);
  WriteGrey(*bitmap, g);
}

double EstimateBitmapNoise(const Bitmap& bitmap)
{
  const int w = bitmap.Width();
  const int h = bitmap.Height();
  if (w < 3 || h < 3) return 0.0;
  T2DByteArray g;
  BitmapToGrayArray(bitmap, g);
  // The weights sum to 0 along every row and column, so flat areas and even ramps give no
  // response. Their squares sum to 36, so independent noise of deviation s gives a response of
  // deviation 6 s, hence the 6 in the divisor; sqrt(pi / 2) turns a Gaussian's mean absolute value
  // into its standard deviation.
  static constexpr int kMask[3][3] = {{1, -2, 1}, {-2, 4, -2}, {1, -2, 1}};
  int64_t total = 0;
  for (int y = 1; y <= h - 2; ++y)
    for (int x = 1; x <= w - 2; ++x) {
      int r = 0;
      for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) r += kMask[j + 1][i + 1] * g[x + i][y + j];
      total += std::abs(r);
    }
  return std::sqrt(std::numbers::pi / 2.0) * static_cast<double>(total) /
         (6.0 * (w - 2) * static_cast<double>(h - 2));
}
