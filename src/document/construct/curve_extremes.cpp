/*
 * Finds the vertex of an outline that lies farthest along a direction, and the point where a ray
 * from a landmark meets the outline. The extreme searches differ only in their direction, taken
 * from two reference points or from the outline's own axis; TurnedDirection rotates it and
 * ExtremeAlong walks the stretch. The outline has to be fetched successfully before anything else,
 * since the later steps index its points.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "document/construct/curve_constructions.h"
#include "document/construct/curve_points.h"
#include "document/construct/fitted_axes.h"
#include "document/construct/point_constructions.h"
#include "document/construct/point_sets.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/rotation_builders.h"
#include "math/geometry/vector_ops.h"

namespace {

// Tenths of a degree to radians.
double AngleRadians(double tenthsOfDegree)
{
  return tenthsOfDegree / 10 * std::numbers::pi / 180;
}

// Unit direction a -> b after both are turned by angle (tenths of a degree) about the z
// axis through the origin, in single precision; false when it has no length.
bool TurnedDirection(const vectord3& a, const vectord3& b, double angle, vector3& u)
{
  // Both points turn about the origin and are then subtracted, so the common offset drops out and
  // only the turned direction remains.
  const TMatrix4d turn =
      MatrixRotationAboutLine4x4D({0, 0, 0, 1}, {0, 0, 1, 1}, AngleRadians(angle), false);
  const auto single = [](const vectord3& v) {
    return vector3{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
  };
  const vector3 d =
      VectorSub3S(MatrixTransformPoint3S(single(b), turn), MatrixTransformPoint3S(single(a), turn));
  // Coinciding points have no direction, and the test must come before the normalization, which
  // would divide by zero.
  if (VectorLength3S(d) == 0) return false;
  u = VectorNormalize3S(d);
  return true;
}

// The farthest vertex along u of the stretch from start to end (reversed with reverse).
void ExtremeAlong(const TElementPoints& outline, TXRPoint* start, TXRPoint* end, const vector3& u,
                  bool reverse, bool global, double& x, double& y, double& z)
{
  const int count = static_cast<int>(outline.list.size());
  const int s = StretchIndex(outline.list, start, 0);
  const int e = StretchIndex(outline.list, end, count - 1);
  std::vector<int> path = StretchIndices(count, s, e, 1);
  // The forward stretch is built first and then flipped, so reverse visits the same vertices from
  // end to start: 2, 3, 4, 5 becomes 5, 4, 3, 2. This decides which peak or which of several equal
  // vertices is met first.
  if (reverse) std::reverse(path.begin(), path.end());
  const auto project = [&](int i) {
    TXRPoint* p = outline.list[static_cast<size_t>(i)];
    return u[0] * p->GetX() + u[1] * p->GetY() + u[2] * p->GetZ();
  };
  double K = project(path[0]);
  size_t chosen = 0;
  if (global) {
    for (size_t i = 1; i < path.size(); ++i) {
      const double q = static_cast<float>(project(path[i]));
      // The strict comparison keeps the earlier vertex when later projections only equal the
      // maximum.
      if (q > K) {
        K = q;
        chosen = i;
      }
    }
  } else {
    while (chosen + 1 < path.size()) {
      const double q = static_cast<float>(project(path[chosen + 1]));
      // Equal values do not stop the walk, so a plateau yields its last vertex. Projections 1, 3,
      // 3, 2, 9 give the third vertex here, while the global search gives the fifth.
      if (q < K) break;
      K = q;
      ++chosen;
    }
  }
  TXRPoint* p = outline.list[static_cast<size_t>(path[chosen])];
  x = p->GetX();
  y = p->GetY();
  z = p->GetZ();
}

// dirA and dirB when both are usable, else the x axis.
void ReferencePoints(TXRPoint* dirA, TXRPoint* dirB, vectord3& a, vectord3& b)
{
  a = {0, 0, 0};
  b = {1, 0, 0};
  // Both points are needed; with just one usable the x axis is taken. Two usable points at the
  // same place are still accepted here, and TurnedDirection then reports failure.
  if (UsablePoint(dirA) && UsablePoint(dirB)) {
    a = PointCoords(dirA);
    b = PointCoords(dirB);
  }
}

}  // namespace

bool RotatedReferenceDirection(TXRPoint* dirA, TXRPoint* dirB, double angle, double& x, double& y,
                               double& z)
{
  vectord3 a, b;
  ReferencePoints(dirA, dirB, a, b);
  vector3 u;
  if (!TurnedDirection(a, b, angle, u)) return false;
  x = u[0];
  y = u[1];
  z = u[2];
  return true;
}

bool ExtremePointOnCurve(TXRayElement* element, const TExtremeSearch& search, double& x, double& y,
                         double& z)
{
  TElementPoints outline;
  if (!CurvePointsOfElement(element, outline, true)) return false;
  vectord3 a, b;
  ReferencePoints(search.dirA, search.dirB, a, b);
  vector3 u;
  if (!TurnedDirection(a, b, search.angle, u)) return false;
  ExtremeAlong(outline, search.start, search.end, u, search.reverse, search.global, x, y, z);
  return true;
}

bool SelfExtremePointOnCurve(TXRayElement* element, TXRPoint* start, TXRPoint* end, double angle,
                             bool reverse, bool global, double& x, double& y, double& z)
{
  TElementPoints outline;
  if (!CurvePointsOfElement(element, outline, true)) return false;
  vectord3 mean, foot;
  AverageOfValidPoints(outline.list, mean[0], mean[1], mean[2]);
  // The first point decides which way the axis points, so an outline stored in reverse order can
  // give the opposite extreme. If its foot falls on the mean, TurnedDirection finds no length and
  // the search fails.
  if (!ProjectOnBestFitLine(outline.list, outline.list.front(), 3, foot[0], foot[1], foot[2]))
    return false;
  vector3 u;
  if (!TurnedDirection(mean, foot, angle, u)) return false;
  ExtremeAlong(outline, start, end, u, reverse, global, x, y, z);
  return true;
}

bool CurveRayIntersection(TXRayElement* element, TXRPoint* P, TXRPoint* dirA, TXRPoint* dirB,
                          double angle, double& x, double& y, double& z)
{
  TElementPoints outline;
  if (!CurvePointsOfElement(element, outline, true)) return false;
  if (!UsablePoint(P)) return false;
  const vectord3 p = PointCoords(P);
  vectord3 d{1, 0, 0};
  if (UsablePoint(dirA) && UsablePoint(dirB)) {
    const vectord3 ab = VectorSub3D(PointCoords(dirB), PointCoords(dirA));
    // Unlike in the extreme searches, nearly coinciding reference points do not fail here but
    // leave the +x direction in place.
    if (VectorLength3D(ab) >= 1e-12) d = ab;
  }
  // Q is a second point on the ray, turned about P in the x-y plane, so the z part of d is kept.
  // Its distance from P does not matter, because only the direction is used.
  TXRPoint Q;
  Q.SetXYZ(p[0] + d[0], p[1] + d[1], p[2] + d[2]);
  Q.Rotate(AngleRadians(angle), {p[0], p[1]});
  const vectord3 r = VectorSub3D(PointCoords(&Q), p);
  // The largest component of r is the divisor in the test for crossings behind P, which avoids
  // dividing by a component at or near zero.
  int axis = 0;
  for (int i = 1; i < 3; ++i)
    if (std::fabs(r[i]) > std::fabs(r[axis])) axis = i;

  const std::vector<TXRPoint*>& pts = outline.list;
  double best = std::numeric_limits<double>::infinity();
  bool found = false;
  // Only consecutive points form segments, so a closed outline has its closing edge tested only if
  // the first point is repeated at the end.
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    vectord3 X;
    double gap;
    if (!LineIntersection3D(P, &Q, pts[i], pts[i + 1], false, true, X[0], X[1], X[2], gap))
      continue;
    const double distance = VectorDistance3D(p, X);
    // The quotient is positive ahead of P and negative behind it: with r[axis] = -2, an offset of
    // -4 gives 2 and counts, while +4 gives -2 and does not. A crossing at P itself gives 0 and
    // counts.
    if (distance < best && (X[axis] - p[axis]) / r[axis] >= 0) {
      best = distance;
      x = X[0];
      y = X[1];
      z = X[2];
      found = true;
    }
  }
  return found;
}
