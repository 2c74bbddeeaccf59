#include "math/geometry/triangle_contact.h"

#include <algorithm>

#include "math/geometry/predicates.h"

namespace {

// The sign of the orientation of a, b, c projected along axis `drop` (its coordinate left
// out); exact, as the projection only drops a coordinate.
int ProjectedOrient(const vectord3& a, const vectord3& b, const vectord3& c, int drop)
{
  const size_t u = size_t((drop + 1) % 3), v = size_t((drop + 2) % 3);
  const double o = Orient2D({a[u], a[v]}, {b[u], b[v]}, {c[u], c[v]});
  return (o > 0) - (o < 0);
}

// The axis along which triangle (a, b, c) projects to a triangle of non-zero area; -1 when
// its corners are collinear (every component of its normal is such a projected area).
int ProjectionAxis(const vectord3& a, const vectord3& b, const vectord3& c)
{
  for (int drop = 0; drop < 3; ++drop)
    if (ProjectedOrient(a, b, c, drop) != 0) return drop;
  return -1;
}

// Whether c, collinear with a and b in the projection along `drop`, lies between them.
bool BetweenProjected(const vectord3& a, const vectord3& b, const vectord3& c, int drop)
{
  for (int k = 0; k < 3; ++k) {
    if (k == drop) continue;
    const size_t i = size_t(k);
    if (c[i] < std::min(a[i], b[i]) || c[i] > std::max(a[i], b[i])) return false;
  }
  return true;
}

// Closed segments meeting in the projection along `drop`.
bool SegmentsMeetProjected(const vectord3& p, const vectord3& q, const vectord3& r,
                           const vectord3& s, int drop)
{
  const int o1 = ProjectedOrient(p, q, r, drop), o2 = ProjectedOrient(p, q, s, drop);
  const int o3 = ProjectedOrient(r, s, p, drop), o4 = ProjectedOrient(r, s, q, drop);
  if (o1 * o2 < 0 && o3 * o4 < 0) return true;
  return (o1 == 0 && BetweenProjected(p, q, r, drop)) ||
         (o2 == 0 && BetweenProjected(p, q, s, drop)) ||
         (o3 == 0 && BetweenProjected(r, s, p, drop)) ||
         (o4 == 0 && BetweenProjected(r, s, q, drop));
}

// Point p in the closed triangle (a, b, c) in the projection along `drop`, where the
// triangle has non-zero area.
bool InsideProjected(const vectord3& p, const vectord3& a, const vectord3& b, const vectord3& c,
                     int drop)
{
  const int s0 = ProjectedOrient(a, b, p, drop), s1 = ProjectedOrient(b, c, p, drop),
            s2 = ProjectedOrient(c, a, p, drop);
  return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

// A segment in the plane of a triangle of non-zero area in the projection along `drop`.
bool CoplanarSegmentMeetsTriangle(const vectord3& p, const vectord3& q, const vectord3& t0,
                                  const vectord3& t1, const vectord3& t2, int drop)
{
  return InsideProjected(p, t0, t1, t2, drop) || SegmentsMeetProjected(p, q, t0, t1, drop) ||
         SegmentsMeetProjected(p, q, t1, t2, drop) || SegmentsMeetProjected(p, q, t2, t0, drop);
}

}  // namespace

bool SegmentsMeet(const vectord3& p, const vectord3& q, const vectord3& r, const vectord3& s)
{
  // Coplanar segments that share no point stay apart in a projection along an axis that is
  // not parallel to their plane (or line), and projections keep common points: they meet
  // when they meet in all three.
  if (Orient3DSign(p, q, r, s) != 0) return false;
  for (int drop = 0; drop < 3; ++drop)
    if (!SegmentsMeetProjected(p, q, r, s, drop)) return false;
  return true;
}

bool SegmentMeetsTriangle(const vectord3& p, const vectord3& q, const vectord3& t0,
                          const vectord3& t1, const vectord3& t2)
{
  const int drop = ProjectionAxis(t0, t1, t2);
  if (drop < 0)
    return SegmentsMeet(p, q, t0, t1) || SegmentsMeet(p, q, t1, t2) || SegmentsMeet(p, q, t2, t0);
  const int sp = Orient3DSign(t0, t1, t2, p), sq = Orient3DSign(t0, t1, t2, q);
  if (sp * sq > 0) return false;
  if (sp == 0 && sq == 0) return CoplanarSegmentMeetsTriangle(p, q, t0, t1, t2, drop);
  // The line through p and q crosses the plane once, within the segment; it meets the closed
  // triangle when it passes no side of it the wrong way.
  const int s0 = Orient3DSign(p, t0, t1, q), s1 = Orient3DSign(p, t1, t2, q),
            s2 = Orient3DSign(p, t2, t0, q);
  return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

namespace {

// Whether side (p, q) of one triangle, its ends on sides sp and sq of the plane of the other
// (t0, t1, t2) of non-zero area, meets that triangle.
bool SideMeetsTriangle(const vectord3& p, const vectord3& q, int sp, int sq, const vectord3& t0,
                       const vectord3& t1, const vectord3& t2)
{
  if (sp * sq > 0) return false;
  if (sp == 0 && sq == 0)
    return CoplanarSegmentMeetsTriangle(p, q, t0, t1, t2, ProjectionAxis(t0, t1, t2));
  const int s0 = Orient3DSign(p, t0, t1, q), s1 = Orient3DSign(p, t1, t2, q),
            s2 = Orient3DSign(p, t2, t0, q);
  return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

bool AllZero(const int (&s)[3])
{
  return s[0] == 0 && s[1] == 0 && s[2] == 0;
}

bool OneSide(const int (&s)[3])
{
  return (s[0] > 0 && s[1] > 0 && s[2] > 0) || (s[0] < 0 && s[1] < 0 && s[2] < 0);
}

}  // namespace

bool TrianglesMeet(const vectord3& a0, const vectord3& a1, const vectord3& a2, const vectord3& b0,
                   const vectord3& b1, const vectord3& b2)
{
  for (size_t k = 0; k < 3; ++k)
    if (std::max({a0[k], a1[k], a2[k]}) < std::min({b0[k], b1[k], b2[k]}) ||
        std::max({b0[k], b1[k], b2[k]}) < std::min({a0[k], a1[k], a2[k]}))
      return false;
  // The sides of B's corners to A's plane and of A's to B's: apart when one triangle lies
  // wholly on one side of the other's plane. All zero: coplanar, or that triangle's corners
  // collinear.
  const int sb[3] = {Orient3DSign(a0, a1, a2, b0), Orient3DSign(a0, a1, a2, b1),
                     Orient3DSign(a0, a1, a2, b2)};
  if (OneSide(sb)) return false;
  const int sa[3] = {Orient3DSign(b0, b1, b2, a0), Orient3DSign(b0, b1, b2, a1),
                     Orient3DSign(b0, b1, b2, a2)};
  if (OneSide(sa)) return false;
  if (AllZero(sb) || AllZero(sa)) {
    const int dropA = ProjectionAxis(a0, a1, a2);
    if (dropA < 0)
      return SegmentMeetsTriangle(a0, a1, b0, b1, b2) || SegmentMeetsTriangle(a1, a2, b0, b1, b2) ||
             SegmentMeetsTriangle(a2, a0, b0, b1, b2);
    if (ProjectionAxis(b0, b1, b2) < 0)
      return SegmentMeetsTriangle(b0, b1, a0, a1, a2) || SegmentMeetsTriangle(b1, b2, a0, a1, a2) ||
             SegmentMeetsTriangle(b2, b0, a0, a1, a2);
    // Both of non-zero area in one plane.
    return InsideProjected(b0, a0, a1, a2, dropA) ||
           CoplanarSegmentMeetsTriangle(a0, a1, b0, b1, b2, dropA) ||
           CoplanarSegmentMeetsTriangle(a1, a2, b0, b1, b2, dropA) ||
           CoplanarSegmentMeetsTriangle(a2, a0, b0, b1, b2, dropA);
  }
  // In planes that cross, the common part of the triangles lies on the planes' common line,
  // where each triangle is an interval with ends on its sides: they meet when a side of one
  // meets the other.
  return SideMeetsTriangle(a0, a1, sa[0], sa[1], b0, b1, b2) ||
         SideMeetsTriangle(a1, a2, sa[1], sa[2], b0, b1, b2) ||
         SideMeetsTriangle(a2, a0, sa[2], sa[0], b0, b1, b2) ||
         SideMeetsTriangle(b0, b1, sb[0], sb[1], a0, a1, a2) ||
         SideMeetsTriangle(b1, b2, sb[1], sb[2], a0, a1, a2) ||
         SideMeetsTriangle(b2, b0, sb[2], sb[0], a0, a1, a2);
}
