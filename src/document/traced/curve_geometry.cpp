// Geometric queries of curves, answered on the sampled spline.

#include <cmath>
#include <limits>

#include "document/construct/fitted_axes.h"
#include "document/construct/point_sets.h"
#include "document/traced/dig_snake.h"
#include "math/geometry/vector_ops.h"

namespace {

vector3 SampleAt(const TLinkedPointList& s, size_t i)
{
  return {float(s[i]->GetX()), float(s[i]->GetY()), float(s[i]->GetZ())};
}

// The foot of p on the closest sample segment (the first of equally near ones), in
// single precision: the segment, the distance from its start to the foot, the foot.
struct TSegmentFoot {
  size_t segment = 0;
  float along = 0;
  vector3 at{};
};

// Each segment offers its clamped foot, and the smallest squared distance wins. On the segment
// from (0, 0, 0) to (10, 0, 0), p = (13, 4, 0) projects to 13, clamps to 10 and scores 9 + 16 =
// 25. Fewer than two samples give the default result, so the callers deal with those first.
TSegmentFoot ClosestOnSamples(const TLinkedPointList& s, const vector3& p)
{
  TSegmentFoot best;
  float bestD = std::numeric_limits<float>::max();
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    const vector3 a = SampleAt(s, i);
    const vector3 d = VectorSub3S(SampleAt(s, i + 1), a);
    const float len = VectorLength3S(d);
    vector3 foot = a;
    float t = 0;
    // Neighbouring samples may coincide; such a segment has no direction to normalise, and its
    // start serves as the foot.
    if (len != 0) {
      // The foot stays within the segment: t runs from 0 to the segment's length.
      const vector3 u = VectorNormalize3S(d);
      t = std::fmin(std::fmax(VectorDot3S(u, VectorSub3S(p, a)), 0.0f), len);
      foot = VectorAdd3S(a, VectorScale3S(u, t));
    }
    const vector3 r = VectorSub3S(p, foot);
    const float dist = VectorDot3S(r, r);
    if (dist < bestD) {
      bestD = dist;
      best = {i, VectorLength3S(VectorSub3S(foot, a)), foot};
    }
  }
  return best;
}

std::vector<TXRPoint*> Pointers(const TLinkedPointList& s)
{
  std::vector<TXRPoint*> list;
  list.reserve(s.size());
  for (const auto& p : s) list.push_back(p.get());
  return list;
}

vectord3 Coords(const TLinkedPointList& s, size_t i)
{
  return {s[i]->GetX(), s[i]->GetY(), s[i]->GetZ()};
}

// Index of the sample nearest to (x, y, z).
size_t NearestSample(const TLinkedPointList& s, double x, double y, double z)
{
  TXRPoint p;
  p.SetXYZ(x, y, z);
  return size_t(NearestPointIndex(Pointers(s), &p, 0));
}

}  // namespace

bool TDigSnake::TangentAtPt(double x, double y, double z, vectord3& v)
{
  if (!isDirty) return false;
  const TLinkedPointList s = PointsForActiveShape(SplineStep);
  if (s.size() < 2) return false;
  size_t k = NearestSample(s, x, y, z);
  // The last sample starts no segment, so the one before it is used: with 5 samples, k = 4 becomes
  // 3. The size test above keeps k from dropping below 0.
  if (k == s.size() - 1) --k;
  v = VectorNormalize3D(VectorSub3D(Coords(s, k + 1), Coords(s, k)));
  return true;
}

// Curvature is the angle between two segments on either side of the nearest sample, divided by the
// arc between their midpoints. With 11 samples, unit segments, k = 5 and step = 2, the walks stop
// at segments 2 and 7; the arc is 1/2 + 1/2 + 4 = 5, so an angle of 0.5 gives 0.1.
bool TDigSnake::CurvatureAtPt(double x, double y, double z, double step, double& curv)
{
  if (!isDirty) return false;
  const TLinkedPointList s = PointsForActiveShape(SplineStep);
  if (s.size() < 3) return false;
  const size_t k = NearestSample(s, x, y, z);
  auto segLength = [&](size_t i) { return VectorDistance3D(Coords(s, i), Coords(s, i + 1)); };
  // Segment i0 ends at or before k, segment i1 starts at or after it.
  size_t i0 = k > 0 ? k - 1 : 0, i1 = k < s.size() - 1 ? k : k - 1;
  for (double arc = 0; i0 > 0 && arc < step; --i0) arc += segLength(i0);
  for (double arc = 0; i1 + 2 < s.size() && arc < step; ++i1) arc += segLength(i1);
  // At either end of the curve both walks begin on the same segment; with a step of 0 they stay
  // there and no angle can be taken.
  if (i1 <= i0) return false;
  double arc = (segLength(i0) + segLength(i1)) / 2;
  for (size_t i = i0 + 1; i < i1; ++i) arc += segLength(i);
  if (arc <= 0) return false;
  const vectord3 t0 = VectorSub3D(Coords(s, i0 + 1), Coords(s, i0));
  const vectord3 t1 = VectorSub3D(Coords(s, i1 + 1), Coords(s, i1));
  curv = VectorAngle3D(t0, t1) / arc;
  return true;
}

bool TDigSnake::LengthAtPt(double x, double y, double z, vector3& v, float& theLength,
                           float& totalLength)
{
  v = {float(x), float(y), float(z)};
  theLength = 0;
  totalLength = 0;
  if (!isDirty) return false;
  T1DIntegerArray segments(1);
  const TLinkedPointList s = PointsForActiveShapeAndSegmentInfo(SplineStep, segments);
  if (s.empty()) return false;
  // A single sample has no length: v moves onto it, yet the answer is false, unlike in
  // ClosestToCurvePt.
  if (s.size() == 1) {
    v = SampleAt(s, 0);
    return false;
  }
  const TSegmentFoot foot = ClosestOnSamples(s, v);
  v = foot.at;
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    // At this moment totalLength covers just the segments before the foot. For lengths 3, 4 and 5
    // with the foot 1 into the second, theLength is 4 and totalLength ends at 12.
    if (i == foot.segment) theLength = totalLength + foot.along;
    totalLength += VectorLength3S(VectorSub3S(SampleAt(s, i + 1), SampleAt(s, i)));
  }
  return true;
}

bool TDigSnake::ClosestToCurvePt(double x, double y, double z, vectord3& v, int32_t& idx)
{
  v = {x, y, z};
  idx = 0;
  if (!isDirty) return false;
  T1DIntegerArray segments(1);
  const TLinkedPointList s = PointsForActiveShapeAndSegmentInfo(SplineStep, segments);
  if (s.empty()) return false;
  if (s.size() == 1) {
    v = Coords(s, 0);
    return true;
  }
  const TSegmentFoot foot = ClosestOnSamples(s, {float(x), float(y), float(z)});
  v = {foot.at[0], foot.at[1], foot.at[2]};
  // This end mark exceeds every possible foot.segment, so the search below always finds an entry.
  // With entries 0, 10, 20 and the foot on sample segment 12, the first larger entry is at j = 2
  // and idx becomes 1.
  segments.push_back(int32_t(s.size()) + 1);
  for (size_t j = 0; j < segments.size(); ++j)
    if (segments[j] > int32_t(foot.segment)) {
      idx = int32_t(j) - 1;
      break;
    }
  return true;
}

void TDigSnake::SelfAxis(vector3& v0, vector3& v1)
{
  T1DIntegerArray noSegments;
  const TLinkedPointList s =
      LinkedPointsOf(Polyspline()->SplinePointsCombi(SplineStep, noSegments));
  const std::vector<TXRPoint*> list = Pointers(s);
  double x = 0, y = 0, z = 0;
  AverageOfValidPoints(list, x, y, z);
  v0 = {float(x), float(y), float(z)};
  // The empty test must come first, as list.front() needs an element. Without samples or a
  // successful fit v1 keeps the caller's value, so a caller can preset it to detect a missing
  // axis.
  if (!s.empty() && ProjectOnBestFitLine(list, list.front(), 3, x, y, z))
    v1 = {float(x), float(y), float(z)};
}

bool TDigSnake::TracedOutline(TElementPoints& points, bool)
{
  if (!isDirty) return false;
  T1DIntegerArray noSegments;
  points.ownsPoints = true;
  AppendSamples(points, LinkedPointsOf(Polyspline()->SplinePointsCombi(SplineStep, noSegments)));
  return !points.list.empty();
}

// Samples are added after whatever coords already holds, and entries from before the call also
// count towards a true answer.
bool TDigSnake::TracedOutlineCoords(size_t, TVd3Array& coords)
{
  if (!isDirty) return false;
  T1DIntegerArray noSegments;
  for (const auto& s : LinkedPointsOf(Polyspline()->SplinePointsCombi(SplineStep, noSegments)))
    coords.push_back({s->GetX(), s->GetY(), s->GetZ()});
  return !coords.empty();
}
