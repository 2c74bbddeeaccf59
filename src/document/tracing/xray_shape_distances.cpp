#include <cmath>

#include "document/traced/dig_point.h"
#include "document/tracing/reference_shape.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "math/linalg/dense_matrix.h"
#include "math/linalg/procrustes.h"
#include "math/linalg/thin_plate_spline.h"

namespace {

// Corresponding landmark rows of the reference and of the dataset, dims columns each.
struct TLandmarkPairs {
  T2DRealArray reference, dataset;
  int32_t dims = 2;
};

T1DRealVector Coordinates(TXRPoint& p)
{
  return {p.GetX(), p.GetY(), p.GetZ()};
}

bool AllRowsEqual(const T2DRealArray& rows)
{
  for (const auto& row : rows)
    if (row != rows.front()) return false;
  return true;
}

// Fills pairs from the listed landmarks; false when no measure can be computed: no
// reference, one of another template, fewer than three valid pairs, or all of the
// dataset's landmarks at one place (no size to scale by, no shape to compare).
bool PairLandmarks(TXRay& dataset, TRadiograph* ref, const T1DIntegerArray& landmarks,
                   TLandmarkPairs& pairs)
{
  if (!ref || landmarks.empty()) return false;
  const TXRayType* own = dataset.xRType;
  const TXRayType* other = ReferenceTemplate(*ref);
  if (!own || !other || own->name != other->name) return false;
  bool flat = true;
  for (int32_t index : landmarks) {
    const size_t j = static_cast<size_t>(index);
    TXRPoint& point = *dataset.Points.at(j);
    TXRPoint* refPoint = ReferencePoint(*ref, j);
    if (!refPoint || !refPoint->GetValid() || !point.GetValid()) continue;
    pairs.reference.push_back(Coordinates(*refPoint));
    pairs.dataset.push_back(Coordinates(point));
    flat = flat && pairs.reference.back()[2] == 0 && pairs.dataset.back()[2] == 0;
  }
  if (pairs.dataset.size() < 3 || AllRowsEqual(pairs.dataset)) return false;
  pairs.dims = flat ? 2 : 3;
  if (flat) {
    for (auto& row : pairs.reference) row.resize(2);
    for (auto& row : pairs.dataset) row.resize(2);
  }
  return true;
}

}  // namespace

int32_t TXRay::CalculateBendingEnergy(TRadiograph* aRefRad, const T1DIntegerArray& landmarks,
                                      bool normalized, double& bendingE0)
{
  TLandmarkPairs pairs;
  if (!PairLandmarks(*this, aRefRad, landmarks, pairs)) return -1;
  if (normalized) {
    ScaleToCentroidSize(pairs.reference, pairs.dataset);
    // Sizes far apart can overflow the scaled coordinates.
    if (!RealMatrixAllFinite(pairs.dataset)) return -1;
  }
  T2DRealArray W, B;
  const int32_t built = TPSBuildMatrix(pairs.dims, pairs.reference, {}, W, B);
  if (built == -2) return -2;
  if (built != 0) return -1;
  const double energy = TPSBendingEnergy(pairs.dataset, B);
  if (!std::isfinite(energy)) return -1;
  bendingE0 = energy;
  return 0;
}

int32_t TXRay::CalculateProcrustesDistance(TRadiograph* aRefRad, const T1DIntegerArray& landmarks,
                                           double& PDistance)
{
  TLandmarkPairs pairs;
  if (!PairLandmarks(*this, aRefRad, landmarks, pairs)) return -1;
  T2DRealArray R;
  double sizeReference = 0, sizeDataset = 0;
  ProcrustesFit(pairs.reference, pairs.dataset, R, sizeReference, sizeDataset, 0);
  if (sizeReference == 0 || sizeDataset == 0) return -1;
  double sum = 0;
  for (size_t i = 0; i < pairs.dataset.size(); ++i)
    for (size_t c = 0; c < static_cast<size_t>(pairs.dims); ++c) {
      const double d = pairs.dataset[i][c] - pairs.reference[i][c];
      sum += d * d;
    }
  if (!std::isfinite(sum)) return -1;
  PDistance = std::sqrt(sum);
  return 0;
}
