#include "image/processing/local_threshold.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "image/processing/pixel_grey.h"
#include "platform/bitmap.h"

void BitmapChannelHistograms(const Bitmap* bitmap, TChannelHistogram& histogram, int32_t& channels)
{
  if (!bitmap) return;
  channels = 3;
  for (auto& entry : histogram) entry = {0, 0, 0};
  for (int y = 0; y < bitmap->Height(); ++y) {
    const uint32_t* row = bitmap->ScanLine(y);
    for (int x = 0; x < bitmap->Width(); ++x) {
      ++histogram[PixelRed(row[x])][0];
      ++histogram[PixelGreen(row[x])][1];
      ++histogram[PixelBlue(row[x])][2];
    }
  }
}

namespace {

constexpr int kMinRadius = 5;
constexpr int kMaxRadius = 30;

// Summed-area tables of the grey levels and their squares, (w + 1) x (h + 1).
struct SummedArea {
  int w = 0;
  std::vector<int64_t> sum, sumSq;

  SummedArea(const std::vector<uint8_t>& g, int width, int height)
      : w(width + 1), sum(static_cast<size_t>(w) * (height + 1), 0), sumSq(sum.size(), 0)
  {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const int64_t v = g[static_cast<size_t>(y) * width + x];
        const size_t i = static_cast<size_t>(y + 1) * w + x + 1;
        sum[i] = v + sum[i - 1] + sum[i - w] - sum[i - w - 1];
        sumSq[i] = v * v + sumSq[i - 1] + sumSq[i - w] - sumSq[i - w - 1];
      }
  }
  // Sums over the square of radius r about (x, y).
  void Box(int x, int y, int r, int64_t& s, int64_t& s2) const
  {
    const size_t a = static_cast<size_t>(y - r) * w + (x - r);
    const size_t b = static_cast<size_t>(y + r + 1) * w + (x - r);
    const int side = 2 * r + 1;
    s = sum[b + side] - sum[b] - sum[a + side] + sum[a];
    s2 = sumSq[b + side] - sumSq[b] - sumSq[a + side] + sumSq[a];
  }
};

// The lowest grey level that lies above the window's threshold (0..256): a pixel of level
// g votes white exactly when g >= this key.
int WhiteKey(int64_t s, int64_t s2, int n)
{
  const double mean = static_cast<double>(s) / n;
  // Sum of squared deviations, exact in integers: (n s2 - s^2) / n.
  const double deviations = static_cast<double>(n * s2 - s * s) / n;
  const double sigma = std::sqrt(deviations / n);
  const double t =
      (mean / 255.0) *
      (1.0 + 2.0 * std::exp(-10.0 * mean / 255.0) + 0.25 * ((sigma / 255.0) / 0.5 - 1.0)) * 255.0;
  return static_cast<int>(std::clamp(std::floor(t) + 1.0, 0.0, 256.0));
}

// Cumulative counts per key 0..256, padded to whole 8-byte words.
constexpr int kStride = 264;

// Adds one to (or takes one from) the counts of keys key..256 of a column, eight at a time:
// the counts never exceed 61 and a count taken from includes the centre removed, so no
// byte carries into its neighbour.
void ChangeFrom(uint8_t* column, int key, bool add)
{
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  int v = key;
  for (; v % 8 != 0; ++v) column[v] = static_cast<uint8_t>(add ? column[v] + 1 : column[v] - 1);
  for (; v < kStride; v += 8) {
    uint64_t word;
    std::memcpy(&word, column + v, 8);
    word = add ? word + kOnes : word - kOnes;
    std::memcpy(column + v, &word, 8);
  }
}

// Adds, for one radius, each pixel's votes (+1 per covering window whose threshold the
// pixel exceeds, -1 per other covering window). Every column keeps, over the window
// centres of the rows that can cover the current pixel row, the cumulative count of
// centres per key, so a pixel's white votes are a sum over 2r + 1 columns.
void VoteRadius(const std::vector<uint8_t>& g, const SummedArea& area, int w, int h, int r,
                std::vector<int32_t>& votes)
{
  const int n = (2 * r + 1) * (2 * r + 1);
  const int cx0 = r, cx1 = w - r - 1, cy0 = r, cy1 = h - r - 1;  // centres
  if (cx0 > cx1 || cy0 > cy1) return;
  const int ncols = cx1 - cx0 + 1;
  std::vector<int> keys(static_cast<size_t>(ncols) * (cy1 - cy0 + 1));
  for (int cy = cy0; cy <= cy1; ++cy)
    for (int cx = cx0; cx <= cx1; ++cx) {
      int64_t s = 0, s2 = 0;
      area.Box(cx, cy, r, s, s2);
      keys[static_cast<size_t>(cy - cy0) * ncols + (cx - cx0)] = WhiteKey(s, s2, n);
    }
  // cumulative[col * kStride + v]: centres in the column's active rows with key <= v.
  std::vector<uint8_t> cumulative(static_cast<size_t>(ncols) * kStride, 0);
  auto change = [&](int cy, bool add) {
    for (int c = 0; c < ncols; ++c)
      ChangeFrom(&cumulative[static_cast<size_t>(c) * kStride],
                 keys[static_cast<size_t>(cy - cy0) * ncols + c], add);
  };
  int activeLo = cy0, activeHi = cy0 - 1;  // centre rows in the columns' counts
  for (int y = cy0 - r; y <= cy1 + r; ++y) {
    const int lo = std::max(cy0, y - r), hi = std::min(cy1, y + r);
    while (activeHi < hi) change(++activeHi, true);
    while (activeLo < lo) change(activeLo++, false);
    const int rowsCovering = hi - lo + 1;
    for (int x = cx0 - r; x <= cx1 + r; ++x) {
      const int c0 = std::max(cx0, x - r) - cx0, c1 = std::min(cx1, x + r) - cx0;
      const int level = g[static_cast<size_t>(y) * w + x];
      int white = 0;
      for (int c = c0; c <= c1; ++c) white += cumulative[static_cast<size_t>(c) * kStride + level];
      const int coverage = rowsCovering * (c1 - c0 + 1);
      votes[static_cast<size_t>(y) * w + x] += 2 * white - coverage;
    }
  }
}

}  // namespace

void LocalThresholdBitmap(Bitmap* bitmap)
{
  if (!bitmap) return;
  const int w = bitmap->Width();
  const int h = bitmap->Height();
  std::vector<uint8_t> g(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      g[static_cast<size_t>(y) * w + x] = PixelGrey(bitmap->ScanLine(y)[x]);
  const SummedArea area(g, w, h);
  std::vector<int32_t> votes(g.size(), 0);
  for (int r = kMinRadius; r <= kMaxRadius; ++r) VoteRadius(g, area, w, h, r, votes);
  for (int y = 0; y < h; ++y) {
    uint32_t* row = bitmap->ScanLine(y);
    for (int x = 0; x < w; ++x)
      row[x] = WithGrey(row[x], votes[static_cast<size_t>(y) * w + x] > 0 ? 255 : 0);
  }
}
