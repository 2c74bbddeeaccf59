#include "image/record/bitmap_resample.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace {

struct TTap {
  int32_t index;
  double weight;
};

// For each of n target cells over `length` source cells starting at `first`, the source
// cells it covers with their coverage fractions (summing to 1).
std::vector<std::vector<TTap>> Taps(int32_t first, int32_t length, int32_t n)
{
  std::vector<std::vector<TTap>> taps(static_cast<size_t>(n));
  const double step = double(length) / n;
  for (int32_t i = 0; i < n; ++i) {
    const double a = i * step, b = (i + 1) * step;
    for (int32_t k = int32_t(std::floor(a)); k < int32_t(std::ceil(b)) && k < length; ++k) {
      const double cover = std::min(b, double(k + 1)) - std::max(a, double(k));
      if (cover > 0) taps[size_t(i)].push_back({first + k, cover / step});
    }
  }
  return taps;
}

uint8_t ToByte(double v)
{
  return static_cast<uint8_t>(std::clamp(std::nearbyint(v), 0.0, 255.0));
}

}  // namespace

std::vector<uint8_t> ResampleArea(const uint8_t* src, int32_t stride, int32_t channels,
                                  TPixelRect r, int32_t dw, int32_t dh, bool alphaWeighted)
{
  if (r.w <= 0 || r.h <= 0 || dw <= 0 || dh <= 0 || channels <= 0) return {};
  const auto xs = Taps(r.x, r.w, dw), ys = Taps(r.y, r.h, dh);
  const bool weighted = alphaWeighted && channels == 4;
  const size_t ch = size_t(channels), rowLength = size_t(dw) * ch;
  // Separable: each source row is first reduced to dw pixels, then the reduced rows are
  // mixed. Output rows take source rows in ascending order, so the reduced rows are kept
  // only from the first row the current output row uses. Weighted colours are carried
  // premultiplied by their alpha.
  std::deque<std::vector<double>> reduced;
  int32_t firstReduced = r.y;
  auto reducedRow = [&](int32_t row) -> const std::vector<double>& {
    while (firstReduced + int32_t(reduced.size()) <= row) {
      const uint8_t* line = src + size_t(firstReduced + int32_t(reduced.size())) * size_t(stride);
      std::vector<double> out(rowLength, 0.0);
      for (int32_t x = 0; x < dw; ++x)
        for (const TTap& t : xs[size_t(x)]) {
          const uint8_t* p = line + size_t(t.index) * ch;
          const double a = weighted ? p[3] * t.weight : t.weight;
          for (size_t c = 0; c < ch; ++c)
            out[size_t(x) * ch + c] += (weighted && c == 3 ? t.weight : a) * p[c];
        }
      reduced.push_back(std::move(out));
    }
    return reduced[size_t(row - firstReduced)];
  };
  std::vector<uint8_t> result(size_t(dh) * rowLength);
  std::vector<double> sum(rowLength);
  for (int32_t y = 0; y < dh; ++y) {
    const std::vector<TTap>& taps = ys[size_t(y)];
    if (!taps.empty()) {
      while (!reduced.empty() && firstReduced < taps.front().index) {
        reduced.pop_front();
        ++firstReduced;
      }
      if (reduced.empty()) firstReduced = std::max(firstReduced, taps.front().index);
    }
    std::fill(sum.begin(), sum.end(), 0.0);
    for (const TTap& t : taps) {
      const std::vector<double>& row = reducedRow(t.index);
      for (size_t i = 0; i < rowLength; ++i) sum[i] += t.weight * row[i];
    }
    uint8_t* q = result.data() + size_t(y) * rowLength;
    for (size_t i = 0; i < rowLength; i += ch)
      for (size_t c = 0; c < ch; ++c) {
        double v = sum[i + c];
        // Weighted colour sums hold colour times alpha: divide by the mean alpha.
        if (weighted && c < 3) v = sum[i + 3] > 0 ? v / sum[i + 3] : 0;
        q[i + c] = ToByte(v);
      }
  }
  return result;
}
