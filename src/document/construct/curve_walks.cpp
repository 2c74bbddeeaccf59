/*
 * Derives single points from an outline: one for a whole stretch, one at a given distance, the
 * vertex with the strongest or weakest turn, and one vertex of a thinned copy. Each construction
 * fetches the outline without separators, so no null entry reaches the coordinate reads, and then
 * resolves start and end to the nearest vertices. WalkAlongCurve alone distinguishes open from
 * closed outlines; the others step through StretchIndices, which wraps past the ends either way.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "document/construct/curve_constructions.h"
#include "document/construct/curve_points.h"
#include "document/construct/point_sets.h"
#include "math/geometry/vector_ops.h"

namespace {

int LastIndex(const TElementPoints& outline)
{
  return static_cast<int>(outline.list.size()) - 1;
}

// The stretch between the vertices nearest to start and end (defaults 0 and the last).
std::vector<TXRPoint*> Stretch(const TElementPoints& outline, TXRPoint* start, TXRPoint* end,
                               bool reverse)
{
  const int s = StretchIndex(outline.list, start, 0);
  const int e = StretchIndex(outline.list, end, LastIndex(outline));
  std::vector<TXRPoint*> stretch;
  // In reverse the stretch runs down from s and wraps below 0: with 10 vertices, s = 2 and e = 8
  // give 2, 1, 0, 9, 8.
  for (int i : StretchIndices(LastIndex(outline) + 1, s, e, reverse ? -1 : 1))
    stretch.push_back(outline.list[static_cast<size_t>(i)]);
  return stretch;
}

// Vertex indices of a walk from s to e in direction dir, as WalkAlongCurve describes: a
// closed outline wraps (all the way round when s = e), an open one stops at e.
std::vector<int> WalkIndices(int count, int s, int e, int dir, bool closed)
{
  std::vector<int> path{s};
  if (closed) {
    int i = s;
    // The test comes after the step, so s = e makes a full turn instead of stopping at once: count
    // 5 with s = e = 2 going forward gives 2, 3, 4, 0, 1, 2.
    do {
      i = (i + dir + count) % count;
      path.push_back(i);
    } while (i != e);
    return path;
  }
  // When e lies behind s in the walking direction, nothing is added and the path is s alone.
  for (int i = s + dir; dir > 0 ? i <= e : i >= e; i += dir) path.push_back(i);
  return path;
}

}  // namespace

bool CenterOfCurveSegment(TXRayElement* element, TXRPoint* start, TXRPoint* end, bool reverse,
                          double& x, double& y, double& z)
{
  TElementPoints outline;
  if (!CurvePointsOfElement(element, outline, true)) return false;
  BoundingMarkerPos3D(Stretch(outline, start, end, reverse), 13, x, y, z);
  return true;
}

bool WalkAlongCurve(TXRayElement* element, TXRPoint* start, TXRPoint* end, double value,
                    bool reverse, bool relative, double& x, double& y, double& z)
{
  TElementPoints outline;
  if (!CurvePointsOfElement(element, outline, true)) return false;
  const std::vector<TXRPoint*>& pts = outline.list;
  const int last = LastIndex(outline);
  // Closed means that the first and last points have exactly equal coordinates. A walk across that
  // seam gains a segment of length 0, which leaves the distances unchanged.
  const bool closed = PointCoords(pts.front()) == PointCoords(pts.back());
  const int dir = reverse ? -1 : 1;
  const int s = StretchIndex(pts, start, reverse ? last : 0);
  const int e = StretchIndex(pts, end, reverse ? 0 : last);
  TVd3Array path;
  for (int i : WalkIndices(last + 1, s, e, dir, closed))
    path.push_back(PointCoords(pts[static_cast<size_t>(i)]));

  vectord3 result = path.front();
  if (path.size() >= 2) {
    double total = 0;
    for (size_t i = 1; i < path.size(); ++i) total += VectorDistance3D(path[i - 1], path[i]);
    // A relative value counts thousandths of the path length: 250 on a path of length 80 gives 20.
    // The sign of value is dropped; reverse alone sets the direction.
    const double f = relative ? std::fabs(value) * total / 1000 : std::fabs(value);
    double before = 0, length = 0;
    size_t seg = 1;
    for (; seg < path.size(); ++seg) {
      length = VectorDistance3D(path[seg - 1], path[seg]);
      // The last segment is taken even when f lies beyond it, so the result then runs on along
      // that segment's line. With segments 3 and 4 and f = 9, fraction is (9 - 3) / 4 = 1.5, which
      // is 2 units past the end.
      if (before + length >= f || seg + 1 == path.size()) break;
      before += length;
    }
    const double fraction = length == 0 ? 0 : (f - before) / length;
    result =
        VectorAdd3D(path[seg - 1], VectorScale3D(VectorSub3D(path[seg], path[seg - 1]), fraction));
  }
  PutCoords(result, x, y, z);
  return true;
}

bool CurvatureExtremeOnCurve(TXRayElement* element, TXRPoint* start, TXRPoint* end, bool reverse,
                             bool highest, double& x, double& y, double& z)
{
  TElementPoints outline;
  if (!CurvePointsOfElement(element, outline, true)) return false;
  const std::vector<TXRPoint*> stretch = Stretch(outline, start, end, reverse);
  TXRPoint* best = stretch.front();
  // The angle is the turn between the incoming and outgoing steps: 0 for straight on, pi for
  // doubling back. The comparisons below are strict, so the first of equal vertices wins, and the
  // start vertex stands when no inner vertex beats this limit.
  double bestAngle = highest ? 0 : std::numbers::pi;
  for (size_t i = 1; i + 1 < stretch.size(); ++i) {
    const vectord3 p = PointCoords(stretch[i]);
    const vectord3 d1 = VectorSub3D(p, PointCoords(stretch[i - 1]));
    const vectord3 d2 = VectorSub3D(PointCoords(stretch[i + 1]), p);
    const double norms = std::sqrt(VectorDot3D(d1, d1) * VectorDot3D(d2, d2));
    // A repeated point gives a step without direction, and the division below would be by 0.
    if (norms == 0) continue;
    // Clamped so that rounding on a straight run cannot make a straight vertex NaN.
    const double angle = std::acos(std::clamp(VectorDot3D(d1, d2) / norms, -1.0, 1.0));
    if (std::isnan(angle)) continue;
    if (highest ? angle > bestAngle : angle < bestAngle) {
      bestAngle = angle;
      best = stretch[i];
    }
  }
  PutCoords(PointCoords(best), x, y, z);
  return true;
}

bool DecimatedCurvePoint(TXRayElement* element, TXRPoint* start, TXRPoint* end, int k, int n,
                         bool reverse, double& x, double& y, double& z)
{
  // k counts from 1. With n at least 3, the thinning loop runs only while m is 4 or more, so an
  // inner vertex is there to drop and both ends survive.
  if (n < 3 || k < 1 || k > n) return false;
  TElementPoints outline;
  if (!CurvePointsOfElement(element, outline, true)) return false;
  const int last = LastIndex(outline);
  const int s = StretchIndex(outline.list, start, reverse ? last : 0);
  const int e = StretchIndex(outline.list, end, reverse ? 0 : last);
  TVd3Array p;
  for (int i : StretchIndices(last + 1, s, e, reverse ? -1 : 1))
    p.push_back(PointCoords(outline.list[static_cast<size_t>(i)]));
  int m = static_cast<int>(p.size());
  if (m < n) {
    // With too few vertices, k is scaled to the count instead: k = 4, n = 10, m = 5 gives 2, so
    // index 1. A small k can round to 0, which leaves no vertex and answers false.
    const int index = static_cast<int>(std::nearbyint(static_cast<double>(k) / n * m)) - 1;
    if (index < 0) return false;
    PutCoords(p[static_cast<size_t>(index)], x, y, z);
    return true;
  }
  // Weight: |(p[i] - p[i-1]) x (p[i+1] - p[i-1])|^2, four times the squared triangle area.
  auto weight = [&p](int i) {
    const vectord3 c = VectorCross3D(VectorSub3D(p[i], p[i - 1]), VectorSub3D(p[i + 1], p[i - 1]));
    return VectorDot3D(c, c);
  };
  std::vector<double> w(static_cast<size_t>(m), 0.0);
  for (int i = 1; i <= m - 2; ++i) w[i] = weight(i);
  while (m > n) {
    // The smallest triangle goes first, the lowest index on a tie; vertices on a straight run
    // weigh 0 or nearly so.
    int drop = 1;
    for (int i = 2; i <= m - 2; ++i)
      if (w[i] < w[drop]) drop = i;
    p.erase(p.begin() + drop);
    w.erase(w.begin() + drop);
    --m;
    // After the erase, the dropped vertex's neighbours sit at drop - 1 and drop, and only their
    // triangles have changed. The guards keep weight away from the two ends, where it would read
    // outside p.
    if (drop - 1 >= 1) w[drop - 1] = weight(drop - 1);
    if (drop <= m - 2) w[drop] = weight(drop);
  }
  PutCoords(p[static_cast<size_t>(k - 1)], x, y, z);
  return true;
}
