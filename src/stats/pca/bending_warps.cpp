/*
 * Splits the bending energy of the consensus into eigenvalues and principal warps, then projects
 * each dataset's deviation from the consensus onto the warps.
 */
#include "stats/pca/bending_warps.h"

#include <cmath>

#include "math/linalg/thin_plate_spline.h"
#include "math/linalg/svd.h"

void ComputeBendingWarps(const TDatasetTable& table, bool scores, TBendingWarps& warps)
{
  warps = TBendingWarps();
  const size_t n = static_cast<size_t>(table.PointCount), d = static_cast<size_t>(table.Dims);
  T2DRealArray consensus(n, T1DRealVector(d));
  for (size_t i = 0; i < n; ++i)
    for (size_t c = 0; c < d; ++c) consensus[i][c] = table.Coord(0, static_cast<int32_t>(i * d + c));
  if (TPSInverseMatrix(table.Dims, consensus, warps.InverseSplineMatrix) != 0) return;

  // The bending energy matrix is semi-definite (the kernels are conditionally definite),
  // so its singular vectors are its eigenvectors; the sign of the eigenvalues is that of
  // its trace.
  T2DRealArray B(n, T1DRealVector(n));
  double trace = 0;
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j) B[i][j] = warps.InverseSplineMatrix[i][j];
    trace += B[i][i];
  }
  T2DRealArray V;
  RealMatrixSVD(B, warps.BendingEigenvalues, V, true);
  // The decomposition gives magnitudes only: with a negative trace, 3 and 1 become -3 and -1.
  if (trace < 0)
    for (double& v : warps.BendingEigenvalues) v = -v;
  // An eigenvector's sign is arbitrary, so its largest entry is made positive: (0.6, -0.8) becomes
  // (-0.6, 0.8).
  for (size_t k = 0; k < n; ++k) {
    size_t big = 0;
    for (size_t i = 1; i < n; ++i)
      if (std::fabs(V[i][k]) > std::fabs(V[big][k])) big = i;
    if (V[big][k] < 0)
      for (size_t i = 0; i < n; ++i) V[i][k] = -V[i][k];
  }
  warps.PrincipalWarps.assign(n + d + 1, T1DRealVector(n, 0.0));
  for (size_t i = 0; i < n; ++i)
    for (size_t k = 0; k < n; ++k) warps.PrincipalWarps[i][k] = V[i][k];
  // With fewer than d + 1 landmarks the unsigned subtraction below would wrap around.
  if (!scores || n < d + 1) return;

  // The d + 1 affine directions have eigenvalue zero and so come last; 10 landmarks in 2D keep 7
  // warps.
  const size_t N = static_cast<size_t>(table.Count()), kept = n - d - 1;
  const double scale = 1 / std::sqrt(static_cast<double>(N));
  warps.PartialWarpScores.assign(d, T2DRealArray(N, T1DRealVector(kept, 0.0)));
  for (size_t c = 0; c < d; ++c)
    for (size_t r = 0; r < N; ++r)
      for (size_t k = 0; k < kept; ++k) {
        double sum = 0;
        for (size_t q = 0; q < n; ++q) {
          // Coordinates are interleaved by landmark: in 2D, y of landmark 3 (from 0) is column 7.
          // Row 0 is the consensus, hence r + 1.
          const int32_t j = static_cast<int32_t>(q * d + c);
          sum += (table.Coord(r + 1, j) - table.Coord(0, j)) * V[q][k];
        }
        warps.PartialWarpScores[c][r][k] = sum * scale;
      }
}
