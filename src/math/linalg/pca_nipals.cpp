/*
 * Extracts principal components one by one from a centred copy of the data. Each component
 * alternates between loadings and scores until the score energy stops growing, then its
 * contribution is subtracted from the copy so that the next one sees only what remains. Two work
 * matrices keep the finished components, against which later ones are orthogonalised in each
 * round.
 */
#include "math/linalg/pca_nipals.h"

#include <cmath>

#include "math/linalg/dense_checks.h"
#include "math/linalg/dense_matrix.h"

using linalg_detail::Cols;
using linalg_detail::Require;
using linalg_detail::RequireRectangular;

namespace {

// Column whose values have the largest sum of squared deviations from their mean;
// ties keep the lower column.
size_t StartColumn(const T2DRealArray& E, size_t n, size_t p)
{
  // The strict comparison below leaves column 0 selected when no column varies.
  size_t best = 0;
  double bestSum = 0;
  for (size_t c = 0; c < p; ++c) {
    double mean = 0;
    for (size_t r = 0; r < n; ++r) mean += E[r][c];
    mean /= static_cast<double>(n);
    double sum = 0;
    for (size_t r = 0; r < n; ++r) sum += (E[r][c] - mean) * (E[r][c] - mean);
    if (sum > bestSum) {
      bestSum = sum;
      best = c;
    }
  }
  return best;
}

}  // namespace

void PCANipals(int skip, const T2DRealArray& X, T2DRealArray& scores, T2DRealArray& loadings,
               const std::function<bool()>& keepGoing, const std::function<void(int)>& progress)
{
  RequireRectangular(X, "PCANipals");
  const size_t n = X.size(), p = Cols(X);
  const int count = static_cast<int>(p) - skip;
  // Returns before the size checks, so with nothing to extract even undersized outputs are
  // accepted and left alone.
  if (count <= 0 || n == 0) return;
  const size_t nc = static_cast<size_t>(count);
  Require(scores.size() >= n, "PCANipals", "scores have fewer rows than X");
  for (size_t r = 0; r < n; ++r) Require(scores[r].size() >= nc, "PCANipals", "scores too narrow");
  if (!loadings.empty()) {
    Require(loadings.size() >= p, "PCANipals", "loadings have fewer rows than X has columns");
    for (size_t r = 0; r < p; ++r)
      Require(loadings[r].size() >= nc, "PCANipals", "loadings too narrow");
  }

  T2DRealArray E = X;
  for (size_t c = 0; c < p; ++c) {
    double mean = 0;
    for (size_t r = 0; r < n; ++r) mean += X[r][c];
    mean /= static_cast<double>(n);
    for (size_t r = 0; r < n; ++r) E[r][c] -= mean;
  }
  if (progress) progress(0);

  // Separate from the outputs because loadings may be empty, while orthogonalisation needs the
  // earlier columns anyway.
  T2DRealArray loadW(p, T1DRealVector(p, 0.0));
  T2DRealArray scoreW(n, T1DRealVector(p, 0.0));
  T1DRealVector t(n), ld(p);
  for (size_t j = 0; j < nc; ++j) {
    if (keepGoing && !keepGoing()) return;
    // Halves round to even (12.5 shows as 12).
    if (progress) progress(nc > 1 ? static_cast<int>(std::nearbyint(100.0 * j / (nc - 1))) : 0);
    const size_t start = StartColumn(E, n, p);
    for (size_t r = 0; r < n; ++r) t[r] = E[r][start];
    double previous = 0;
    for (int round = 0;;) {
      for (size_t c = 0; c < p; ++c) {
        double s = 0;
        for (size_t r = 0; r < n; ++r) s += E[r][c] * t[r];
        ld[c] = s;
      }
      // The first component has no predecessors, so it is only normalised; a zero or NaN norm
      // gives zero loadings instead of a division.
      if (j == 0) {
        double norm = 0;
        for (double v : ld) norm += v * v;
        norm = std::sqrt(norm);
        for (double& v : ld) v = (norm == 0 || std::isnan(norm)) ? 0.0 : v / norm;
      } else {
        for (size_t c = 0; c < p; ++c) loadW[c][j] = ld[c];
        // Reduces just column j, relying on columns 0 to j-1 being orthogonal from earlier passes,
        // and scales it to unit length.
        RealMatrixGramSchmidt(loadW, static_cast<int>(j) + 1, true, true);
        for (size_t c = 0; c < p; ++c) ld[c] = loadW[c][j];
      }
      for (size_t r = 0; r < n; ++r) {
        double s = 0;
        for (size_t c = 0; c < p; ++c) s += E[r][c] * ld[c];
        t[r] = s;
      }
      if (j > 0) {
        for (size_t r = 0; r < n; ++r) scoreW[r][j] = t[r];
        // Normalising is off here because the length of a score column carries the component's
        // variance.
        RealMatrixGramSchmidt(scoreW, static_cast<int>(j) + 1, false, true);
        for (size_t r = 0; r < n; ++r) t[r] = scoreW[r][j];
      }
      double energy = 0;
      for (double v : t) energy += v * v;
      ++round;
      // A fall in energy ends the loop too, and an exhausted residual stops after one round with
      // energy 0. Otherwise at most 101 rounds run.
      if (energy - previous < 1e-25 || round > 100) break;
      previous = energy;
    }
    // Later components are orthogonalised against the ones found so far.
    for (size_t c = 0; c < p; ++c) loadW[c][j] = ld[c];
    for (size_t r = 0; r < n; ++r) scoreW[r][j] = t[r];
    for (size_t r = 0; r < n; ++r) scores[r][j] = t[r];
    if (!loadings.empty())
      for (size_t c = 0; c < p; ++c) loadings[c][j] = ld[c];
    // Rows (1,2) and (3,6) centre to (-1,-2) and (1,2); the loading is about (0.447, 0.894), the
    // scores are about -2.236 and 2.236, and this subtraction leaves E zero up to rounding.
    for (size_t r = 0; r < n; ++r)
      for (size_t c = 0; c < p; ++c) E[r][c] -= t[r] * ld[c];
  }
}
