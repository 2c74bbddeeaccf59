/*
 * Decides whether two triangles meet by reducing the question to one line. Each triangle is first
 * tested against the other's plane and rejected when its corners all lie strictly on one side.
 * Otherwise each cuts an interval out of the line common to both planes, and the triangles meet
 * when the intervals overlap. When the planes coincide there is no such line, and the test moves
 * to a flat projection with edge crossings and containment. Nothing is kept between calls.
 */
#include "mesh/solid/tri_tri_intersect.h"

#include <cmath>
#include <utility>

namespace {

constexpr double TriTriEps = 1e-7;

vectord3 TriTriSub(const vectord3& a, const vectord3& b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

vectord3 TriTriCross(const vectord3& a, const vectord3& b)
{
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double TriTriDot(const vectord3& a, const vectord3& b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Whether edge P-Q (its projected direction Ax, Ay) crosses edge R-S; coordinates i0, i1.
bool TriTriEdgeEdge(double Ax, double Ay, const vectord3& P, const vectord3& R, const vectord3& S, int i0, int i1)
{
  const double Bx = R[i0] - S[i0], By = R[i1] - S[i1];
  const double Cx = P[i0] - R[i0], Cy = P[i1] - R[i1];
  // d / f and e / f are the crossing's positions along P-Q and R-S, compared with f instead of
  // divided by it. For P (0,0), Q (2,0), R (1,-1), S (1,1), f = 4 and d = e = 2, so both edges
  // cross at their middles. Parallel edges give f = 0 and answer false.
  const double f = Ay * Bx - Ax * By, d = By * Cx - Bx * Cy;
  if ((f > 0 && d >= 0 && d <= f) || (f < 0 && d <= 0 && d >= f)) {
    const double e = Ax * Cy - Ay * Cx;
    if (f > 0) return e >= 0 && e <= f;
    return e >= f && e <= 0;
  }
  return false;
}

// Edge P-Q against the three edges of U0, U1, U2.
bool TriTriEdgeAgainstEdges(const vectord3& P, const vectord3& Q, const vectord3& U0, const vectord3& U1,
                            const vectord3& U2, int i0, int i1)
{
  const double Ax = Q[i0] - P[i0], Ay = Q[i1] - P[i1];
  return TriTriEdgeEdge(Ax, Ay, P, U0, U1, i0, i1) || TriTriEdgeEdge(Ax, Ay, P, U1, U2, i0, i1) ||
         TriTriEdgeEdge(Ax, Ay, P, U2, U0, i0, i1);
}

// Whether corner V lies strictly inside triangle U0, U1, U2 (projected).
bool TriTriPointInTri(const vectord3& V, const vectord3& U0, const vectord3& U1, const vectord3& U2, int i0, int i1)
{
  const auto side = [&](const vectord3& R, const vectord3& S) {
    const double a = S[i1] - R[i1], b = -(S[i0] - R[i0]);
    const double c = -a * R[i0] - b * R[i1];
    return a * V[i0] + b * V[i1] + c;
  };
  const double d0 = side(U0, U1), d1 = side(U1, U2), d2 = side(U2, U0);
  // Equal signs mean inside for either winding. A corner on the border gives a zero and fails,
  // which is why the edge tests run first.
  return d0 * d1 > 0 && d0 * d2 > 0;
}

bool TriTriCoplanar(const vectord3& N, const vectord3& V0, const vectord3& V1, const vectord3& V2, const vectord3& U0,
                    const vectord3& U1, const vectord3& U2)
{
  // Dropping the axis where the normal is largest keeps the projected triangles from collapsing to
  // a line.
  const double ax = std::fabs(N[0]), ay = std::fabs(N[1]), az = std::fabs(N[2]);
  int i0, i1;
  if (ax > ay) {
    if (ax > az) {
      i0 = 1, i1 = 2;
    } else {
      i0 = 0, i1 = 1;
    }
  } else if (az > ay) {
    i0 = 0, i1 = 1;
  } else {
    i0 = 0, i1 = 2;
  }
  if (TriTriEdgeAgainstEdges(V0, V1, U0, U1, U2, i0, i1) || TriTriEdgeAgainstEdges(V1, V2, U0, U1, U2, i0, i1) ||
      TriTriEdgeAgainstEdges(V2, V0, U0, U1, U2, i0, i1))
    return true;
  // With no edges crossing, one triangle holds the other entirely or they are apart, so one corner
  // of each settles it.
  return TriTriPointInTri(V0, U0, U1, U2, i0, i1) || TriTriPointInTri(U0, V0, V1, V2, i0, i1);
}

struct TTriTriInterval {
  double a, b, c, x0, x1;
};

// The interval parameters of one triangle (projected corners p, plane distances d); false
// when the triangles are coplanar.
bool TriTriComputeIntervals(const double p[3], const double d[3], TTriTriInterval& out)
{
  const double d01 = d[0] * d[1], d02 = d[0] * d[2];
  // Corner k is the one whose two edges reach the plane, at a + b / x0 and a + c / x1. With p =
  // {0, 4, 2} and d = {1, 1, -1}, k is 2 and the ends are 1 and 3. The order of cases below keeps
  // x0 and x1 from being zero.
  const auto from = [&](int k, int i, int j) {
    out = {p[k], (p[i] - p[k]) * d[k], (p[j] - p[k]) * d[k], d[k] - d[i], d[k] - d[j]};
  };
  if (d01 > 0) {
    from(2, 0, 1);
  } else if (d02 > 0) {
    from(1, 0, 2);
  } else if (d[1] * d[2] > 0 || d[0] != 0) {
    from(0, 1, 2);
  } else if (d[1] != 0) {
    from(1, 0, 2);
  } else if (d[2] != 0) {
    from(2, 0, 1);
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool TriTriIntersect(const vectord3& V0, const vectord3& V1, const vectord3& V2, const vectord3& U0,
                     const vectord3& U1, const vectord3& U2)
{
  const vectord3 N1 = TriTriCross(TriTriSub(V1, V0), TriTriSub(V2, V0));
  const double d1 = -TriTriDot(N1, V0);
  double du[3] = {TriTriDot(N1, U0) + d1, TriTriDot(N1, U1) + d1, TriTriDot(N1, U2) + d1};
  for (double& x : du)
    if (std::fabs(x) < TriTriEps) x = 0;
  // Products are positive only for corners strictly on one side; a corner snapped to zero lets
  // touching triangles through.
  if (du[0] * du[1] > 0 && du[0] * du[2] > 0) return false;
  const vectord3 N2 = TriTriCross(TriTriSub(U1, U0), TriTriSub(U2, U0));
  const double d2 = -TriTriDot(N2, U0);
  double dv[3] = {TriTriDot(N2, V0) + d2, TriTriDot(N2, V1) + d2, TriTriDot(N2, V2) + d2};
  for (double& x : dv)
    if (std::fabs(x) < TriTriEps) x = 0;
  if (dv[0] * dv[1] > 0 && dv[0] * dv[2] > 0) return false;
  const vectord3 D = TriTriCross(N1, N2);
  // Positions along the line are read from the one coordinate in which it runs furthest, which
  // keeps their order without computing true distances.
  int k = 0;
  double largest = std::fabs(D[0]);
  if (std::fabs(D[1]) > largest) {
    k = 1;
    largest = std::fabs(D[1]);
  }
  if (std::fabs(D[2]) > largest) k = 2;
  const double vp[3] = {V0[k], V1[k], V2[k]}, up[3] = {U0[k], U1[k], U2[k]};
  TTriTriInterval first{}, second{};
  if (!TriTriComputeIntervals(vp, dv, first)) return TriTriCoplanar(N1, V0, V1, V2, U0, U1, U2);
  if (!TriTriComputeIntervals(up, du, second)) return TriTriCoplanar(N1, V0, V1, V2, U0, U1, U2);
  // Both intervals are multiplied by the same xxyy, which clears the denominators: first.b / x0
  // becomes first.b * x1 * yy. The comparison stays valid because the factor is common.
  const double xx = first.x0 * first.x1, yy = second.x0 * second.x1, xxyy = xx * yy;
  double s0 = first.a * xxyy + first.b * first.x1 * yy, s1 = first.a * xxyy + first.c * first.x0 * yy;
  double t0 = second.a * xxyy + second.b * xx * second.x1, t1 = second.a * xxyy + second.c * xx * second.x0;
  if (s0 > s1) std::swap(s0, s1);
  if (t0 > t1) std::swap(t0, t1);
  // Strict comparisons make intervals that share just an end count as meeting.
  return !(s1 < t0 || t1 < s0);
}
