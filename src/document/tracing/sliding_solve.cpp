#include "document/tracing/sliding_solve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "framework/program/progress_bar_step.h"
#include "framework/program/progress_gauge.h"
#include "math/linalg/dense_matrix.h"
#include "math/linalg/dense_solve.h"
#include "math/linalg/procrustes.h"
#include "math/linalg/svd.h"
#include "math/linalg/thin_plate_spline.h"

namespace {

constexpr int32_t kFastPhases = 8;
// A Cholesky pivot below this fraction of its diagonal entry means the directions can
// move the configuration without bending it (an affine motion): the system is singular
// and its solution would be rounding noise.
constexpr double kSingularPivot = 1e-12;

// Phase reports and the cancel poll of the fast step.
struct TPhases {
  const TSlidingProgress& progress;
  const std::atomic<bool>* cancel;

  // Reports phase k done; false when the step has been asked to stop.
  bool Done(int32_t k) const
  {
    if (progress) progress(2, k);
    return !(cancel && cancel->load());
  }
};

// One degree of freedom: the pair it moves and the direction.
struct TColumn {
  size_t pair;
  vectord3 v;
};

constexpr vectord3 kAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// First directions of every sliding pair, then second directions (surface and free),
// then third (free, in 3D only: in 2D the third axis moves no coordinate).
std::vector<TColumn> SparseColumns(const TSlidingPairs& pairs)
{
  std::vector<TColumn> columns;
  for (int32_t rank = 0; rank < pairs.dims; ++rank)
    for (size_t i = 0; i < pairs.kinds.size(); ++i) {
      const int32_t kind = pairs.kinds[i];
      if (kind == skFree)
        columns.push_back({i, kAxes[rank]});
      else if ((kind == skCurve && rank == 0) || (kind == skSurface && rank < 2))
        columns.push_back({i, pairs.directions[i][static_cast<size_t>(rank)]});
    }
  return columns;
}

double Dot(const vectord3& a, const vectord3& b, size_t dims)
{
  double s = 0;
  for (size_t e = 0; e < dims; ++e) s += a[e] * b[e];
  return s;
}

// Solves M x = r for the symmetric positive-definite M; false when the factorisation
// fails or M is singular.
bool CholeskySolve(const T2DRealArray& M, const T1DRealVector& r, T1DRealVector& x)
{
  const size_t k = M.size();
  if (k == 0) return false;
  T2DRealArray L;
  try {
    RealMatrixCholesky(M, L);
  } catch (const std::exception&) {
    return false;
  }
  for (size_t c = 0; c < k; ++c)
    if (!(L[c][c] > 0) || L[c][c] * L[c][c] <= kSingularPivot * M[c][c]) return false;
  T1DRealVector z(k);
  for (size_t c = 0; c < k; ++c) {
    double s = r[c];
    for (size_t q = 0; q < c; ++q) s -= L[c][q] * z[q];
    z[c] = s / L[c][c];
  }
  x.assign(k, 0);
  for (size_t c = k; c-- > 0;) {
    double s = z[c];
    for (size_t q = c + 1; q < k; ++q) s -= L[q][c] * x[q];
    x[c] = s / L[c][c];
  }
  return true;
}

}  // namespace

void StepSlideGauge(TProgressGauge* gauge)
{
  if (gauge) ProgressBarStep(gauge, gauge->Position() + 1);
}

int32_t SolveFastSlide(const TSlidingPairs& pairs, double slidingStep,
                       const TSlidingProgress& progress, const std::atomic<bool>* cancel,
                       TSlideSolution& out)
{
  const TPhases phases{progress, cancel};
  const size_t n = pairs.dataset.size(), dims = static_cast<size_t>(pairs.dims);
  if (progress) progress(1, kFastPhases);
  if (!phases.Done(1)) return -1;

  T2DRealArray W;
  out.B.clear();
  if (TPSBuildMatrix(pairs.dims, pairs.reference, {}, W, out.B) == -2) return -2;
  if (!phases.Done(2)) return -1;

  out.bendingE0 = TPSBendingEnergy(pairs.dataset, out.B);
  out.hasEnergy = true;
  if (!phases.Done(3)) return -1;

  const std::vector<TColumn> columns = SparseColumns(pairs);
  if (!phases.Done(4) || pairs.directionsMissing) return -1;

  // With D copies of B on the diagonal of the stacked system, U^T B U and U^T B Y reduce
  // to entries of B and of B S weighted by the directions.
  const size_t k = columns.size();
  T2DRealArray BS;
  RealMatrixMultiply(out.B, pairs.dataset, BS);
  T2DRealArray M(k, T1DRealVector(k));
  T1DRealVector r(k);
  for (size_t c = 0; c < k; ++c) {
    const TColumn& a = columns[c];
    for (size_t q = 0; q <= c; ++q) {
      const TColumn& b = columns[q];
      M[c][q] = M[q][c] = -out.B[a.pair][b.pair] * Dot(a.v, b.v, dims);
    }
    for (size_t e = 0; e < dims; ++e) r[c] += a.v[e] * BS[a.pair][e];
  }
  if (!phases.Done(5)) return -1;

  T1DRealVector x;
  const bool solved = CholeskySolve(M, r, x);
  if (!phases.Done(6) || !solved) return -1;
  if (!phases.Done(7)) return -1;

  if (slidingStep != 1)
    for (double& v : x) v *= slidingStep;
  out.moves.assign(n, T1DRealVector(dims, 0));
  for (size_t c = 0; c < k; ++c)
    for (size_t e = 0; e < dims; ++e) out.moves[columns[c].pair][e] += columns[c].v[e] * x[c];
  return RealMatrixAllFinite(out.moves) ? 0 : -1;
}

int32_t SolveDenseSlide(const TSlidingPairs& pairs, TProgressGauge* gauge, TSlideSolution& out)
{
  if (gauge) {
    gauge->SetMax(10);
    gauge->SetPosition(0);
  }
  StepSlideGauge(gauge);
  const size_t n = pairs.dataset.size(), dims = static_cast<size_t>(pairs.dims);
  std::vector<size_t> sliding;
  size_t G = 1;
  for (size_t i = 0; i < n; ++i) {
    const int32_t kind = pairs.kinds[i];
    if (kind != skCurve && kind != skSurface && kind != skFree) continue;
    sliding.push_back(i);
    G = std::max(G, static_cast<size_t>(kind));  // the kinds count their degrees of freedom
  }
  const size_t m = sliding.size();
  if (m == 0) return -1;

  T2DRealArray W;
  out.B.clear();
  if (TPSBuildMatrix(pairs.dims, pairs.reference, {}, W, out.B) == -2) return -1;
  StepSlideGauge(gauge);
  out.bendingE0 = TPSBendingEnergy(pairs.dataset, out.B);
  out.hasEnergy = true;
  StepSlideGauge(gauge);

  // Sliding pair j owns columns j, m + j and 2m + j, acting on its rows i, n + i, 2n + i.
  T2DRealArray U(dims * n, T1DRealVector(G * m, 0));
  for (size_t j = 0; j < m; ++j) {
    const size_t i = sliding[j];
    const int32_t kind = pairs.kinds[i];
    for (size_t g = 0; g < static_cast<size_t>(kind); ++g) {
      const vectord3 v = kind == skFree ? kAxes[g] : pairs.directions[i][g];
      for (size_t e = 0; e < dims; ++e) U[e * n + i][g * m + j] = v[e];
    }
  }
  StepSlideGauge(gauge);

  T2DRealArray blockB(dims * n, T1DRealVector(dims * n, 0));
  for (size_t e = 0; e < dims; ++e)
    for (size_t a = 0; a < n; ++a)
      for (size_t b = 0; b < n; ++b) blockB[e * n + a][e * n + b] = out.B[a][b];
  T1DRealVector Y(dims * n);
  for (size_t e = 0; e < dims; ++e)
    for (size_t i = 0; i < n; ++i) Y[e * n + i] = pairs.dataset[i][e];

  T2DRealArray Ut, UtB, UtBU, solve;
  RealMatrixTranspose(U, Ut);
  StepSlideGauge(gauge);
  RealMatrixMultiply(Ut, blockB, UtB);
  StepSlideGauge(gauge);
  RealMatrixMultiply(UtB, U, UtBU);
  StepSlideGauge(gauge);
  RealMatrixPseudoInverse(UtBU);
  StepSlideGauge(gauge);
  RealMatrixMultiply(UtBU, UtB, solve);
  StepSlideGauge(gauge);
  T1DRealVector T;
  RealMatrixVectorProduct(solve, Y, T);

  out.moves.assign(n, T1DRealVector(dims, 0));
  for (size_t i = 0; i < n; ++i)
    for (size_t e = 0; e < dims; ++e)
      for (size_t c = 0; c < G * m; ++c) out.moves[i][e] -= U[e * n + i][c] * T[c];
  return RealMatrixAllFinite(out.moves) ? 0 : -1;
}

bool FitReferenceOnto(T2DRealArray& S, T2DRealArray& R, double& distance)
{
  T2DRealArray rotation;
  double sizeS = 0, sizeR = 0;
  ProcrustesFit(S, R, rotation, sizeS, sizeR, kProcrustesKeepReferenceSize);
  if (!(sizeS > 0) || !(sizeR > 0)) return false;
  double sum = 0;
  for (size_t i = 0; i < S.size(); ++i)
    for (size_t e = 0; e < S[i].size(); ++e) sum += (R[i][e] - S[i][e]) * (R[i][e] - S[i][e]);
  const double d = std::sqrt(sum) / sizeS;
  if (!std::isfinite(d)) return false;
  distance = d;
  return true;
}

bool SolveProcrustesSlide(const TSlidingPairs& pairs, double slidingStep, T2DRealArray& moves,
                          T2DRealArray& fittedRef, double& PDistance0)
{
  T2DRealArray S = pairs.dataset, R = pairs.reference;
  double d0 = 0;
  if (!FitReferenceOnto(S, R, d0)) return false;
  const size_t dims = static_cast<size_t>(pairs.dims);
  T2DRealArray out(S.size(), T1DRealVector(dims, 0));
  // Adds slidingStep times the residual's projection on v.
  auto along = [&](size_t i, const vectord3& v, const vectord3& d) {
    const double vv = Dot(v, v, 3);
    if (!(vv > 0)) return;
    const double f = slidingStep * Dot(v, d, 3) / vv;
    for (size_t e = 0; e < dims; ++e) out[i][e] += f * v[e];
  };
  for (size_t i = 0; i < S.size(); ++i) {
    vectord3 d{0, 0, 0};
    for (size_t e = 0; e < dims; ++e) d[e] = R[i][e] - S[i][e];
    switch (pairs.kinds[i]) {
      case skCurve: along(i, pairs.directions[i][0], d); break;
      case skSurface:
        along(i, pairs.directions[i][0], d);
        along(i, pairs.directions[i][1], d);
        break;
      case skFree:
        for (size_t e = 0; e < dims; ++e) out[i][e] = slidingStep * d[e];
        break;
      default: break;
    }
  }
  if (!RealMatrixAllFinite(out)) return false;
  moves = std::move(out);
  fittedRef = std::move(R);
  PDistance0 = d0;
  return true;
}
