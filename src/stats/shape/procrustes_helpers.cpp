/*
 * Measures, centres, scales, averages and superimposes rows of landmark coordinates in place. One
 * centroid pass serves both measuring and moving, and the rotation is worked out by ProcrustesFit
 * on matrix copies whose result is written back to the row.
 */
#include "stats/shape/procrustes_helpers.h"

#include <cmath>

#include "math/linalg/procrustes.h"

namespace {

size_t PointsOf(const T1DRealVector& row, int32_t D)
{
  // An empty row is caught first because size() - 1 is unsigned and would wrap to a huge count.
  return row.empty() ? 0 : (row.size() - 1) / static_cast<size_t>(D);
}

// Subtracts the centroid from every point of row; answers the centroid size.
double Center(T1DRealVector& row, int32_t D, bool move)
{
  const size_t P = PointsOf(row, D), d = static_cast<size_t>(D);
  double c[3] = {0, 0, 0};
  for (size_t p = 0; p < P; ++p)
    for (size_t k = 0; k < d; ++k) c[k] += row[1 + p * d + k];
  for (size_t k = 0; k < d; ++k) c[k] /= static_cast<double>(P);
  double ss = 0;
  for (size_t p = 0; p < P; ++p)
    for (size_t k = 0; k < d; ++k) {
      // The centroid is complete before any point moves, so the size is the same with or without
      // move: (0,0) and (2,0) have centroid (1,0), ss = 1 + 1 and size 1.414.
      const double v = row[1 + p * d + k] - c[k];
      ss += v * v;
      if (move) row[1 + p * d + k] = v;
    }
  return std::sqrt(ss);
}

T2DRealArray Matrix(const T1DRealVector& row, int32_t D)
{
  const size_t P = PointsOf(row, D), d = static_cast<size_t>(D);
  T2DRealArray m(P, T1DRealVector(d));
  for (size_t p = 0; p < P; ++p)
    for (size_t k = 0; k < d; ++k) m[p][k] = row[1 + p * d + k];
  return m;
}

}  // namespace

void ComputeAverage(T2DRealArray& pointsArray, const T1DIntegerArray& groupsIdxVec, int32_t desti)
{
  const size_t L = pointsArray[0].size();
  const double m = static_cast<double>(groupsIdxVec.size());
  for (size_t c = 0; c < L; ++c) {
    double sum = 0;
    for (int32_t r : groupsIdxVec) sum += pointsArray[static_cast<size_t>(r)][c];
    // Stored only once the column's sum is complete, which is why desti may be among the averaged
    // rows.
    pointsArray[static_cast<size_t>(desti)][c] = sum / m;
  }
}

void ComputeSize(T2DRealArray& pointsArray, int32_t pcaDims, int32_t si)
{
  T1DRealVector& row = pointsArray[static_cast<size_t>(si)];
  row[0] = std::log(Center(row, pcaDims, false));
}

void CenterAndScale(T2DRealArray& pointsArray, int32_t pcaDims, int32_t si)
{
  T1DRealVector& row = pointsArray[static_cast<size_t>(si)];
  const double cs = Center(row, pcaDims, true);
  // A scaled row has size 1 and so log 0; keeping a recorded value stops a second call from losing
  // the original size.
  if (row[0] == 0) row[0] = std::log(cs);
  for (size_t j = 1; j < row.size(); ++j) row[j] /= cs;
}

void LeastSquaresRotation(T2DRealArray& pointsArray, int32_t pcaDims, int32_t si, int32_t ti)
{
  T1DRealVector& row = pointsArray[static_cast<size_t>(si)];
  T2DRealArray A = Matrix(pointsArray[static_cast<size_t>(ti)], pcaDims);
  T2DRealArray B = Matrix(row, pcaDims), R;
  double sizeA = 0, sizeB = 0;
  ProcrustesFit(A, B, R, sizeA, sizeB, 0);
  const size_t d = static_cast<size_t>(pcaDims);
  // Writing starts behind column 0, so the recorded size survives the fit.
  for (size_t p = 0; p < B.size(); ++p)
    for (size_t k = 0; k < d; ++k) row[1 + p * d + k] = B[p][k];
}
