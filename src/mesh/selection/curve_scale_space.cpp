/*
 * Smooths a closed curve, derives its signed curvature and looks for the samples where that
 * curvature crosses zero or its local mean. Process runs the chain: kernels from GSigma,
 * correlation over CurveA, curvature into kappaA, then the search that mode picks. The smoothed
 * curve must be in CurveAgauss before the local-mean search, which takes its normals from it.
 */
#include "mesh/selection/curve_scale_space.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "math/geometry/vector_ops.h"

void TCurveSS::ComputeGaussianDerivs(double sigma, T1DDoubleVector& gauss, T1DDoubleVector& gaussD1,
                                     T1DDoubleVector& gaussD2)
{
  const double r = std::nearbyint(4 * sigma);
  // Written as !(r >= 1) so that a NaN is refused as well.
  if (!(r >= 1)) throw std::invalid_argument("Gaussian sigma " + std::to_string(sigma) + " gives no kernel");
  // There are h = r - 1 taps on either side of the centre: sigma 1 gives r = 4, n = 7 and h = 3.
  const int32_t n = 2 * static_cast<int32_t>(r) - 1, h = n / 2;
  const double s2 = sigma * sigma, c = 1 / (sigma * std::sqrt(2 * M_PI));
  gauss.assign(n, 0);
  gaussD1.assign(n, 0);
  gaussD2.assign(n, 0);
  for (int32_t i = -h; i <= h; ++i) {
    const double g = c * std::exp(-0.5 * i * i / s2);
    gauss[i + h] = g;
    gaussD1[i + h] = (-i / s2) * g;
    gaussD2[i + h] = ((i * i - s2) / (s2 * s2)) * g;
  }
}

void TCurveSS::ComputeCurveDerivs(const TVd3Array& aCurve, const T1DDoubleVector& gauss,
                                  const T1DDoubleVector& gaussD1, const T1DDoubleVector& gaussD2, TVd3Array& cg,
                                  TVd3Array& cgD1, TVd3Array& cgD2)
{
  const int32_t n = static_cast<int32_t>(aCurve.size()), h = static_cast<int32_t>(gauss.size()) / 2;
  // one wrap of the index must land inside the curve
  if (h > n || (n == 0 && !gauss.empty()))
    throw std::invalid_argument("kernel half-width " + std::to_string(h) + " exceeds the " + std::to_string(n) +
                                " samples of the curve");
  // The outputs must not be aCurve itself, whose samples are still read after the first results
  // are stored. The loop writes x and y, so z keeps what the output held.
  cg.resize(n);
  cgD1.resize(n);
  cgD2.resize(n);
  for (int c = 0; c < 2; ++c)
    for (int32_t k = 0; k < n; ++k) {
      double s = 0, s1 = 0, s2 = 0;
      for (int32_t m = -h; m <= h; ++m) {
        int32_t j = k + m;
        if (j < 0) j += n;
        else if (j >= n) j -= n;
        s += aCurve[j][c] * gauss[m + h];
        s1 += aCurve[j][c] * gaussD1[m + h];
        s2 += aCurve[j][c] * gaussD2[m + h];
      }
      cg[k][c] = s;
      cgD1[k][c] = s1;
      cgD2[k][c] = s2;
    }
}

void TCurveSS::ComputeCurvature(const TVd3Array& cgD1, const TVd3Array& cgD2, T1DDoubleVector& kappa)
{
  kappa.resize(cgD1.size());
  for (size_t k = 0; k < cgD1.size(); ++k) {
    const vectord3 &d1 = cgD1[k], &d2 = cgD2[k];
    // Because d1 comes in negated and d2 does not, the sign is reversed: a counter-clockwise
    // circle gives negative values. The crossing searches compare signs between neighbours and are
    // unaffected.
    kappa[k] = (d1[0] * d2[1] - d2[0] * d1[1]) / std::pow(d1[0] * d1[0] + d1[1] * d1[1], 1.5);
  }
}

void TCurveSS::FindZeroCrossings(const T1DDoubleVector& kappa, T1DIntegerArray& zeros)
{
  zeros.clear();
  const size_t n = kappa.size();
  // The values 2, -1, -3, 4 give the indices 0 and 2. A value of exactly 0 makes the product 0 and
  // reports nothing.
  for (size_t j = 0; j < n; ++j)
    if (kappa[j] * kappa[(j + 1) % n] < 0) zeros.push_back(static_cast<int32_t>(j));
}

void TCurveSS::FindConstantCrossings(const T1DDoubleVector& kappa, T1DIntegerArray& zeros)
{
  const int32_t n = static_cast<int32_t>(kappa.size());
  auto localMean = [&](int32_t j) {
    double sum = 0;
    // The double modulo holds for curves shorter than the window: n = 8, j = 0, d = -10 gives -2,
    // then 6.
    for (int32_t d = -10; d <= 10; ++d) sum += kappa[((j + d) % n + n) % n];
    return sum / 21;
  };
  for (int32_t j = 0; j < n; ++j) {
    const int32_t k = (j + 1) % n;
    if ((kappa[j] - localMean(j)) * (kappa[k] - localMean(k)) < 0) zeros.push_back(j);
  }
  const int32_t c = static_cast<int32_t>(zeros.size());
  normalsA.assign(c, vectord3{});
  for (int32_t i = 0; i < c; ++i) {
    const int32_t a = zeros[i];
    // Steps to the next crossing, cyclically: with n = 100 and crossings at 20 and 70, the last
    // one gets 20 - 70 + 100 = 50.
    int32_t d = zeros[(i + 1) % c] - a;
    // a lone crossing's stretch runs once round the curve, not over no sample
    if (d <= 0) d += n;
    vectord3 sum{};
    for (int32_t p = a; p < a + d; ++p) {
      const vectord3 &p0 = CurveAgauss[p % n], &p1 = CurveAgauss[(p + 1) % n];
      // (dy, -dx) points to the right of the direction of travel; normalizing gives each step the
      // same weight, however long it is.
      sum = VectorAdd3D(sum, VectorNormalize3D(vectord3{p1[1] - p0[1], -(p1[0] - p0[0]), 0}));
    }
    normalsA[i] = VectorNormalize3D(vectord3{sum[0] / d, sum[1] / d, 0});
  }
}

void TCurveSS::Process(int32_t mode)
{
  T1DDoubleVector gauss, gaussD1, gaussD2;
  ComputeGaussianDerivs(GSigma, gauss, gaussD1, gaussD2);
  // Starting from a copy carries over the old z values, and working on locals leaves the members
  // untouched if either of the next two calls throws.
  TVd3Array smoothed = CurveAgauss, d1, d2;
  ComputeCurveDerivs(CurveA, gauss, gaussD1, gaussD2, smoothed, d1, d2);
  CurveAgauss = std::move(smoothed);
  ComputeCurvature(d1, d2, kappaA);
  if (mode == 0) FindZeroCrossings(kappaA, zeroCrossingsA);
  else if (mode == 1) FindConstantCrossings(kappaA, zeroCrossingsA);
}
