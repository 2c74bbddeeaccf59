/*
 * Fits a thin-plate spline from a reference record to this dataset over the landmarks both have,
 * then uses it to place points and curves the dataset still lacks. One pair of mode bits picks
 * what feeds the fit, the other what gets placed. Pairs pass through TWarpPairs, which drops
 * repeated reference positions and decides between a plane and a spatial spline. Warped positions
 * are gathered and checked before the first one is written, and the changed dataset is then copied
 * to its template again.
 */
#include <algorithm>
#include <cmath>

#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/reference_shape.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "math/geometry/vector_ops.h"
#include "math/linalg/thin_plate_spline.h"

namespace {

constexpr uint8_t kPointPairs = 1, kCurvePairs = 2, kPlacePoints = 4, kPlaceCurves = 8;

// Reference positions closer than this (squared) to a stored one add no pair: the
// spline system would be singular.
constexpr double kSameSourceSquared = 1e-15;

// Landmark pairs: reference positions (source) and the dataset's (target).
struct TWarpPairs {
  T2DRealArray source, target;
  bool is3D = false;

  // Only the source is compared, so the first pair at a reference position wins. Points are added
  // before curves, hence a curve sample falling on a paired point is dropped together with its
  // target.
  void Add(const vectord3& s, const vectord3& t)
  {
    for (const auto& row : source) {
      double d = 0;
      for (size_t c = 0; c < 3; ++c) d += (row[c] - s[c]) * (row[c] - s[c]);
      if (d <= kSameSourceSquared) return;
    }
    source.push_back({s[0], s[1], s[2]});
    target.push_back({t[0], t[1], t[2]});
    // A single non-zero z on either side makes the whole fit three-dimensional.
    is3D = is3D || s[2] != 0 || t[2] != 0;
  }
};

bool HasPoints(const TDigSnake* curve)
{
  return curve && !curve->activePoints.empty();
}

// Both versions of a curve sampled at the same count of equally spaced positions, so that
// points correspond by arc length.
void AddCurvePairs(TDigSnake& own, TDigSnake& ref, TWarpPairs& pairs)
{
  // With 5 own points and 8 reference points both curves are sampled at 16 positions. If either
  // returns another count, index j would no longer mean the same place on both, so the curve adds
  // nothing.
  const int m = 2 * static_cast<int>(std::max(own.activePoints.size(), ref.activePoints.size()));
  TVd3Array ownSamples, refSamples;
  own.CreateDistributedPoints(ownSamples, m);
  ref.CreateDistributedPoints(refSamples, m);
  if (ownSamples.size() != static_cast<size_t>(m) || refSamples.size() != static_cast<size_t>(m))
    return;
  for (size_t j = 0; j < ownSamples.size(); ++j) pairs.Add(refSamples[j], ownSamples[j]);
}

// The spline's image of p, z 0 for a plane spline.
vectord3 Warp(int32_t dims, const vectord3& p, const T2DRealArray& source, const T2DRealArray& W)
{
  vectord3 out{0, 0, 0};
  TPSWarpPoint(dims, p[0], p[1], p[2], out[0], out[1], out[2], source, W);
  if (dims == 2) out[2] = 0;
  return out;
}

}  // namespace

bool TXRay::AutoDigitizeTPSWithCurves(TRadiograph* aRef, uint8_t mode)
{
  // One bit from each group is required: 5 fits on points and places points, while 3 places
  // nothing and 12 has nothing to fit, so both return false.
  if (!(mode & (kPointPairs | kCurvePairs)) || !(mode & (kPlacePoints | kPlaceCurves)))
    return false;
  if (!xRType) return false;
  // Without a reference record the dataset's own template takes that part.
  TRadiograph& ref = aRef ? *aRef : static_cast<TRadiograph&>(*xRType);
  const TXRayType* refType = ReferenceTemplate(ref);
  if (!refType || refType->name != xRType->name) return false;
  TransferTo();

  TWarpPairs pairs;
  if (mode & kPointPairs)
    for (size_t i = 0; i < Points.size(); ++i) {
      TXRPoint* r = ReferencePoint(ref, i);
      if (r && r->GetValid() && Points[i]->GetValid()) pairs.Add(PointCoords(*r), PointCoords(*Points[i]));
    }
  if (mode & kCurvePairs)
    for (size_t i = 0; i < Snakes.size(); ++i) {
      TDigSnake* r = ReferenceCurve(ref, i);
      // A curve feeds the fit only if it has points and isDirty is set. One with points but
      // isDirty clear is treated as not digitized, and the placing loop overwrites it.
      if (HasPoints(Snakes[i].get()) && Snakes[i]->isDirty && HasPoints(r))
        AddCurvePairs(*Snakes[i], *r, pairs);
    }
  // This counts distinct reference positions, after Add has dropped repeats. Four positions can
  // still be degenerate, which is why the result of TPSBuildMatrix is tested too.
  if (pairs.source.size() < 4) return false;
  const int32_t dims = pairs.is3D ? 3 : 2;
  if (dims == 2) {
    for (auto& row : pairs.source) row.resize(2);
    for (auto& row : pairs.target) row.resize(2);
  }
  T2DRealArray W, bending;
  if (TPSBuildMatrix(dims, pairs.source, pairs.target, W, bending) != 0) return false;

  // Every position is warped before any is stored, so that a spline giving a coordinate
  // that is not finite changes nothing.
  std::vector<std::pair<TXRPoint*, vectord3>> placed;
  if (mode & kPlacePoints)
    for (size_t i = 0; i < Points.size(); ++i) {
      TXRPoint* r = ReferencePoint(ref, i);
      if (!Points[i]->GetValid() && r && r->GetValid())
        placed.emplace_back(Points[i].get(), Warp(dims, PointCoords(*r), pairs.source, W));
    }
  std::vector<std::pair<TDigSnake*, TVd3Array>> curves;
  if (mode & kPlaceCurves)
    for (size_t i = 0; i < Snakes.size(); ++i) {
      TDigSnake* r = ReferenceCurve(ref, i);
      TDigSnake& own = *Snakes[i];
      if ((HasPoints(&own) && own.isDirty) || !HasPoints(r)) continue;
      TVd3Array warped;
      for (TXROwnedPoint* p : r->activePoints)
        warped.push_back(Warp(dims, PointCoords(*p), pairs.source, W));
      curves.emplace_back(&own, std::move(warped));
    }
  for (const auto& [point, at] : placed)
    if (!VectorFinite3D(at)) return false;
  for (const auto& [curve, at] : curves)
    if (!std::all_of(at.begin(), at.end(), VectorFinite3D)) return false;

  for (const auto& [point, at] : placed) point->SetXYZ(at[0], at[1], at[2]);
  for (const auto& [curve, at] : curves) {
    // The flag is read before the points are replaced and put back afterwards, so placing an
    // unmarked curve does not turn it into a landmark source for the next run.
    const bool digitized = curve->isDirty;
    curve->SetNumberOfPoints(static_cast<int>(at.size()));
    for (size_t j = 0; j < at.size(); ++j)
      curve->activePoints[j]->SetXYZ(at[j][0], at[j][1], at[j][2]);
    curve->isDirty = digitized;
  }
  TransferTo();
  CalculateBoundingCoords();
  SetDirty(true, d_DigitizeDirtyPoint, "");
  return true;
}
