#include "math/linalg/procrustes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "math/geometry/matrix_ops.h"
#include "math/linalg/dense_checks.h"
#include "math/linalg/dense_matrix.h"
#include "math/linalg/svd.h"

using linalg_detail::Cols;
using linalg_detail::Require;

namespace {

// Built row by row: the fill constructor trips a false -Wfree-nonheap-object in GCC 12.
T2DRealArray Zeros(size_t rows, size_t cols)
{
  T2DRealArray m(rows);
  for (auto& row : m) row.assign(cols, 0.0);
  return m;
}

// Landmarks of K coordinates, packed one after another.
template <size_t K>
using Points = std::vector<std::array<double, K>>;

// The first K coordinates of each row (rows checked long enough).
template <size_t K>
Points<K> Pack(const T2DRealArray& X)
{
  Points<K> points(X.size());
  for (size_t i = 0; i < X.size(); ++i)
    for (size_t j = 0; j < K; ++j) points[i][j] = X[i][j];
  return points;
}

template <size_t K>
void Unpack(const Points<K>& points, T2DRealArray& X)
{
  for (size_t i = 0; i < X.size(); ++i)
    for (size_t j = 0; j < K; ++j) X[i][j] = points[i][j];
}

// Column means over the first k columns, three entries (zeros beyond k). Rows are
// T2DRealArray rows or packed points.
template <class Rows>
vectord3 Centroid(const Rows& X, size_t k)
{
  vectord3 c{0, 0, 0};
  if (X.empty()) return c;
  for (const auto& row : X)
    for (size_t j = 0; j < k; ++j) c[j] += row[j];
  for (size_t j = 0; j < k; ++j) c[j] /= static_cast<double>(X.size());
  return c;
}

// Binary exponent of the largest finite magnitude among the values; 0 when there is none.
int LargestExponent(double largest)
{
  if (largest == 0 || !std::isfinite(largest)) return 0;
  int exponent = 0;
  std::frexp(largest, &exponent);
  return exponent;
}

// Largest finite magnitude among the first k columns.
template <class Rows>
double LargestMagnitude(const Rows& X, size_t k)
{
  double largest = 0;
  for (const auto& row : X)
    for (size_t j = 0; j < k; ++j)
      if (std::isfinite(row[j])) largest = std::max(largest, std::fabs(row[j]));
  return largest;
}

// Multiplies by 2^-exponent. A factor that is a normal power of two gives ldexp's exact
// result through one product, at a fraction of its cost; exponents beyond that range
// keep ldexp.
class PowerOfTwoScale {
public:
  explicit PowerOfTwoScale(int exponent)
      : exponent_(exponent), inRange_(std::abs(exponent) < 1000),
        factor_(inRange_ ? std::ldexp(1.0, -exponent) : 0.0)
  {
  }
  double operator()(double x) const { return inRange_ ? x * factor_ : std::ldexp(x, -exponent_); }

private:
  int exponent_;
  bool inRange_;
  double factor_;
};

// The squares are summed over offsets scaled by a power of two near the largest one,
// so that sizes of tiny or huge configurations neither underflow to 0 nor overflow.
template <class Rows>
double CentroidSize(const Rows& X, size_t k)
{
  const vectord3 c = Centroid(X, k);
  double largest = 0;
  for (const auto& row : X)
    for (size_t j = 0; j < k; ++j) {
      const double d = std::fabs(row[j] - c[j]);
      if (std::isfinite(d)) largest = std::max(largest, d);
    }
  const int exponent = LargestExponent(largest);
  const PowerOfTwoScale scale(exponent);
  double s = 0;
  for (const auto& row : X)
    for (size_t j = 0; j < k; ++j) {
      const double d = scale(row[j] - c[j]);
      s += d * d;
    }
  return std::ldexp(std::sqrt(s), exponent);
}

// V * D * U^T for the k x k factors of an SVD and the signs d.
T2DRealArray Compose(const T2DRealArray& V, const T1DRealVector& d, const T2DRealArray& U)
{
  const size_t k = d.size();
  T2DRealArray r = Zeros(k, k);
  for (size_t i = 0; i < k; ++i) {
    for (size_t j = 0; j < k; ++j) {
      double s = 0;
      for (size_t t = 0; t < k; ++t) s += V[i][t] * d[t] * U[j][t];
      r[i][j] = s;
    }
  }
  return r;
}

// Binary exponent of the largest finite offset of the points from c.
int OffsetExponent(const TVd3Array& points, const vectord3& c)
{
  double largest = 0;
  for (const auto& p : points)
    for (int j = 0; j < 3; ++j) {
      const double d = std::fabs(p[j] - c[j]);
      if (std::isfinite(d)) largest = std::max(largest, d);
    }
  return LargestExponent(largest);
}

}  // namespace

double RealMatrixDeterminant(const T2DRealArray& M)
{
  Require(M.size() >= 2 && M[0].size() >= 2 && M[1].size() >= 2, "RealMatrixDeterminant",
          "matrix smaller than 2x2");
  if (M.size() == 3) {
    Require(M[0].size() >= 3 && M[1].size() >= 3 && M[2].size() >= 3, "RealMatrixDeterminant",
            "3-row matrix with fewer than 3 columns");
    return M[0][0] * M[1][1] * M[2][2] + M[0][1] * M[1][2] * M[2][0] + M[0][2] * M[1][0] * M[2][1] -
           M[2][0] * M[1][1] * M[0][2] - M[2][1] * M[1][2] * M[0][0] - M[2][2] * M[1][0] * M[0][1];
  }
  return M[0][0] * M[1][1] - M[0][1] * M[1][0];
}

void RealMatrixOrthonormalize(T2DRealArray& M)
{
  const size_t k = M.size();
  Require(k <= 4, "RealMatrixOrthonormalize", "more than 4 rows");
  for (const auto& row : M)
    Require(row.size() >= k, "RealMatrixOrthonormalize", "matrix not square");
  TMatrix4d x = MatrixIdentity4x4D();
  for (size_t i = 0; i < k; ++i)
    for (size_t j = 0; j < k; ++j) x[4 * i + j] = M[i][j];
  for (int step = 0; step < 6; ++step) {
    const TMatrix4d inv = MatrixInverse4x4D(x);
    for (size_t i = 0; i < k; ++i)
      for (size_t j = 0; j < k; ++j) x[4 * i + j] = (x[4 * i + j] + inv[4 * j + i]) / 2;
  }
  for (size_t i = 0; i < k; ++i)
    for (size_t j = 0; j < k; ++j) M[i][j] = x[4 * i + j];
}

void ScaleToCentroidSize(const T2DRealArray& reference, T2DRealArray& X)
{
  const size_t k = Cols(X);
  Require(k <= 3 && Cols(reference) <= 3, "ScaleToCentroidSize", "more than 3 columns");
  for (const auto& row : X)
    Require(row.size() >= k, "ScaleToCentroidSize", "rows of unequal length");
  for (const auto& row : reference)
    Require(row.size() >= Cols(reference), "ScaleToCentroidSize", "rows of unequal length");
  const double f = CentroidSize(reference, Cols(reference)) / CentroidSize(X, k);
  for (auto& row : X)
    for (size_t j = 0; j < k; ++j) row[j] *= f;
}

T2DRealArray ProcrustesRotation(T2DRealArray C)
{
  const size_t k = C.size();
  Require(k >= 2 && k <= 3, "ProcrustesRotation", "coordinates per landmark not 2 or 3");
  for (const auto& row : C) Require(row.size() >= k, "ProcrustesRotation", "matrix not square");
  T1DRealVector w;
  T2DRealArray V;
  RealMatrixSVD(C, w, V, true);
  T1DRealVector d(k);
  for (size_t i = 0; i < k; ++i) d[i] = w[i] < 0 ? -1.0 : 1.0;
  T2DRealArray rot = Compose(V, d, C);
  RealMatrixOrthonormalize(rot);

  if (RealMatrixDeterminant(rot) < 0) {
    size_t m = k;
    // A rotation that leaves the third axis alone (flat 3D data): remove the
    // reflection within the plane instead of flipping out of it.
    if (k == 3 && rot[0][2] == 0 && rot[1][2] == 0 && rot[2][0] == 0 && rot[2][1] == 0 &&
        rot[2][2] == 1)
      m = 2;
    size_t s = 0;
    for (size_t i = 1; i < m; ++i)
      if (w[i] <= w[s]) s = i;
    d[s] = -d[s];
    rot = Compose(V, d, C);
    RealMatrixOrthonormalize(rot);
  }
  return rot;
}

namespace {

// The fit of ProcrustesFit for K coordinates, its passes over packed copies of A and B,
// which receive the results. The coordinate loops are unrolled so that each row's
// values stay in registers.
template <size_t K>
void FitPacked(T2DRealArray& A, T2DRealArray& B, T2DRealArray& R, double& sizeA, double& sizeB,
               int32_t options)
{
  Points<K> a = Pack<K>(A), b = Pack<K>(B);
  const vectord3 cA = Centroid(a, K), cB = Centroid(b, K);
  for (size_t i = 0; i < a.size(); ++i)
#pragma GCC unroll 3
    for (size_t j = 0; j < K; ++j) {
      a[i][j] -= cA[j];
      b[i][j] -= cB[j];
    }
  sizeA = CentroidSize(a, K);
  sizeB = CentroidSize(b, K);
  if (sizeA == 0 || sizeB == 0) {
    Unpack(a, A);
    Unpack(b, B);
    return;
  }

  double divisor = sizeB;
  if (options & kProcrustesKeepReferenceSize) {
    divisor = sizeB / sizeA;
  } else {
    for (auto& row : a)
#pragma GCC unroll 3
      for (double& v : row) v /= sizeA;
  }
  if (!(options & kProcrustesNoScaling))
    for (auto& row : b)
#pragma GCC unroll 3
      for (double& v : row) v /= divisor;

  // C = A^T B over the K coordinates; R = V D U^T from C = U diag(w) V^T. Unscaled
  // configurations may be huge or tiny: C is formed from copies scaled by powers of
  // two, a positive factor that changes neither U, V nor the reflection rule.
  const PowerOfTwoScale scaleA(LargestExponent(LargestMagnitude(a, K)));
  const PowerOfTwoScale scaleB(LargestExponent(LargestMagnitude(b, K)));
  double sums[K][K] = {};
  for (size_t i = 0; i < a.size(); ++i) {
    double p[K], q[K];
#pragma GCC unroll 3
    for (size_t j = 0; j < K; ++j) {
      p[j] = scaleA(a[i][j]);
      q[j] = scaleB(b[i][j]);
    }
#pragma GCC unroll 3
    for (size_t r = 0; r < K; ++r)
#pragma GCC unroll 3
      for (size_t c = 0; c < K; ++c) sums[r][c] += p[r] * q[c];
  }
  T2DRealArray C = Zeros(K, K);
  for (size_t r = 0; r < K; ++r)
    for (size_t c = 0; c < K; ++c) C[r][c] = sums[r][c];
  const T2DRealArray rot = ProcrustesRotation(std::move(C));
  double turn[K][K];
  for (size_t r = 0; r < K; ++r)
    for (size_t c = 0; c < K; ++c) turn[r][c] = rot[r][c];

  for (auto& row : b) {
    std::array<double, K> moved{};
#pragma GCC unroll 3
    for (size_t j = 0; j < K; ++j)
#pragma GCC unroll 3
      for (size_t t = 0; t < K; ++t) moved[j] += row[t] * turn[t][j];
    row = moved;
  }
  if (options & kProcrustesMoveToReference)
    for (auto& row : b)
#pragma GCC unroll 3
      for (size_t j = 0; j < K; ++j) row[j] += cA[j];
  if (options & kProcrustesRestoreReference)
    for (auto& row : a)
#pragma GCC unroll 3
      for (size_t j = 0; j < K; ++j) row[j] += cA[j];
  Unpack(a, A);
  Unpack(b, B);

  T2DRealArray result = Zeros(5, 3);
  for (size_t i = 0; i < K; ++i)
    for (size_t j = 0; j < K; ++j) result[i][j] = rot[i][j];
  for (size_t j = 0; j < 3; ++j) {
    result[3][j] = cB[j];
    result[4][j] = cA[j];
  }
  R = std::move(result);
}

}  // namespace

void ProcrustesFit(T2DRealArray& A, T2DRealArray& B, T2DRealArray& R, double& sizeA, double& sizeB,
                   int32_t options)
{
  const size_t n = A.size();
  Require(B.size() == n, "ProcrustesFit", "configurations with different landmark counts");
  sizeA = sizeB = 0;
  if (n == 0) return;
  const size_t k = A[0].size();
  Require(k >= 2 && k <= 3, "ProcrustesFit", "coordinates per landmark not 2 or 3");
  for (size_t i = 0; i < n; ++i)
    Require(A[i].size() >= k && B[i].size() >= k, "ProcrustesFit",
            "landmark with too few coordinates");
  if (k == 2)
    FitPacked<2>(A, B, R, sizeA, sizeB, options);
  else
    FitPacked<3>(A, B, R, sizeA, sizeB, options);
}

void RigidAlignPoints(const TVd3Array& P, const TVd3Array& Q, TMatrix4d& M)
{
  Require(P.size() == Q.size(), "RigidAlignPoints", "point lists of different length");
  M = MatrixIdentity4x4D();
  const size_t n = P.size();
  if (n == 0) return;
  vectord3 cP{0, 0, 0}, cQ{0, 0, 0};
  for (size_t i = 0; i < n; ++i)
    for (int j = 0; j < 3; ++j) {
      cP[j] += P[i][j];
      cQ[j] += Q[i][j];
    }
  for (int j = 0; j < 3; ++j) {
    cP[j] /= static_cast<double>(n);
    cQ[j] /= static_cast<double>(n);
  }
  // H is formed from offsets scaled by powers of two near their largest magnitude, so
  // that its products neither underflow for tiny coordinates nor overflow for huge
  // ones; a positive factor on H changes neither U, V nor the reflection rule.
  const int pExponent = OffsetExponent(P, cP), qExponent = OffsetExponent(Q, cQ);
  const PowerOfTwoScale scaleP(pExponent), scaleQ(qExponent);
  double h[3][3] = {};
  for (size_t i = 0; i < n; ++i) {
    const double p[3] = {scaleP(P[i][0] - cP[0]), scaleP(P[i][1] - cP[1]), scaleP(P[i][2] - cP[2])};
    const double q[3] = {scaleQ(Q[i][0] - cQ[0]), scaleQ(Q[i][1] - cQ[1]), scaleQ(Q[i][2] - cQ[2])};
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) h[a][b] += p[a] * q[b];
  }
  RigidAlignFromCovariance(h, cP, cQ, M);
}

void RigidAlignFromCovariance(const double (&h)[3][3], const vectord3& cP, const vectord3& cQ, TMatrix4d& M)
{
  T2DRealArray H = Zeros(3, 3);
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) H[a][b] = h[a][b];
  T1DRealVector w;
  T2DRealArray V;
  RealMatrixSVD(H, w, V, true);
  T1DRealVector d(3);
  for (int i = 0; i < 3; ++i) d[i] = w[i] >= 0 ? 1.0 : -1.0;
  T2DRealArray rot = Compose(V, d, H);
  if (RealMatrixDeterminant(rot) < 0) {
    size_t s = 0;
    for (size_t i = 1; i < 3; ++i)
      if (std::fabs(w[i]) < std::fabs(w[s])) s = i;
    d[s] = -d[s];
    rot = Compose(V, d, H);
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) M[4 * i + j] = rot[i][j];
    M[4 * i + 3] = 0;
  }
  for (int j = 0; j < 3; ++j) {
    double s = 0;
    for (int t = 0; t < 3; ++t) s += cQ[t] * rot[t][j];
    M[12 + j] = cP[j] - s;
  }
  M[15] = 1;
}
