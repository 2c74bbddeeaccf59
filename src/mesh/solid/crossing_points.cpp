/*
 * Answers sign questions about crossing points by rebuilding each point from its vertex indices as
 * homogeneous coordinates and evaluating a polynomial in them, so that no division is needed. The
 * templates take the number type N, and one formula therefore serves plain doubles, bounded
 * doubles and expansions. Constructing a crossing records the exact sign of its weight; later
 * evaluations use that sign to make the weight positive, since only then does a determinant have
 * the sign of the real points' orientation. The recorded sign and the indices refer to the shared
 * position vector, so those positions must stay as they were when the point was built.
 */
#include "mesh/solid/crossing_points.h"

#include <cmath>

#include "math/geometry/exact_number.h"
#include "math/geometry/predicates.h"

namespace {

template <class N>
using THomogeneous = std::array<N, 4>;  // x, y, z and a positive weight

template <class N>
std::array<N, 3> Difference(const vectord3& a, const vectord3& b)
{
  // Each coordinate is converted to N before subtracting: a difference taken in plain double could
  // round, and neither the bounds nor the expansions would know of the lost part.
  return {N(a[0]) - N(b[0]), N(a[1]) - N(b[1]), N(a[2]) - N(b[2])};
}

template <class N>
N Dot(const std::array<N, 3>& a, const std::array<N, 3>& b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

template <class N>
std::array<N, 3> Cross(const std::array<N, 3>& a, const std::array<N, 3>& b)
{
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// p + (num / den) (q - p) as (p den + num (q - p), den).
template <class N>
THomogeneous<N> OnLine(const vectord3& p, const std::array<N, 3>& d, const N& num, const N& den)
{
  // The direction is passed in N, not rebuilt from a rounded endpoint. With p.z = -1, d.z = 4, num
  // = 1 and den = 4 the result is z = -4 + 4 = 0 with weight 4.
  return {N(p[0]) * den + d[0] * num, N(p[1]) * den + d[1] * num, N(p[2]) * den + d[2] * num, den};
}

// The weight and numerator of a line-plane crossing.
template <class N>
void EdgeFaceTerms(const std::vector<vectord3>& pos, const TCrossPoint& c, N& num, N& den,
                   std::array<N, 3>& d)
{
  const vectord3& p = pos[size_t(c.v[0])];
  const vectord3& a = pos[size_t(c.v[2])];
  // The normal follows the corner order, so swapping two corners of the face negates both num and
  // den: the point stays the same but its weight changes sign. For the triangle (0,0,0), (1,0,0),
  // (0,1,0) and an edge from z = -1 to z = 3, n is (0,0,1), den is 4 and num is 1, a quarter of
  // the way along.
  const std::array<N, 3> n =
      Cross(Difference<N>(pos[size_t(c.v[3])], a), Difference<N>(pos[size_t(c.v[4])], a));
  d = Difference<N>(pos[size_t(c.v[1])], p);
  den = Dot(n, d);
  num = Dot(n, Difference<N>(a, p));
}

// The weight and numerator of a crossing of two lines in the plane after `axis`.
template <class N>
void EdgeEdgeTerms(const std::vector<vectord3>& pos, const TCrossPoint& c, int axis, N& num,
                   N& den, std::array<N, 3>& d)
{
  // Dropping one coordinate leaves two equations, solved by Cramer's rule; the third holds only
  // because the lines really meet. For (0,0,0)-(2,0,0) against (1,-1,0)-(1,1,0) with axis 2, den =
  // 2*2 = 4 and num = 1*2 = 2, the middle of the first edge.
  const auto i = size_t((axis + 1) % 3), j = size_t((axis + 2) % 3);
  const vectord3& p = pos[size_t(c.v[0])];
  d = Difference<N>(pos[size_t(c.v[1])], p);
  const std::array<N, 3> h = Difference<N>(pos[size_t(c.v[3])], pos[size_t(c.v[2])]);
  const std::array<N, 3> r = Difference<N>(pos[size_t(c.v[2])], p);
  den = d[i] * h[j] - d[j] * h[i];
  num = r[i] * h[j] - r[j] * h[i];
}

// The terms of a constructed point: v[0] + (num / den) d, d its line's direction.
template <class N>
void LineTerms(const std::vector<vectord3>& pos, const TCrossPoint& c, N& num, N& den, std::array<N, 3>& d)
{
  // A Vertex has no line, and would fall into the EdgeEdge branch here, so callers must deal with
  // that kind first.
  if (c.kind == TCrossPointKind::EdgeFace)
    EdgeFaceTerms(pos, c, num, den, d);
  else
    EdgeEdgeTerms(pos, c, c.axis, num, den, d);
}

template <class N>
THomogeneous<N> Homogeneous(const std::vector<vectord3>& pos, const TCrossPoint& c)
{
  if (c.kind == TCrossPointKind::Vertex) {
    const vectord3& p = pos[size_t(c.v[0])];
    return {N(p[0]), N(p[1]), N(p[2]), N(1.0)};
  }
  N num, den;
  std::array<N, 3> d;
  LineTerms(pos, c, num, den, d);
  THomogeneous<N> h = OnLine(pos[size_t(c.v[0])], d, num, den);
  // All four coordinates are negated together, which leaves the point unchanged: (0,0,0,-4)
  // becomes (0,0,0,4). The stored exact sign is used because the weight's own sign may be
  // undecided in bounded arithmetic. A null weight passes through as it is, and signs computed
  // from such a point say nothing about a position.
  if (c.weightSign < 0)
    for (N& x : h) x = -x;
  return h;
}

// (x, y, z, w) of the centroid of three points: x_a w_b w_c + ... over 3 w_a w_b w_c.
template <class N>
THomogeneous<N> CentroidOf(const THomogeneous<N>& ha, const THomogeneous<N>& hb, const THomogeneous<N>& hc)
{
  THomogeneous<N> c;
  // Each corner is scaled by the other two weights to reach a common denominator. With x/w of 4/2,
  // 0/1 and 1/1 the sum is 4 + 0 + 2 = 6 over 3*2 = 6, giving 1, the mean of 2, 0 and 1. Positive
  // corner weights give a positive result weight.
  for (size_t k = 0; k < 3; ++k) c[k] = ha[k] * hb[3] * hc[3] + hb[k] * ha[3] * hc[3] + hc[k] * ha[3] * hb[3];
  c[3] = N(3.0) * ha[3] * hb[3] * hc[3];
  return c;
}

// (w a - x) . ((b - a) x (c - a)): the sign of Orient3D(a, b, c, p) for p = x / w, w > 0.
template <class N>
N Orient3DAt(const vectord3& a, const vectord3& b, const vectord3& c, const THomogeneous<N>& p)
{
  const std::array<N, 3> n = Cross(Difference<N>(b, a), Difference<N>(c, a));
  N s = N(0.0);
  for (size_t k = 0; k < 3; ++k) s = s + (p[3] * N(a[k]) - p[k]) * n[k];
  return s;
}

// (x - w b) . ((q - b) x (a - b)): the sign of Orient3D(p, q, a, b) for p = x / w, w > 0.
template <class N>
N Orient3DFrom(const THomogeneous<N>& p, const vectord3& q, const vectord3& a, const vectord3& b)
{
  const std::array<N, 3> m = Cross(Difference<N>(q, b), Difference<N>(a, b));
  N s = N(0.0);
  for (size_t k = 0; k < 3; ++k) s = s + (p[k] - p[3] * N(b[k])) * m[k];
  return s;
}

template <class N>
N Det3(const N& a, const N& b, const N& c, const N& d, const N& e, const N& f, const N& g,
       const N& h, const N& k)
{
  return a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
}

// det [a; b; c; d] of four homogeneous points: the sign of Orient3D of the points they stand for.
template <class N>
N Orient3DOf(const THomogeneous<N>& a, const THomogeneous<N>& b, const THomogeneous<N>& c,
             const THomogeneous<N>& d)
{
  // Minors of the last two columns, rows (i, j).
  const auto minor = [&](const THomogeneous<N>& p, const THomogeneous<N>& q) { return p[2] * q[3] - p[3] * q[2]; };
  // Each of the six minors serves two of the four cofactors below, so computing them once halves
  // that work, which matters most for expansions.
  const N cd = minor(c, d), bd = minor(b, d), bc = minor(b, c), ad = minor(a, d), ac = minor(a, c), ab = minor(a, b);
  return a[0] * (b[1] * cd - c[1] * bd + d[1] * bc) - b[0] * (a[1] * cd - c[1] * ad + d[1] * ac) +
         c[0] * (a[1] * bd - b[1] * ad + d[1] * ab) - d[0] * (a[1] * bc - b[1] * ac + c[1] * ab);
}

template <class N>
N Orient2DOf(const THomogeneous<N>& a, const THomogeneous<N>& b, const THomogeneous<N>& c, int axis)
{
  // The cyclic order, (z, x) for axis 1, makes the result agree in sign with the component of the
  // triangle's normal along the axis. Projected must keep the same order, or the shortcut for
  // vertices would disagree with the general path.
  const auto i = size_t((axis + 1) % 3), j = size_t((axis + 2) % 3);
  return Det3(a[i], a[j], a[3], b[i], b[j], b[3], c[i], c[j], c[3]);
}

vectord2 Projected(const vectord3& p, int axis)
{
  return {p[size_t((axis + 1) % 3)], p[size_t((axis + 2) % 3)]};
}

int SignOf(double v)
{
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Whether a and b are one point by construction (the same vertex position, or the same
// construction), which the exact evaluation would only find at length.
bool Same(const std::vector<vectord3>& pos, const TCrossPoint& a, const TCrossPoint& b)
{
  // False does not prove the points distinct: the same crossing built with its edge reversed, or
  // as another kind, is not recognised here and gets its zero from the exact evaluation. Vertices
  // are compared by position, so duplicates under different indices do match.
  if (a.kind != b.kind) return false;
  if (a.kind == TCrossPointKind::Vertex) return pos[size_t(a.v[0])] == pos[size_t(b.v[0])];
  return a.v == b.v && a.axis == b.axis;
}

}  // namespace

TCrossPoint TCrossGeometry::Vertex(int32_t v)
{
  TCrossPoint c;
  c.v[0] = v;
  return c;
}

TCrossPoint TCrossGeometry::EdgeFace(int32_t e0, int32_t e1, int32_t f0, int32_t f1, int32_t f2) const
{
  TCrossPoint c;
  c.kind = TCrossPointKind::EdgeFace;
  c.v = {e0, e1, f0, f1, f2};
  // Only den is returned, as its sign is all that must be stored; the coordinates are recomputed
  // from the indices whenever they are needed.
  c.weightSign = int8_t(ExactSign([&](auto zero) {
    using N = decltype(zero);
    N num, den;
    std::array<N, 3> d;
    EdgeFaceTerms(pos_, c, num, den, d);
    return den;
  }));
  return c;
}

TCrossPoint TCrossGeometry::EdgeEdge(int32_t e0, int32_t e1, int32_t g0, int32_t g1) const
{
  TCrossPoint c;
  c.kind = TCrossPointKind::EdgeEdge;
  // The fifth index is a filler that the edge-edge formula never reads; being constant, it lets
  // Same compare whole index arrays.
  c.v = {e0, e1, g0, g1, -1};
  // The plane in which the two directions are least parallel first.
  const vectord3 &p = pos_[size_t(e0)], &q = pos_[size_t(e1)];
  const vectord3 &r = pos_[size_t(g0)], &s = pos_[size_t(g1)];
  const vectord3 d{q[0] - p[0], q[1] - p[1], q[2] - p[2]}, h{s[0] - r[0], s[1] - r[1], s[2] - r[2]};
  const double cross[3] = {d[1] * h[2] - d[2] * h[1], d[2] * h[0] - d[0] * h[2],
                           d[0] * h[1] - d[1] * h[0]};
  // Sorted by falling size of the rounded cross product, whose component along an axis
  // approximates the weight in that plane. For directions (1,0,0) and (0,1,0) it is (0,0,1), so
  // axis 2 is tried first. Rounding can affect only the order, as the exact sign below decides
  // whether a plane is usable.
  int axes[3] = {0, 1, 2};
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b)
      if (std::fabs(cross[axes[b]]) > std::fabs(cross[axes[a]])) std::swap(axes[a], axes[b]);
  c.weightSign = 0;
  for (int axis : axes) {
    c.axis = int8_t(axis);
    c.weightSign = int8_t(ExactSign([&](auto zero) {
      using N = decltype(zero);
      N num, den;
      std::array<N, 3> dd;
      EdgeEdgeTerms(pos_, c, axis, num, den, dd);
      return den;
    }));
    // Stops at the first plane where the projected lines are not parallel. If all three give zero,
    // the directions are parallel or one has no length, and the point keeps weight sign 0.
    if (c.weightSign != 0) break;
  }
  return c;
}

vectord3 TCrossGeometry::Approximate(const TCrossPoint& c) const
{
  if (c.kind == TCrossPointKind::Vertex) return pos_[size_t(c.v[0])];
  double num, den;
  std::array<double, 3> d;
  LineTerms(pos_, c, num, den, d);
  double t = den != 0 ? num / den : 0.0;
  // Keeps the result on the edge although the construction uses the whole line: t = 1.7 becomes 1.
  // A NaN quotient becomes 0, because fmax returns its other argument. The weight's sign needs no
  // care here, as it cancels in num / den.
  t = std::fmin(1.0, std::fmax(0.0, t));
  const vectord3& p = pos_[size_t(c.v[0])];
  return {p[0] + t * d[0], p[1] + t * d[1], p[2] + t * d[2]};
}

std::array<TBoundedDouble, 4> TCrossGeometry::Bounded(const TCrossPoint& p) const
{
  return Homogeneous<TBoundedDouble>(pos_, p);
}

int TCrossGeometry::QuickOrient2D(const std::array<TBoundedDouble, 4>& a,
                                  const std::array<TBoundedDouble, 4>& b,
                                  const std::array<TBoundedDouble, 4>& c, int axis)
{
  return Orient2DOf(a, b, c, axis).CertainSign();
}

int TCrossGeometry::Orient2D(const TCrossPoint& a, const TCrossPoint& b, const TCrossPoint& c,
                             int axis) const
{
  if (Same(pos_, a, b) || Same(pos_, b, c) || Same(pos_, c, a)) return 0;
  // Three input vertices need no homogeneous form, so the plain predicate on projected doubles
  // answers. The leading :: is needed because the member of the same name hides the global
  // function.
  if (a.kind == TCrossPointKind::Vertex && b.kind == TCrossPointKind::Vertex &&
      c.kind == TCrossPointKind::Vertex)
    return SignOf(::Orient2D(Projected(pos_[size_t(a.v[0])], axis),
                             Projected(pos_[size_t(b.v[0])], axis),
                             Projected(pos_[size_t(c.v[0])], axis)));
  return ExactSign([&](auto zero) {
    using N = decltype(zero);
    return Orient2DOf(Homogeneous<N>(pos_, a), Homogeneous<N>(pos_, b), Homogeneous<N>(pos_, c), axis);
  });
}

int TCrossGeometry::Orient3D(const TCrossPoint& a, const TCrossPoint& b, const TCrossPoint& c,
                             const TCrossPoint& d) const
{
  if (Same(pos_, a, b) || Same(pos_, a, c) || Same(pos_, a, d) || Same(pos_, b, c) || Same(pos_, b, d) ||
      Same(pos_, c, d))
    return 0;
  if (a.kind == TCrossPointKind::Vertex && b.kind == TCrossPointKind::Vertex &&
      c.kind == TCrossPointKind::Vertex && d.kind == TCrossPointKind::Vertex)
    return Orient3DSign(pos_[size_t(a.v[0])], pos_[size_t(b.v[0])], pos_[size_t(c.v[0])], pos_[size_t(d.v[0])]);
  return ExactSign([&](auto zero) {
    using N = decltype(zero);
    return Orient3DOf(Homogeneous<N>(pos_, a), Homogeneous<N>(pos_, b), Homogeneous<N>(pos_, c),
                      Homogeneous<N>(pos_, d));
  });
}

int TCrossGeometry::CompareOnAxis(const TCrossPoint& a, const TCrossPoint& b, int axis) const
{
  const auto k = size_t(axis);
  if (Same(pos_, a, b)) return 0;
  if (a.kind == TCrossPointKind::Vertex && b.kind == TCrossPointKind::Vertex)
    return SignOf(pos_[size_t(b.v[0])][k] - pos_[size_t(a.v[0])][k]);
  return ExactSign([&](auto zero) {
    using N = decltype(zero);
    const THomogeneous<N> ha = Homogeneous<N>(pos_, a), hb = Homogeneous<N>(pos_, b);
    // This is b/wb - a/wa multiplied by wa * wb, which keeps the sign only because both weights
    // are positive.
    return hb[k] * ha[3] - ha[k] * hb[3];
  });
}

int TCrossGeometry::CompareAlongPlanes(const TCrossPoint& a, const TCrossPoint& b,
                                       const std::array<int32_t, 3>& t,
                                       const std::array<int32_t, 3>& f) const
{
  if (Same(pos_, a, b)) return 0;
  return ExactSign([&](auto zero) {
    using N = decltype(zero);
    const vectord3 &t0 = pos_[size_t(t[0])], &f0 = pos_[size_t(f[0])];
    const std::array<N, 3> nt =
        Cross(Difference<N>(pos_[size_t(t[1])], t0), Difference<N>(pos_[size_t(t[2])], t0));
    const std::array<N, 3> nf =
        Cross(Difference<N>(pos_[size_t(f[1])], f0), Difference<N>(pos_[size_t(f[2])], f0));
    // Swapping t and f, or reversing the corners of either, reverses the order reported. Normals
    // (0,0,1) and (1,0,0) give direction (0,1,0), so b after a means larger y. Parallel planes
    // give a zero direction and hence 0 for every pair.
    const std::array<N, 3> dir = Cross(nt, nf);
    const THomogeneous<N> ha = Homogeneous<N>(pos_, a), hb = Homogeneous<N>(pos_, b);
    N s = N(0.0);
    for (size_t k = 0; k < 3; ++k) s = s + (hb[k] * ha[3] - ha[k] * hb[3]) * dir[k];
    return s;
  });
}

int TCrossGeometry::CentroidSide(int32_t p, int32_t q, const TCrossPoint& a, const TCrossPoint& b,
                                 const TCrossPoint& c, int axis) const
{
  return ExactSign([&](auto zero) {
    using N = decltype(zero);
    const THomogeneous<N> ha = Homogeneous<N>(pos_, a), hb = Homogeneous<N>(pos_, b),
                          hc = Homogeneous<N>(pos_, c);
    const THomogeneous<N> centroid = CentroidOf(ha, hb, hc);
    return Orient2DOf(Homogeneous<N>(pos_, Vertex(p)), Homogeneous<N>(pos_, Vertex(q)), centroid, axis);
  });
}

TCrossGeometry::TCentroid TCrossGeometry::Centroid(const TCrossPoint& a, const TCrossPoint& b,
                                                   const TCrossPoint& c) const
{
  // The corners are kept beside the bounded sum so that the exact centroid can be rebuilt when the
  // bounds fail to decide.
  return {{a, b, c}, CentroidOf(Bounded(a), Bounded(b), Bounded(c))};
}

int TCrossGeometry::Orient3D(int32_t a, int32_t b, int32_t c, const TCentroid& p) const
{
  const vectord3 &pa = pos_[size_t(a)], &pb = pos_[size_t(b)], &pc = pos_[size_t(c)];
  const int quick = Orient3DAt(pa, pb, pc, p.bounded).CertainSign();
  // Zero from the filter means undecided, not coplanar; only the expansion below may report a true
  // 0. The costly exact centroid is thus formed only for points near or on the plane.
  if (quick != 0) return quick;
  return TExpansion(Orient3DAt(pa, pb, pc,
                               CentroidOf(Homogeneous<TExpansion>(pos_, p.corners[0]),
                                          Homogeneous<TExpansion>(pos_, p.corners[1]),
                                          Homogeneous<TExpansion>(pos_, p.corners[2]))))
      .Sign();
}

// Here q is given by position, not index, so it need not be one of the stored vertices; its
// coordinates are taken as exact.
int TCrossGeometry::Orient3D(const TCentroid& p, const vectord3& q, int32_t a, int32_t b) const
{
  const vectord3 &pa = pos_[size_t(a)], &pb = pos_[size_t(b)];
  const int quick = Orient3DFrom(p.bounded, q, pa, pb).CertainSign();
  if (quick != 0) return quick;
  return TExpansion(Orient3DFrom(CentroidOf(Homogeneous<TExpansion>(pos_, p.corners[0]),
                                            Homogeneous<TExpansion>(pos_, p.corners[1]),
                                            Homogeneous<TExpansion>(pos_, p.corners[2])),
                                 q, pa, pb))
      .Sign();
}
