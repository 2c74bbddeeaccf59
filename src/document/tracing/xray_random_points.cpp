/*
 * Scatters curve-sliding points at random along their curves while keeping their order on each
 * curve. For each distinct curve the points are collected with their length fractions, sorted by
 * fraction, given new fractions by RandomFractions and set to the positions WalkAlongCurve finds
 * for these. One generator serves all curves in turn, so a given seed repeats a result only with
 * the same input in the same order.
 */
#include <algorithm>
#include <random>
#include <span>
#include <vector>

#include "document/construct/curve_constructions.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/record_points.h"
#include "math/text/sorting.h"

namespace {

constexpr int32_t kXrayRandomPointsSlideOnCurve = 1;

// The valid curve-sliding points of one curve in entry order, with their fractions of the
// curve's length from its start; nothing when the curve has no length to walk.
struct TCurvePoints {
  std::vector<TDigPoint*> points;
  std::vector<float> u;
};

// The three arrays are read in step by index, so the caller passes their sizes to CheckPositions
// first.
TCurvePoints CollectOnCurve(TRadiograph& record, TDigSnake& curve, const T1DIntegerArray& landmarks,
                            const T1DIntegerArray& slidingAr,
                            const std::vector<TXRayElement*>& slidingObjAr)
{
  TCurvePoints found;
  for (size_t j = 0; j < landmarks.size(); ++j) {
    if (slidingObjAr[j] != &curve || slidingAr[j] != kXrayRandomPointsSlideOnCurve) continue;
    TDigPoint* p = RecordPoint(record, static_cast<size_t>(landmarks[j]));
    if (!p->GetValid()) continue;
    vector3 v{};
    float length = 0, total = 0;
    // One point that cannot be located discards the whole curve, because the others could not be
    // kept in order around it. The negated comparison also rejects a total that is not a number.
    if (!curve.LengthAtPt(p->GetX(), p->GetY(), p->GetZ(), v, length, total) || !(total > 0))
      return {};
    found.points.push_back(p);
    found.u.push_back(length / total);
  }
  return found;
}

// New fractions for points sorted along the curve: placed in a shuffled order, each
// uniformly between its nearest already placed neighbours (0 and 1 at the ends), so the
// order along the curve is kept.
std::vector<double> RandomFractions(size_t n, std::mt19937_64& generator)
{
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::vector<double> u(n);
  // Until a point is placed, its entry in u is a raw draw and not a position; the placed flags
  // tell the two apart.
  for (double& x : u) x = uniform(generator);
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  // With no points, n - 1 would wrap around to the largest size_t.
  if (n > 0) {
    std::uniform_int_distribution<size_t> pick(0, n - 1);
    for (size_t k = 0; k < n; ++k) std::swap(order[pick(generator)], order[pick(generator)]);
  }
  std::vector<bool> placed(n, false);
  for (size_t i : order) {
    double lo = 0, hi = 1;
    for (size_t k = i; k-- > 0;)
      if (placed[k]) {
        lo = u[k];
        break;
      }
    for (size_t k = i + 1; k < n; ++k)
      if (placed[k]) {
        hi = u[k];
        break;
      }
    // With draws 0.5, 0.4, 0.2 and order 1, 0, 2, the middle point goes to 0.4, the first to 0.4 *
    // 0.5 = 0.2 and the last to 0.4 + 0.6 * 0.2 = 0.52.
    u[i] = lo + (hi - lo) * u[i];
    placed[i] = true;
  }
  return u;
}

}  // namespace

int32_t TRadiograph::RandomizePoints(const T1DIntegerArray& landmarks,
                                     const T1DIntegerArray& slidingAr,
                                     const std::vector<TXRayElement*>& slidingObjAr, TRadChild*,
                                     TProgressGauge*, std::optional<uint64_t> seed)
{
  if (!HasPointList(*this)) return -1;
  CheckPositions(*this, landmarks, {slidingAr.size(), slidingObjAr.size()}, "RandomizePoints");
  std::mt19937_64 generator(seed ? *seed : std::random_device{}());
  // Each curve is listed once, however many points slide on it; a repeat would scatter its points
  // again.
  std::vector<TXRayElement*> curves;
  for (size_t j = 0; j < landmarks.size(); ++j)
    if (slidingObjAr[j] && std::find(curves.begin(), curves.end(), slidingObjAr[j]) == curves.end())
      curves.push_back(slidingObjAr[j]);

  for (TXRayElement* element : curves) {
    auto* curve = dynamic_cast<TDigSnake*>(element);
    if (!curve) continue;
    TCurvePoints on = CollectOnCurve(*this, *curve, landmarks, slidingAr, slidingObjAr);
    const int32_t n = static_cast<int32_t>(on.points.size());
    QuickSortSinglesWithList(std::span<float>(on.u), on.points, 0, n - 1);
    const std::vector<double> u = RandomFractions(on.points.size(), generator);
    for (size_t k = 0; k < on.points.size(); ++k) {
      double x = 0, y = 0, z = 0;
      // The walk is given thousandths of the length, so 0.52 becomes 520. A point whose walk fails
      // keeps its position.
      if (WalkAlongCurve(curve, nullptr, nullptr, u[k] * 1000, false, true, x, y, z))
        on.points[k]->SetXYZ(x, y, z);
    }
  }
  FinishPointChange(*this);
  return 0;
}
