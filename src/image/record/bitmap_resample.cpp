#include "image/record/bitmap_resample.h"

#include <algorithm>
#include <cmath>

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
  std::vector<uint8_t> out(size_t(dw) * size_t(dh) * size_t(channels));
  std::vector<double> sum(static_cast<size_t>(channels));
  for (int32_t y = 0; y < dh; ++y)
    for (int32_t x = 0; x < dw; ++x) {
      std::fill(sum.begin(), sum.end(), 0.0);
      for (const TTap& ty : ys[size_t(y)])
        for (const TTap& tx : xs[size_t(x)]) {
          const uint8_t* p = src + size_t(ty.index) * size_t(stride) + size_t(tx.index * channels);
          const double w = ty.weight * tx.weight;
          const double a = weighted ? p[3] * w : w;
          for (int32_t c = 0; c < channels; ++c)
            sum[size_t(c)] += (weighted && c == 3 ? w : a) * p[c];
        }
      uint8_t* q = out.data() + (size_t(y) * size_t(dw) + size_t(x)) * size_t(channels);
      for (int32_t c = 0; c < channels; ++c) {
        double v = sum[size_t(c)];
        // Weighted colour sums hold colour times alpha: divide by the mean alpha.
        if (weighted && c < 3) v = sum[3] > 0 ? v / sum[3] : 0;
        q[c] = ToByte(v);
      }
    }
  return out;
}
