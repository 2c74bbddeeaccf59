/*
 * Denoises grey values by averaging each pixel with others whose surroundings look alike. The work
 * is ordered by offset rather than by pixel: for one shift of the whole image, the squared
 * differences are box-summed into patch distances for every pixel at once, and the weighted
 * neighbour values are added to running totals. Both public functions supply values with a margin
 * of s cells and write back after the whole run has succeeded, so a stopped run changes nothing.
 */
#include "image/analysis/non_local_means.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/program/long_process.h"
#include "framework/program/progress_bar_step.h"
#include "framework/program/progress_gauge.h"
#include "image/processing/grey_arrays.h"
#include "image/processing/pixel_grey.h"
#include "platform/bitmap.h"

namespace {

// Padded values as floats, (h + 2s) rows of (w + 2s) cells; the denoised interior is
// returned row by row in result (h x w).
template <typename Padded>
bool Denoise(const Padded& p, int w, int h, int s, int a, TProgressGauge* gauge,
             std::vector<double>& result)
{
  if (2 * a + 1 >= w || 2 * a + 1 >= h) return false;
  const int pw = w + 2 * s;
  const size_t n = static_cast<size_t>(w) * h;
  std::vector<float> d(static_cast<size_t>(h + 2 * s) * pw, 0.0f);
  std::vector<float> dist(n), sum(n, 0.0f), best(n, 0.0f), weights(n, 0.0f);
  // The patch radius a must be at least 1 because of this division, and at most s so that the
  // patch sums stay within the padded rows.
  const double inv = 1.0 / (static_cast<double>(a) * a);
  if (gauge) {
    gauge->SetMax(2 * s + 1);
    gauge->SetPosition(0);
  }
  auto D = [&](int y, int x) -> float& { return d[static_cast<size_t>(y) * pw + x]; };
  for (int dy = -s; dy <= s; ++dy) {
    for (int dx = -s; dx <= s; ++dx) {
      // The zero offset would always get weight 1 and outweigh the rest; the centre is added at
      // the end with the largest weight found elsewhere.
      if (dx == 0 && dy == 0) continue;
      for (int y = s; y < h + s; ++y)
        for (int x = s; x < w + s; ++x) {
          const double diff = static_cast<double>(p[y + dy][x + dx]) - p[y][x];
          // Margin cells of d are never written and stay 0, so patch cells beyond the image count
          // as equal.
          D(y, x) = static_cast<float>(diff * diff);
        }
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          float acc = 0;
          // The box sum is split into a row pass and a column pass, costing 2(2a + 1) additions
          // per pixel instead of (2a + 1)^2.
          for (int k = -a; k <= a; ++k) acc += D(y + s, x + s + k);
          dist[static_cast<size_t>(y) * w + x] = acc;
        }
      // The row sums go through dist because overwriting d during the row pass would spoil the
      // sums of the next cells.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) D(y + s, x + s) = dist[static_cast<size_t>(y) * w + x];
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          float acc = 0;
          for (int k = -a; k <= a; ++k) acc += D(y + s + k, x + s);
          const float dd = static_cast<float>(acc * inv);
          // A distance of 0 weighs 1, a distance of 100 weighs 1 / (1 + 1) = 0.5.
          const float wgt = 1.0f / (dd * dd * 0.0001f + 1.0f);
          const size_t i = static_cast<size_t>(y) * w + x;
          sum[i] += static_cast<float>(p[y + s + dy][x + s + dx]) * wgt;
          best[i] = std::max(best[i], wgt);
          weights[i] += wgt;
        }
    }
    if (!LongProcessStep(gauge, dy + s + 1)) return false;
  }
  result.resize(n);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      const double centre = static_cast<double>(p[y + s][x + s]);
      // With s of at least 1 some offset has contributed a positive weight, so the divisor is not
      // zero.
      result[i] = (sum[i] + centre * best[i]) / (weights[i] + best[i]);
    }
  return true;
}

}  // namespace

bool NonLocalMeansBitmap(Bitmap* bitmap, int32_t s, int32_t a, TProgressGauge* gauge)
{
  if (!bitmap || bitmap->Empty()) return false;
  const int w = bitmap->Width(), h = bitmap->Height();
  if (2 * a + 1 >= w || 2 * a + 1 >= h) return false;
  T2DByteArray padded;
  BitmapToGrayArrayPadded(*bitmap, padded, s, s);
  std::vector<double> result;
  if (!Denoise(padded, w, h, s, a, gauge, result)) return false;
  for (int y = 0; y < h; ++y) {
    uint32_t* line = bitmap->ScanLine(y);
    for (int x = 0; x < w; ++x)
      line[x] = WithGrey(0xFF000000u, ClampByte(RoundEven(result[static_cast<size_t>(y) * w + x])));
  }
  return true;
}

// The slice itself serves as the padded input, with its size taken from the first row, so rows
// must be equally long. Denoise fills a separate result, which keeps already smoothed cells out of
// later averages.
bool NonLocalMeans2D(T2DWordArray& slice, int32_t s, int32_t a, TProgressGauge* gauge)
{
  const int h = static_cast<int>(slice.size()) - 2 * s;
  const int w = slice.empty() ? 0 : static_cast<int>(slice[0].size()) - 2 * s;
  if (w <= 0 || h <= 0) return false;
  std::vector<double> result;
  if (!Denoise(slice, w, h, s, a, gauge, result)) return false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      slice[y + s][x + s] = static_cast<uint16_t>(
          std::clamp(RoundEven(result[static_cast<size_t>(y) * w + x]), 0, 65535));
  return true;
}
