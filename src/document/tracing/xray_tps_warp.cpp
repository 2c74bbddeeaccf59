#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "document/traced/dig_point.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/record_points.h"
#include "document/tracing/reference_shape.h"
#include "document/tracing/xray_type.h"
#include "math/geometry/vector_ops.h"
#include "math/linalg/thin_plate_spline.h"

namespace {

void CheckReferencePositions(TRadiograph& ref, const T1DIntegerArray& positions)
{
  for (int32_t j : positions)
    if (j < 0 || !ReferencePoint(ref, static_cast<size_t>(j)))
      throw std::out_of_range("ApplyTPS: landmark position " + std::to_string(j) +
                              " is outside the reference's point list");
}

// A point of this record with its new position (storing it makes the point valid).
struct TWarped {
  TDigPoint* point;
  vectord3 at;
};

}  // namespace

int32_t TRadiograph::ApplyTPS(TRadiograph* aRefRad, const T1DIntegerArray& fixedPts,
                              const T1DIntegerArray& affectedPts, T2DRealArray& Xinit,
                              T2DRealArray& Wmatrix, double amount, bool includeNotValid)
{
  if (!HasPointList(*this) || !aRefRad || aRefRad == this || fixedPts.empty()) return -1;
  const TXRayType* own = ReferenceTemplate(*this);
  const TXRayType* refType = ReferenceTemplate(*aRefRad);
  if (!own || !refType || own->name != refType->name) return -1;
  CheckPositions(*this, fixedPts, {}, "ApplyTPS");
  CheckPositions(*this, affectedPts, {}, "ApplyTPS");
  CheckReferencePositions(*aRefRad, fixedPts);
  CheckReferencePositions(*aRefRad, affectedPts);

  T2DRealArray source, target;
  bool plane = true;
  for (int32_t f : fixedPts) {
    TXRPoint& r = *ReferencePoint(*aRefRad, static_cast<size_t>(f));
    TDigPoint& s = *RecordPoint(*this, static_cast<size_t>(f));
    if (!r.GetValid() || !s.GetValid()) continue;
    const vectord3 from = PointCoords(r), to = PointCoords(s);
    source.push_back({from[0], from[1], from[2]});
    target.push_back({to[0], to[1], to[2]});
    plane = plane && from[2] == 0 && to[2] == 0;
  }
  // Without a pair the spline would carry every point to the origin.
  if (source.empty()) return -1;
  const int32_t dims = plane ? 2 : 3;
  if (plane) {
    for (auto& row : source) row.resize(2);
    for (auto& row : target) row.resize(2);
  }
  // Past this point a failure also empties Xinit and Wmatrix, so that no caller warps
  // other records by a stale spline.
  Xinit.clear();
  Wmatrix.clear();
  T2DRealArray W, work;
  if (TPSBuildMatrix(dims, source, target, W, work) < 0) return -1;

  // Every position is computed before any is stored, so that a spline giving a coordinate
  // that is not finite changes nothing.
  std::vector<TWarped> warped;
  for (int32_t a : affectedPts) {
    TXRPoint& p = *ReferencePoint(*aRefRad, static_cast<size_t>(a));
    TDigPoint& q = *RecordPoint(*this, static_cast<size_t>(a));
    if (!p.GetValid() || !(q.GetValid() || includeNotValid)) continue;
    const vectord3 from = PointCoords(p);
    vectord3 image{0, 0, 0};
    TPSWarpPoint(dims, from[0], from[1], from[2], image[0], image[1], image[2], source, W);
    vectord3 at = PointCoords(q);
    for (int32_t c = 0; c < dims; ++c) at[c] = from[c] + amount * (image[c] - from[c]);
    if (!VectorFinite3D(at)) return -1;
    warped.push_back({&q, at});
  }
  for (const TWarped& w : warped) w.point->SetXYZ(w.at[0], w.at[1], w.at[2]);
  Xinit = std::move(source);
  Wmatrix = std::move(W);
  FinishPointChange(*this);
  return 0;
}
