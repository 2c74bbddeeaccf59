/*
 * Finds blob-like points at several scales, using an integral image so that a box sum costs four
 * lookups at any size. Both detectors fill a response stack indexed by scale, x and y, and hand it
 * to one shared search for local maxima. The first compares a square with the ring around it, the
 * second approximates second derivatives with boxes. The sign of a response separates the two
 * polarities, while its absolute value is its strength.
 */
#include "image/analysis/interest_points.h"

#include <algorithm>
#include <cmath>

#include "image/processing/pixel_grey.h"
#include "image/record/raw_image.h"
#include "platform/bitmap.h"

void IntegrateInPlace(T2DInt64Array& values)
{
  const int w = static_cast<int>(values.size());
  const int h = w ? static_cast<int>(values[0].size()) : 0;
  if (w == 0 || h == 0) return;
  // Row 0 must be complete first, since each later row adds its running sum to the row above. Rows
  // (1 2) and (3 4) become (1 3) and (4 10).
  for (int x = 1; x < w; ++x) values[x][0] += values[x - 1][0];
  for (int y = 1; y < h; ++y) {
    int64_t rowSum = 0;
    for (int x = 0; x < w; ++x) {
      rowSum += values[x][y];
      values[x][y] = values[x][y - 1] + rowSum;
    }
  }
}

void IntegralImageOfBitmap(const Bitmap& bitmap, T2DInt64Array& integral)
{
  const int w = bitmap.Width(), h = bitmap.Height();
  integral.assign(w, std::vector<int64_t>(h, 0));
  for (int y = 0; y < h; ++y) {
    const uint32_t* line = bitmap.ScanLine(y);
    for (int x = 0; x < w; ++x) integral[x][y] = PixelGrey(line[x]);
  }
  IntegrateInPlace(integral);
}

int64_t SumBoxIntegral(const T2DInt64Array& integral, int32_t x, int32_t y, int32_t dx, int32_t dy)
{
  if (integral.empty() || integral[0].empty()) return 0;
  const int lastX = static_cast<int>(integral.size()) - 1;
  const int lastY = static_cast<int>(integral[0].size()) - 1;
  // x0 and y0 lie just outside the box, x1 and y1 are its last column and row. Indices past the
  // end are clamped and negative ones read as 0, so the part of a box outside the image adds
  // nothing.
  const int x0 = std::min(x - 1, lastX), y0 = std::min(y - 1, lastY);
  const int x1 = std::min(x + dx - 1, lastX), y1 = std::min(y + dy - 1, lastY);
  auto at = [&](int xi, int yi) { return xi >= 0 && yi >= 0 ? integral[xi][yi] : int64_t{0}; };
  return at(x1, y1) + at(x0, y0) - at(x0, y1) - at(x1, y0);
}

bool IsMaximum3x3(const T3DSingleArray& data, int32_t sc, int32_t x, int32_t y)
{
  const int ns = static_cast<int>(data.size());
  // A point on the rim of the stack lacks neighbours and is refused, so the first and last scale
  // never give a maximum.
  if (sc < 1 || sc > ns - 2) return false;
  const int nx = static_cast<int>(data[0].size());
  if (x < 1 || x > nx - 2) return false;
  const int ny = static_cast<int>(data[0][0].size());
  if (y < 1 || y > ny - 2) return false;
  const float c = std::abs(data[sc][x][y]);
  for (int k = -1; k <= 1; ++k)
    for (int i = -1; i <= 1; ++i)
      for (int j = -1; j <= 1; ++j) {
        if (k == 0 && i == 0 && j == 0) continue;
        // Equal neighbours are tolerated, so points of a plateau can pass.
        if (std::abs(data[sc + k][x + i][y + j]) > c) return false;
      }
  return true;
}

namespace {

// Shared detection over the response stack: 2 x 2 x 2 block maxima above the threshold
// that pass the 3 x 3 x 3 test.
template <typename Border, typename Size>
void Detect(const T3DSingleArray& r, int n, int w, int h, Border border, float threshold,
            Size sizeOf, float valueScale, std::vector<TInterestPt>& points)
{
  points.clear();
  // Stepping by 2 in each direction, every block offers at most its strongest response, which
  // saves running the full neighbour test at each position.
  for (int k = 0; k <= n; k += 2) {
    const int b = border(k);
    for (int y = b; y <= h - b - 1; y += 2)
      for (int x = b; x <= w - b - 1; x += 2) {
        float best = std::abs(r[k][x][y]);
        int bk = k, bx = x, by = y;
        for (int k2 = k; k2 <= std::min(k + 1, n); ++k2)
          for (int y2 = y; y2 <= std::min(y + 1, h - b - 1); ++y2)
            for (int x2 = x; x2 <= std::min(x + 1, w - b - 1); ++x2)
              if (std::abs(r[k2][x2][y2]) > best) {
                best = std::abs(r[k2][x2][y2]);
                bk = k2;
                bx = x2;
                by = y2;
              }
        // The block winner can still lose to a neighbour in an adjacent block, hence the second
        // test. As it refuses the end scales, a range of fewer than three scales yields no points.
        if (best > threshold && IsMaximum3x3(r, bk, bx, by))
          points.push_back({bx, by, sizeOf(bk), r[bk][bx][by] > 0, best * valueScale});
      }
  }
}

}  // namespace

void ComputeInterestPoints(const T2DInt64Array& integral, std::vector<TInterestPt>& points,
                           int32_t minScale, int32_t maxScale)
{
  const int w = static_cast<int>(integral.size());
  const int h = w ? static_cast<int>(integral[0].size()) : 0;
  const int n = maxScale - minScale;
  points.clear();
  if (n < 0 || w == 0 || h == 0) return;
  auto inner = [](int k) { return 2 * (k + 1) + 1; };
  auto outer = [](int k) { return 4 * (k + 1) + 1; };
  T3DSingleArray r(n + 1, T2DSingleArray(w, std::vector<float>(h, 0.0f)));
  float wIn = 1;
  for (int k = 0; k <= n; ++k) {
    // Keeps wIn times the inner area constant at 9: the inner sides 3 and 5 get weights 1 and
    // 0.36, so responses compare across scales.
    if (k > 0)
      wIn = wIn * static_cast<float>(inner(k - 1) * inner(k - 1)) /
            static_cast<float>(inner(k) * inner(k));
    const int in = inner(k), out = outer(k);
    // Balances ring against square so that a flat area gives 0: for sides 3 and 5, 9 / 16 = 0.5625
    // times 16 ring pixels equals the 9 inside. A positive response means the surround has the
    // higher grey.
    const float wOut = wIn * static_cast<float>(in * in) / static_cast<float>(out * out - in * in);
    // Pixels whose outer box would leave the image keep response 0.
    for (int y = out / 2; y < h - out / 2; ++y)
      for (int x = out / 2; x < w - out / 2; ++x) {
        const int64_t cin = SumBoxIntegral(integral, x - in / 2, y - in / 2, in, in);
        const int64_t cout = SumBoxIntegral(integral, x - out / 2, y - out / 2, out, out);
        r[k][x][y] = wOut * static_cast<float>(cout - cin) - wIn * static_cast<float>(cin);
      }
  }
  // The value scale is the inverse of the threshold, so a response of 100 is stored as strength 2.
  Detect(
      r, n, w, h, [&](int k) { return outer(k) / 2; }, 50.0f, outer, 1.0f / 50, points);
}

void ComputeSURFInterestPoints(const T2DInt64Array& integral, std::vector<TInterestPt>& points,
                               int32_t minScale, int32_t maxScale)
{
  const int w = static_cast<int>(integral.size());
  const int h = w ? static_cast<int>(integral[0].size()) : 0;
  const int n = maxScale - minScale;
  points.clear();
  if (n < 0 || w == 0 || h == 0) return;
  auto lobe = [](int k) { return 2 * (k + 1) + 1; };
  auto half = [&](int k) { return (lobe(k) + 1) / 2; };
  // The border follows from the largest filter, so each scale is computed over the same region:
  // lobe 7 gives (21 + 1) / 2 = 11.
  const int border = (3 * lobe(n) + 1) / 2;
  T3DSingleArray r(n + 1, T2DSingleArray(w, std::vector<float>(h, 0.0f)));
  auto box = [&](int x, int y, int dx, int dy) {
    return static_cast<double>(SumBoxIntegral(integral, x, y, dx, dy));
  };
  for (int k = 0; k <= n; ++k) {
    const int l = lobe(k), hh = half(k), side = 3 * l, hw = side / 2;
    // Dividing by the filter area and by 255 makes responses comparable between filter sizes.
    const float norm = static_cast<float>(1.0 / (static_cast<double>(side) * side * 255));
    for (int y = border - 1; y <= h - border; ++y)
      for (int x = border - 1; x <= w - border; ++x) {
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        // The whole band minus three times its middle lobe equals the outer lobes minus twice the
        // middle, a second difference. For lobe 3 the band is 9 by 5 pixels.
        const double dxx = box(x - hw, y - hw + hh, side, side - 2 * hh) -
                           3 * box(x - hw + l, y - hw + hh, l, side - 2 * hh);
        const double dyy = box(x - hw + hh, y - hw, side - 2 * hh, side) -
                           3 * box(x - hw + hh, y - hw + l, side - 2 * hh, l);
        // Four squares placed diagonally around the pixel, leaving out its own row and column.
        const double dxy = box(x - l, y - l, l, l) + box(x + 1, y + 1, l, l) -
                           box(x + 1, y - l, l, l) - box(x - l, y + 1, l, l);
        const float fxx = static_cast<float>(dxx * norm), fyy = static_cast<float>(dyy * norm);
        const float fxy = static_cast<float>(dxy * norm);
        const float det = static_cast<float>(fxx * fyy - 0.81 * fxy * fxy);
        // A negative determinant marks a saddle, not a blob, and becomes 0. The sign is then free
        // to carry the polarity: negative where the centre has the higher grey, as in the other
        // detector.
        r[k][x][y] = det < 0 ? 0.0f : (fxx + fyy < 0 ? -det : det);
      }
  }
  Detect(
      r, n, w, h, [&](int k) { return half(k) / 2; }, 0.01f, half, 1000.0f, points);
}
