/*
 * Builds points from a few others by vector algebra, and measures distances and in-plane angles. A
 * construction tests its points, copies their coordinates into vectors, rejects degenerate
 * geometry before dividing, and then writes its outputs. The two line projections and the mirror
 * image share FootOnLine, while AngleBisectorPoint2D joins LineIntersection3D with
 * AngleBetweenLines2D. The measures at the end test nothing and rely on their callers for usable
 * points.
 */
#include "document/construct/point_constructions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "document/elements/xray_point.h"
#include "math/geometry/vector_ops.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Foot of the perpendicular from p to the line through a and b; false when a = b.
bool FootOnLine(const vectord3& p, const vectord3& a, const vectord3& b, vectord3& foot)
{
  const vectord3 u = VectorSub3D(a, b);
  const double t = VectorDot3D(u, u);
  if (t == 0) return false;
  // s counts from a in units of a - b, so it is negative towards b. For a = (0,0,0), b = (4,0,0),
  // p = (1,3,0): u = (-4,0,0), s = -4 / 16 = -0.25 and the foot is (1,0,0).
  const double s = VectorDot3D(u, VectorSub3D(p, a)) / t;
  foot = VectorAdd3D(a, VectorScale3D(u, s));
  return true;
}

}  // namespace

bool MidpointOfPoints(TXRPoint* A, TXRPoint* B, double& x, double& y, double& z)
{
  if (!UsablePoint(A) || !UsablePoint(B)) return false;
  PutCoords(VectorScale3D(VectorAdd3D(PointCoords(A), PointCoords(B)), 0.5), x, y, z);
  return true;
}

bool OffsetPointAlongLine(double d, TXRPoint* A, TXRPoint* B, TXRPoint* P, double& x, double& y,
                          double& z)
{
  if (!UsablePoint(A) || !UsablePoint(B) || !UsablePoint(P)) return false;
  const vectord3 u = VectorSub3D(PointCoords(B), PointCoords(A));
  const double length = VectorLength3D(u);
  // Written as a negated comparison so that a NaN length is refused too.
  if (!(length > 0)) return false;
  // Dividing by length makes d a distance: with B - A = (3,4,0) and d = 10 the factor is 2 and the
  // shift (6,8,0). A negative d moves from B towards A.
  PutCoords(VectorAdd3D(PointCoords(P), VectorScale3D(u, d / length)), x, y, z);
  return true;
}

bool PerpendicularPointToLine(double d, TXRPoint* A, TXRPoint* B, TXRPoint* P, double& x, double& y,
                              double& z)
{
  if (!UsablePoint(A) || !UsablePoint(B) || !UsablePoint(P)) return false;
  const vectord3 a = PointCoords(A), b = PointCoords(B), p = PointCoords(P);
  const vectord3 u = VectorSub3D(b, a);
  const double t = VectorDot3D(u, u);
  if (t == 0) return false;
  const double s = VectorDot3D(u, VectorSub3D(p, b)) / t;
  const vectord3 foot = VectorAdd3D(b, VectorScale3D(u, s));
  vectord3 dir = VectorSub3D(foot, p);
  // With P on the line, foot - p is 0 or mere rounding noise, and scaling it to length d would
  // give an arbitrary direction. The replacement is perpendicular to u, as -u.y * u.x + u.x * u.y
  // = 0.
  constexpr double kOnLine = 1e-12;
  if (std::fabs(dir[0]) < kOnLine && std::fabs(dir[1]) < kOnLine && std::fabs(dir[2]) < kOnLine)
    dir = {-u[1], u[0], 0};
  const double length = VectorLength3D(dir);
  // P on a line along the z axis has no in-plane normal.
  if (length == 0) return false;
  PutCoords(VectorAdd3D(p, VectorScale3D(dir, d / length)), x, y, z);
  return true;
}

bool ProjectPointOnLine3D(TXRPoint* P, TXRPoint* A, TXRPoint* B, double& x, double& y, double& z)
{
  if (!UsablePoint(P) || !UsablePoint(A) || !UsablePoint(B)) return false;
  vectord3 foot;
  if (!FootOnLine(PointCoords(P), PointCoords(A), PointCoords(B), foot)) return false;
  PutCoords(foot, x, y, z);
  return true;
}

bool ProjectPointOnLineRec(const TValidPoint3D& P, const TValidPoint3D& A, const TValidPoint3D& B,
                           double& x, double& y, double& z)
{
  if (!P.valid || !A.valid || !B.valid) return false;
  vectord3 foot;
  if (!FootOnLine({P.x, P.y, P.z}, {A.x, A.y, A.z}, {B.x, B.y, B.z}, foot)) return false;
  PutCoords(foot, x, y, z);
  return true;
}

bool MirrorPointOnLine(TXRPoint* P, TXRPoint* A, TXRPoint* B, double& x, double& y, double& z)
{
  if (!UsablePoint(P) || !UsablePoint(A) || !UsablePoint(B)) return false;
  const vectord3 p = PointCoords(P);
  vectord3 foot;
  if (!FootOnLine(p, PointCoords(B), PointCoords(A), foot)) return false;
  // The foot is halfway between P and its image, hence 2 * foot - p: foot (1,0,0) and p (1,3,0)
  // give (1,-3,0).
  PutCoords(VectorSub3D(VectorScale3D(foot, 2), p), x, y, z);
  return true;
}

bool LineIntersection3D(TXRPoint* A, TXRPoint* B, TXRPoint* C, TXRPoint* D, bool clampFirst,
                        bool limitSecond, double& x, double& y, double& z, double& gap)
{
  if (!UsablePoint(A) || !UsablePoint(B) || !UsablePoint(C) || !UsablePoint(D)) return false;
  const vectord3 a = PointCoords(A), c = PointCoords(C);
  const vectord3 u = VectorSub3D(PointCoords(B), a);
  const vectord3 v = VectorSub3D(PointCoords(D), c);
  const vectord3 w = VectorSub3D(a, c);
  const double K = VectorDot3D(v, v), L = VectorDot3D(v, u);
  // N is |u|^2 |v|^2 - (u.v)^2, which is 0 for parallel lines and for a line of zero length. A
  // nonzero N also means that K is nonzero, so the division by K below is defined.
  const double N = VectorDot3D(u, u) * K - L * L;
  if (N == 0) return false;
  const double wv = VectorDot3D(w, v);
  // s and t place the closest points at a + s u and c + t v. With a = (0,0,0), u = (2,0,0), c =
  // (1,1,4), v = (0,-2,0), both are 0.5; the points are (1,0,0) and (1,0,4), so the answer is
  // (1,0,2) with gap 4.
  double s = (L * wv - K * VectorDot3D(w, u)) / N;
  const double t = (wv + L * s) / K;
  // t is already fixed, so clamping moves only the point on AB. The midpoint and gap then refer to
  // the clamped point.
  if (clampFirst) s = std::clamp(s, 0.0, 1.0);
  if (limitSecond && (t > 1 || t < 0)) return false;
  const vectord3 p1 = VectorAdd3D(a, VectorScale3D(u, s));
  const vectord3 p2 = VectorAdd3D(c, VectorScale3D(v, t));
  PutCoords(VectorScale3D(VectorAdd3D(p1, p2), 0.5), x, y, z);
  gap = VectorDistance3D(p1, p2);
  return true;
}

bool CircleLineIntersection(TXRPoint* C, TXRPoint* R, TXRPoint* A, TXRPoint* B, double& x,
                            double& y, double& z)
{
  if (!UsablePoint(C) || !UsablePoint(R) || !UsablePoint(A) || !UsablePoint(B)) return false;
  const vectord3 a = PointCoords(A), centre = PointCoords(C);
  const vectord3 u = VectorSub3D(PointCoords(B), a);
  const double o = VectorDot3D(u, u);
  if (o == 0) return false;
  const double r = PointDistance3D(C, R);
  const vectord3 ac = VectorSub3D(a, centre);
  const double b = 2 * VectorDot3D(u, ac);
  // |A - C|^2 - r^2, formed from the difference to keep far-off coordinates exact.
  const double c = VectorDot3D(ac, ac) - r * r;
  // Putting a + s u into the sphere equation gives o s^2 + b s + c = 0. A negative discriminant is
  // a miss, and 0 is a touching line.
  const double disc = b * b - 4 * o * c;
  if (disc < 0) return false;
  // As o is positive, the plus sign picks the larger s, the hit farther along A -> B. A centre at
  // the origin, r = 5, A = (-10,0,0) and B = (-9,0,0) give o = 1, b = -20, c = 75, so s = 15 and x
  // = 5.
  const double s = (-b + std::sqrt(disc)) / (2 * o);
  PutCoords(VectorAdd3D(a, VectorScale3D(u, s)), x, y, z);
  return true;
}

bool AngleBisectorPoint2D(TXRPoint* A, TXRPoint* B, TXRPoint* C, TXRPoint* D, double& x, double& y)
{
  // Only null is tested here; LineIntersection3D refuses points that are not valid.
  if (!A || !B || !C || !D) return false;
  double ix, iy, iz, gap;
  if (!LineIntersection3D(A, B, C, D, false, false, ix, iy, iz, gap)) return false;
  const double theta = AngleBetweenLines2D(A, B, C, D) / 2;
  const double dx = B->GetX() - ix, dy = B->GetY() - iy;
  // With y running down, this rotation turns clockwise on the screen for a positive theta, the
  // opposite sense to LineAngle2D, and so moves AB towards CD. With AB pointing up and CD right,
  // the angle is pi / 2 and B turns pi / 4 to the upper right.
  x = ix + dx * std::cos(theta) - dy * std::sin(theta);
  y = iy + dx * std::sin(theta) + dy * std::cos(theta);
  return true;
}

bool CircleCenter3Points(TXRPoint* A, TXRPoint* B, TXRPoint* C, double& x, double& y, double& z)
{
  if (!UsablePoint(A) || !UsablePoint(B) || !UsablePoint(C)) return false;
  const vectord3 a = PointCoords(A), b = PointCoords(B), c = PointCoords(C);
  // Rows: the two perpendicular bisector planes and the plane of the three points.
  const vectord3 r1 = VectorSub3D(b, a), r2 = VectorSub3D(c, a);
  const vectord3 r3 = VectorCross3D(r1, r2);
  // Each right-hand side is the row's normal times a point known to lie in its plane: the
  // midpoints of AB and AC, then B.
  const double b1 = VectorDot3D(r1, VectorScale3D(VectorAdd3D(a, b), 0.5));
  const double b2 = VectorDot3D(r2, VectorScale3D(VectorAdd3D(a, c), 0.5));
  const double b3 = VectorDot3D(r3, b);
  const vectord3 c23 = VectorCross3D(r2, r3), c31 = VectorCross3D(r3, r1);
  // det equals |r1 x r2|^2, so it vanishes when the points are collinear. For (0,0,0), (2,0,0),
  // (0,2,0) it is 16, the weighted sum is (16,16,0) and the centre (1,1,0).
  const double det = VectorDot3D(r1, c23);
  if (det == 0) return false;
  // Cramer's rule written with the adjugate: X = (b1 r2xr3 + b2 r3xr1 + b3 r1xr2) / det.
  const vectord3 sum = VectorAdd3D(VectorAdd3D(VectorScale3D(c23, b1), VectorScale3D(c31, b2)),
                                   VectorScale3D(r3, b3));
  PutCoords(VectorScale3D(sum, 1 / det), x, y, z);
  return true;
}

bool CrossProductOffset(TXRPoint* A, TXRPoint* B, TXRPoint* C, TXRPoint* D, TXRPoint* P, double d,
                        double& x, double& y, double& z)
{
  if (!UsablePoint(A) || !UsablePoint(B) || !UsablePoint(C) || !UsablePoint(D) || !UsablePoint(P))
    return false;
  const vectord3 n = VectorCross3D(VectorSub3D(PointCoords(B), PointCoords(A)),
                                   VectorSub3D(PointCoords(D), PointCoords(C)));
  double s = 1;
  const double length = VectorLength3D(n);
  // The length test also prevents a division by 0. With n = (0,0,12), d = 3 gives s = 0.25 and a
  // shift of 3, whereas d = 0 shifts by the full 12.
  if (std::fabs(d) > 0 && length > 0) s = d / length;
  PutCoords(VectorAdd3D(PointCoords(P), VectorScale3D(n, s)), x, y, z);
  return true;
}

double PointDistance3D(TXRPoint* A, TXRPoint* B)
{
  return std::sqrt(PointDistanceSq3D(A, B));
}

double PointDistanceSq3D(TXRPoint* A, TXRPoint* B)
{
  return VectorDistanceSq3D(PointCoords(A), PointCoords(B));
}

double LineAngle2D(TXRPoint* A, TXRPoint* B)
{
  const double ax = A->GetX(), ay = A->GetY(), bx = B->GetX(), by = B->GetY();
  // Level and upright lines are settled first, which also keeps bx - ax from being 0 in the
  // division below.
  if (ay == by) return bx >= ax ? 0 : kPi;
  if (ax == bx) return by < ay ? kPi / 2 : 3 * kPi / 2;
  double r = std::atan((ay - by) / (bx - ax));
  // atan cannot tell opposite directions apart, so r is first folded into the upper half turn and
  // then moved by pi if B is lower on the screen. From (0,0), (-1,-1) gives -pi/4 and then 3pi/4;
  // (1,1) goes on to 7pi/4.
  if (r < 0) r += kPi;
  if (by > ay) r += kPi;
  return r;
}

double AngleBetweenLines2D(TXRPoint* A, TXRPoint* B, TXRPoint* C, TXRPoint* D)
{
  const double a = LineAngle2D(A, B), c = LineAngle2D(C, D);
  // The difference is first brought into [0, 2 pi), then values above pi become negative: a =
  // 7pi/4 and c = pi/4 give 3pi/2, hence -pi/2.
  double d = c <= a ? a - c : a - c + 2 * kPi;
  if (d > kPi) d -= 2 * kPi;
  return d;
}
