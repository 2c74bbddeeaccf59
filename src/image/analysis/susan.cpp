/*
 * Marks pixels that differ from most of their disc-shaped neighbourhood and uses the sign of that
 * response to alter grey values. SusanResponse fills a response grid from unmodified values, and
 * the two filters then walk the image, strengthening cells with a positive response and darkening
 * the others. Since the grid is complete before the first write, the in-place changes do not
 * influence it.
 */
#include "image/analysis/susan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "image/processing/grey_arrays.h"
#include "image/processing/pixel_grey.h"
#include "platform/bitmap.h"

namespace {

constexpr int kRadius = 5;
// Three quarters of the 80 mask cells: a pixel with at least this much similarity around it counts
// as featureless.
constexpr double kGeometric = 60;

const std::vector<std::array<int, 2>>& Mask()
{
  static const std::vector<std::array<int, 2>> mask = [] {
    std::vector<std::array<int, 2>> m;
    for (int dy = -kRadius; dy <= kRadius; ++dy)
      for (int dx = -kRadius; dx <= kRadius; ++dx)
        if ((dx || dy) && dx * dx + dy * dy <= kRadius * kRadius) m.push_back({dx, dy});
    return m;
  }();
  return mask;
}

}  // namespace

template <typename Grid>
void SusanResponse(const Grid& values, double t, T2DSingleArray& response)
{
  const int rows = static_cast<int>(values.size());
  const int cols = rows ? static_cast<int>(values[0].size()) : 0;
  response.assign(rows, std::vector<float>(cols, 0.0f));
  for (int i = kRadius; i < rows - kRadius; ++i)
    for (int j = kRadius; j < cols - kRadius; ++j) {
      const double c0 = values[i][j];
      double n = 0, s = 0;
      for (const auto& [dx, dy] : Mask()) {
        const double diff = values[i + dy][j + dx] - c0;
        // Without a positive threshold the division below is impossible, so equality replaces
        // similarity and every difference counts towards the sign.
        if (t <= 0) {
          if (diff == 0)
            n += 1;
          else
            s += diff;
          continue;
        }
        const double d = diff / t;
        const double d2 = d * d;
        // The sixth power makes a soft step: d = 0.5 adds 0.98, d = 1 adds 0.37 and d = 2
        // practically nothing.
        n += std::exp(-(d2 * d2 * d2));
        if (std::abs(d) > 1) s += d;
      }
      double r = n >= kGeometric ? 0 : (kGeometric - n) / kGeometric;
      // With n = 30 the response is 0.5, or -0.5 when the differing neighbours are brighter.
      if (s > 0) r = -r;
      response[i][j] = static_cast<float>(r);
    }
}

// The template body lives in this source file, so each grid type used elsewhere needs an
// instantiation here.
template void SusanResponse(const T2DWordArray&, double, T2DSingleArray&);
template void SusanResponse(const T2DSingleArray&, double, T2DSingleArray&);

void SusanFilter2D(T2DWordArray& slice, int32_t margin, int32_t winMin, int32_t winMax)
{
  T2DSingleArray r;
  SusanResponse(slice, (winMax - winMin) * 0.05, r);
  const int rows = static_cast<int>(slice.size()) - margin;
  for (int i = 0; i < rows; ++i) {
    const int cols = static_cast<int>(slice[i].size()) - margin;
    for (int j = 0; j < cols; ++j) {
      uint16_t& cell = slice[i + margin][j + margin];
      const double v = cell;
      const double rr = r[i][j];
      // With winMax 200, a value of 100 and a response of 0.5 become 150; without a positive
      // response 100 becomes 50.
      const int out = rr > 0 ? RoundEven(rr * (winMax - v) + v) : RoundEven(v * 0.5);
      cell = static_cast<uint16_t>(std::clamp(out, 0, 255));
    }
  }
}

void SusanExperimentalBitmap(Bitmap* bitmap)
{
  if (!bitmap || bitmap->Empty()) return;
  T2DSingleArray grey, r;
  BitmapToGrayFloatArray(*bitmap, grey, 1.0 / 255);
  SusanResponse(grey, 0.04, r);
  for (int y = 0; y < bitmap->Height(); ++y) {
    uint32_t* line = bitmap->ScanLine(y);
    for (int x = 0; x < bitmap->Width(); ++x) {
      // On 0..1 an exponent below 1 brightens and one above 1 darkens: 64 becomes 84 or 49. The
      // outer 5 pixels have response 0 and take the darker branch.
      const double q = std::pow(PixelGreen(line[x]) / 255.0, r[y][x] > 0 ? 0.8 : 1.2);
      line[x] = WithGrey(line[x], ClampByte(RoundEven(q * 255)));
    }
  }
}
