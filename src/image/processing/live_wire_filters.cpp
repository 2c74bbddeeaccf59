/*
 * Builds Gaussian blurs, Gaussian gradients and a second-difference response on nested arrays.
 * MakeTaps supplies the smoothing and derivative weights, and each two-dimensional Gaussian filter
 * is made of one DownRows and one AlongRows pass, which costs 2 * size products per cell instead
 * of size * size. Nothing is kept between calls.
 */
#include "image/processing/live_wire_filters.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

struct Taps {
  int h = 0;
  std::vector<double> g;  // Gaussian
  std::vector<double> d;  // derivative
};

Taps MakeTaps(double sigma, int size)
{
  if (size < 1 || size % 2 == 0)
    throw std::invalid_argument("a Gaussian kernel size must be odd and positive");
  Taps taps;
  taps.h = size / 2;
  // Size 5 with sigma 0 gives (2.5 - 1) * 0.3 + 0.8 = 1.25. The substitution must come before the
  // loop, which divides by sigma squared.
  if (sigma == 0.0) sigma = (size / 2.0 - 1.0) * 0.3 + 0.8;
  taps.g.resize(size);
  taps.d.resize(size);
  for (int i = 0; i < size; ++i) {
    const double t = i - taps.h;
    taps.g[i] =
        std::exp(-t * t / (2.0 * sigma * sigma)) / (sigma * std::sqrt(2.0 * std::numbers::pi));
    // These weights are odd about the middle tap, so they cancel on a constant stretch.
    taps.d[i] = -taps.g[i] * t / (sigma * sigma);
  }
  return taps;
}

// Copies only the shape, row by row, so cells the filters skip read as 0.
template <typename In>
T2DSingleArray Zeros(const std::vector<std::vector<In>>& like)
{
  T2DSingleArray a(like.size());
  for (size_t r = 0; r < like.size(); ++r) a[r].assign(like[r].size(), 0.0f);
  return a;
}

// Correlation along the first index (rows) over the band.
template <typename In>
T2DSingleArray DownRows(const std::vector<std::vector<In>>& in, const std::vector<double>& k, int h)
{
  T2DSingleArray out = Zeros(in);
  const int rows = static_cast<int>(in.size());
  // An array with fewer than 2h + 1 rows never enters this loop and yields all zeros. The column
  // bounds come from row r but are used on rows r - h to r + h, so rows must be equally long.
  for (int r = h; r < rows - h; ++r) {
    const int cols = static_cast<int>(in[r].size());
    for (int c = h; c < cols - h; ++c) {
      // Summed in double and narrowed to float once per cell, which keeps rounding from building
      // up over the taps.
      double s = 0.0;
      for (int j = -h; j <= h; ++j) s += k[j + h] * in[r + j][c];
      out[r][c] = static_cast<float>(s);
    }
  }
  return out;
}

// Correlation along the second index (columns) over the band.
template <typename In>
T2DSingleArray AlongRows(const std::vector<std::vector<In>>& in, const std::vector<double>& k,
                         int h)
{
  T2DSingleArray out = Zeros(in);
  const int rows = static_cast<int>(in.size());
  for (int r = h; r < rows - h; ++r) {
    const int cols = static_cast<int>(in[r].size());
    for (int c = h; c < cols - h; ++c) {
      double s = 0.0;
      for (int j = -h; j <= h; ++j) s += k[j + h] * in[r][c + j];
      out[r][c] = static_cast<float>(s);
    }
  }
  return out;
}

double MaxAbs(const T2DSingleArray& a)
{
  double m = 0.0;
  for (const auto& row : a)
    for (float v : row) m = std::max(m, std::fabs(static_cast<double>(v)));
  return m;
}

}  // namespace

void GaussianBlur2D(const T2DByteArray& input, T2DSingleArray& output, double sigma, int size)
{
  // A bad size throws here, before output is touched.
  const Taps taps = MakeTaps(sigma, size);
  output = AlongRows(DownRows(input, taps.g, taps.h), taps.g, taps.h);
}

void GaussianGradient2D(const T2DByteArray& input, T2DSingleArray& g1, T2DSingleArray& g2,
                        double& maxAbs, double sigma, int size)
{
  const Taps taps = MakeTaps(sigma, size);
  // Each gradient smooths along one axis and differentiates along the other: g1 takes the
  // derivative across columns, g2 across rows.
  g1 = AlongRows(DownRows(input, taps.g, taps.h), taps.d, taps.h);
  g2 = DownRows(AlongRows(input, taps.g, taps.h), taps.d, taps.h);
  // One maximum covers both arrays, so a caller can scale them by the same factor and keep the
  // gradient's direction.
  maxAbs = std::max(MaxAbs(g1), MaxAbs(g2));
}

void LiveWireNeighbourhoodCost(const T2DSingleArray& input, T2DSingleArray& output)
{
  // Output is cleared before input is read, so the two must be different arrays.
  output = Zeros(input);
  const int rows = static_cast<int>(input.size());
  for (int r = 1; r < rows - 1; ++r) {
    const int cols = static_cast<int>(input[r].size());
    for (int c = 1; c < cols - 1; ++c) {
      float s = 0.0f;
      // The weights sum to 0: a flat area gives 0, while a cell of 14 among eight cells of 10
      // gives 80 - 112 = -32.
      for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) s += (i == 0 && j == 0 ? -8.0f : 1.0f) * input[r + i][c + j];
      output[r][c] = s;
    }
  }
}
