/*
 * Estimates a fractal dimension by counting, for a series of box sides, the grid boxes that hold
 * foreground. The foreground becomes a 0/1 mask that is then integrated, so testing a box costs
 * the same whatever its side. The resulting (side, count) pairs are the input of the line fit.
 */
#include "image/analysis/box_count_2d.h"

#include <algorithm>
#include <cmath>

#include "image/analysis/interest_points.h"
#include "image/processing/pixel_grey.h"
#include "platform/bitmap.h"

TV2IntegerArray BoxCountSides(const TBoxCountParams& params)
{
  const int n = std::max(params.numSizes, 1);
  TV2IntegerArray sides(n);
  if (n == 1) {
    sides[0] = {std::max(params.minSize, 1), 0};
    return sides;
  }
  double v = params.minSize;
  // Sides from 3 to 12 in 4 sizes give a step of 3: 3, 6, 9, 12. The single size returned earlier,
  // so n - 1 is not 0.
  const double step = static_cast<double>(params.maxSize - params.minSize) / (n - 1);
  for (int i = 0; i < n; ++i) {
    sides[i] = {std::max(RoundEven(v), 1), 0};
    v += step;
  }
  return sides;
}

void FractalBoxCountBitmap(const Bitmap& bitmap, const TBoxCountParams& params,
                           TV2IntegerArray& boxCounts)
{
  boxCounts = BoxCountSides(params);
  const int w = bitmap.Width(), h = bitmap.Height();
  if (w == 0 || h == 0) return;
  T2DInt64Array mask(w, std::vector<int64_t>(h, 0));
  // The bounds start inverted. Without foreground they stay so, and the loops below test one box
  // and count 0.
  int minX = w - 1, minY = h - 1, maxX = 0, maxY = 0;
  for (int y = 0; y < h; ++y) {
    const uint32_t* line = bitmap.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      const int g = PixelGrey(line[x]);
      // With threshold 127, background 0 selects greys from 128 up and background 255 those up to
      // 126.
      const bool fore = (g > params.threshold && params.background <= params.threshold) ||
                        (g < params.threshold && params.background >= params.threshold);
      if (!fore) continue;
      mask[x][y] = 1;
      minX = std::min(minX, x);
      minY = std::min(minY, y);
      maxX = std::max(maxX, x);
      maxY = std::max(maxY, y);
    }
  }
  IntegrateInPlace(mask);
  for (vectori2& entry : boxCounts) {
    const int side = entry[0];
    int count = 0;
    for (int y = minY; y <= maxY || y == minY; y += side)
      for (int x = minX; x <= maxX || x == minX; x += side)
        if (SumBoxIntegral(mask, x, y, side, side) > 0) ++count;
    entry[1] = count;
  }
}

double BoxCountDimension(const TV2IntegerArray& boxCounts)
{
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  int n = 0;
  for (const vectori2& e : boxCounts) {
    if (e[0] <= 0 || e[1] <= 0) continue;
    // Negating the log makes the slope positive: counts of 100 at side 1 and 25 at side 2 give log
    // 4 / log 2 = 2.
    const double x = -std::log(static_cast<double>(e[0]));
    const double y = std::log(static_cast<double>(e[1]));
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
    ++n;
  }
  const double den = n * sxx - sx * sx;
  // den is 0 when both sizes of a pair are equal, as with the default 3 to 3.
  if (n < 2 || den == 0) return 0;
  return (n * sxy - sx * sy) / den;
}
