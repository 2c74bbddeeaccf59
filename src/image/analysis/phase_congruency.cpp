/*
 * Finds edges where the waves of several scales agree in phase, which depends little on contrast.
 * For each orientation, a pair of even and odd Gabor kernels per scale is correlated with the grey
 * image, and the responses at a pixel are combined into one phase-congruency value. These values
 * are summed as second moments over the orientations, and the larger principal moment becomes the
 * new grey. The kernel builder and the correlation also serve the single-filter function.
 */
#include "image/analysis/phase_congruency.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "image/processing/grey_arrays.h"
#include "image/processing/pixel_grey.h"
#include "platform/bitmap.h"

namespace {

constexpr int kScales = 4;
constexpr int kOrientations = 6;
constexpr std::array<double, kScales> kWavelength{3, 6, 12, 24};
// Kernel sides, paired by index with the wavelengths. They must be odd, and the largest reaches 30
// cells, so pixels nearer to an edge get no response from the coarsest scale.
constexpr std::array<int32_t, kScales> kSide{11, 21, 41, 61};

// Samples the kernel around its middle cell and removes its mean response, so that flat areas give
// nearly 0 whatever their brightness.
std::vector<double> GaborKernel(double lambda, double theta, double psi, double sigma, double gamma,
                                int32_t n)
{
  const int h = n / 2;
  const double c = std::cos(theta), s = std::sin(theta);
  const double twoSigma2 = 2 * sigma * sigma;
  std::vector<double> k(static_cast<size_t>(n) * n);
  double dc = 0;
  for (;;) {
    double sum = 0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const double x = j - h, y = i - h;
        const double xr = x * c + y * s, yr = -x * s + y * c;
        const double v = std::cos(2 * std::numbers::pi * xr / lambda + psi) *
                             std::exp(-(xr * xr + gamma * gamma * yr * yr) / twoSigma2) -
                         dc * std::exp(-(x * x + y * y) / twoSigma2);
        k[static_cast<size_t>(i) * n + j] = v;
        sum += v;
      }
    if (std::abs(sum) <= 0.0001) break;
    // The divisor is the integral of the round Gaussian over the whole plane, while the sampled
    // window holds slightly more or less, so the correction is repeated. If the window sums to 98
    // percent of it, each pass leaves 2 percent of the previous sum. Every pass rebuilds the
    // kernel from the accumulated dc.
    dc += sum / (2 * std::numbers::pi * sigma * sigma);
  }
  const double norm = 1.0 / (lambda * lambda);
  for (double& v : k) v *= norm;
  return k;
}

// Correlates input with kernels of side n into the outputs (same size, border cells 0).
// Each output row accumulates kernel entry by kernel entry over the whole row, so every
// cell sums its terms in the kernel's row-major order, as a per-cell loop would, while the
// row updates vectorise and several kernels share each input read.
void Correlate(const T2DSingleArray& input, const std::vector<const std::vector<double>*>& kernels,
               int32_t n, const std::vector<T2DSingleArray*>& outputs)
{
  const int rows = static_cast<int>(input.size());
  const int cols = rows ? static_cast<int>(input[0].size()) : 0;
  const int h = n / 2;
  const size_t count = kernels.size();
  // The outputs are cleared before the input is read, so none of them may be the input array.
  for (T2DSingleArray* out : outputs) out->assign(rows, std::vector<float>(cols, 0.0f));
  const int span = cols - 2 * h;
  if (span <= 0 || rows - 2 * h <= 0) return;
  std::vector<std::vector<double>> acc(count, std::vector<double>(span));
  for (int y = h; y < rows - h; ++y) {
    for (auto& a : acc) std::fill(a.begin(), a.end(), 0.0);
    // These 2h + 1 rows match the kernel's n rows only when n is odd.
    for (int dy = -h; dy <= h; ++dy) {
      const float* in = input[y + dy].data();
      for (int j = 0; j < n; ++j) {
        // Output column h + x reads input columns x to x + n - 1, so kernel column h falls on the
        // output cell itself.
        const float* src = in + j;
        for (size_t k = 0; k < count; ++k) {
          const double w = (*kernels[k])[static_cast<size_t>(dy + h) * n + j];
          double* a = acc[k].data();
          for (int x = 0; x < span; ++x) a[x] += src[x] * w;
        }
      }
    }
    for (size_t k = 0; k < count; ++k) {
      float* out = (*outputs[k])[y].data() + h;
      for (int x = 0; x < span; ++x) out[x] = static_cast<float>(acc[k][x]);
    }
  }
}

}  // namespace

void GaborFilter2D(const T2DSingleArray& input, T2DSingleArray& output, double lambda, double theta,
                   double psi, double sigma, double gamma, int32_t n)
{
  // A side of 11 gives (5.5 - 1) * 0.3 + 0.8 = 2.15.
  if (sigma == 0) sigma = (n / 2.0 - 1) * 0.3 + 0.8;
  const std::vector<double> k = GaborKernel(lambda, theta, psi, sigma, gamma, n);
  Correlate(input, {&k}, n, {&output});
}

void PhaseCongruencyBitmap(Bitmap* bitmap)
{
  if (!bitmap || bitmap->Empty()) return;
  T2DSingleArray grey;
  BitmapToGrayFloatArray(*bitmap, grey, 1.0);
  const int w = bitmap->Width(), h = bitmap->Height();
  const size_t count = static_cast<size_t>(w) * h;
  // The moment sums stay in double precision across the six orientations.
  std::vector<double> a(count, 0.0), b(count, 0.0), c(count, 0.0);
  std::array<std::array<T2DSingleArray, 2>, kScales> fr;
  for (int o = 0; o < kOrientations; ++o) {
    const double theta = o * std::numbers::pi / kOrientations;
    const double co = std::cos(theta), so = std::sin(theta);
    for (int s = 0; s < kScales; ++s) {
      const double lambda = kWavelength[s];
      const std::vector<double> even = GaborKernel(lambda, theta, 0, lambda / 2, 1.0, kSide[s]);
      // A phase of pi / 2 turns the cosine into a negative sine, the odd partner of the kernel
      // above. Together they give amplitude and phase.
      const std::vector<double> odd =
          GaborKernel(lambda, theta, std::numbers::pi / 2, lambda / 2, 1.0, kSide[s]);
      Correlate(grey, {&even, &odd}, kSide[s], {&fr[s][0], &fr[s][1]});
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::array<double, kScales> e{}, od{};
        double sumA = 0, maxA = 0, sumE = 0, sumO = 0;
        for (int s = 0; s < kScales; ++s) {
          e[s] = fr[s][0][y][x];
          od[s] = fr[s][1][y][x];
          const double amp = std::sqrt(e[s] * e[s] + od[s] * od[s]);
          sumA += amp;
          maxA = std::max(maxA, amp);
          sumE += e[s];
          sumO += od[s];
        }
        // The small constant keeps the division defined where no scale responds. (xe, xo) is then
        // the unit vector of the mean phase.
        const double r = std::sqrt(sumE * sumE + sumO * sumO) + 0.0001;
        const double xe = sumE / r, xo = sumO / r;
        double energy = 0;
        for (int s = 0; s < kScales; ++s)
          energy += e[s] * xe + od[s] * xo - std::abs(e[s] * xo - od[s] * xe);
        // Spread of the response over the scales: near 0 when one scale carries it all, near 1
        // when all four are equal.
        const double width = (sumA / (maxA + 0.0001) - 1) / (kScales - 1);
        // A soft switch around a spread of 0.5: 0 gives 0.007, 0.5 gives 0.5 and 1 gives 0.993. It
        // suppresses responses confined to one scale.
        const double weight = 1 / (1 + std::exp((0.5 - width) * 10));
        const double pc = weight * energy / (sumA + 0.01);
        const size_t i = static_cast<size_t>(y) * w + x;
        a[i] += (pc * co) * (pc * co);
        b[i] += (pc * so) * (pc * so);
        c[i] += (pc * co) * (pc * so);
      }
  }
  for (int y = 0; y < h; ++y) {
    uint32_t* line = bitmap->ScanLine(y);
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      // The squared cosines of six evenly spaced angles add up to 3, hence the divisors. A
      // congruency of 1 in every orientation gives aa = bb = 1, cc = 0 and m = 1, so grey 255; a 1
      // at angle 0 alone gives m = 1/3, so grey 85.
      const double aa = a[i] / 3.0, bb = b[i] / 3.0, cc = 4.0 * c[i] / 6.0;
      const double m = (aa + bb + std::sqrt(cc * cc + (aa - bb) * (aa - bb)) + 0.0001) / 2;
      line[x] = WithGrey(line[x], ClampByte(RoundEven(m * 255)));
    }
  }
}
