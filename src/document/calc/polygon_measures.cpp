/*
 * Measures lengths and areas of point lists and coordinate arrays. Both length functions share one
 * template that fetches points by index, and both areas in space share CrossSum, whose vector
 * length is twice the area. PolygonSemiPlaneArea first inserts the points where the outline
 * crosses a plane and then adds up triangles on one side of it.
 */
#include "document/calc/polygon_measures.h"

#include <cmath>
#include <stdexcept>

#include "document/elements/xray_point.h"
#include "math/geometry/vector_ops.h"

namespace {

// at(i) supplies the coordinates, so no copy of the list is needed. A unit square gives 3 when
// open and 4 when closed; an empty list gives 0.
template <class Get>
double PolylineLength(size_t n, bool closed, Get at)
{
  double sum = 0;
  for (size_t i = 1; i < n; ++i) sum += VectorDistance3D(at(i - 1), at(i));
  if (closed && n > 0) sum += VectorDistance3D(at(n - 1), at(0));
  return sum;
}

// Twice the vector area: sum of v(i-1) x v(i) with v(i) = P(i) - P(0).
vectord3 CrossSum(const TVd3Array& p)
{
  const size_t n = p.size();
  vectord3 sum{0, 0, 0};
  for (size_t i = 0; i < n; ++i) {
    // Adding n before subtracting 1 keeps the unsigned index from wrapping at i = 0. For the
    // square (0,0), (2,0), (2,2), (0,2) the nonzero terms are 4 and 4, so the sum is 8 and the
    // area 4.
    const vectord3 prev = VectorSub3D(p[(i + n - 1) % n], p[0]);
    const vectord3 cur = VectorSub3D(p[i], p[0]);
    sum = VectorAdd3D(sum, VectorCross3D(prev, cur));
  }
  return sum;
}

}  // namespace

double PolylineLengthOfList(const std::vector<TXRPoint*>& list, bool closed)
{
  return PolylineLength(list.size(), closed, [&](size_t i) { return PointCoords(list[i]); });
}

double PolylineLength3S(const TV3Array& points, bool closed)
{
  return PolylineLength(points.size(), closed, [&](size_t i) { return ToDouble(points[i]); });
}

double PolygonAreaOfList(const std::vector<TXRPoint*>& list)
{
  if (list.size() < 3) return 0;
  TVd3Array p;
  p.reserve(list.size());
  for (TXRPoint* q : list) p.push_back(PointCoords(q));
  return VectorLength3D(CrossSum(p)) / 2;
}

double PolygonArea3S(const TV3Array& vertices, const TV3Array& directions)
{
  if (vertices.size() < 3) return 0;
  TVd3Array p;
  p.reserve(vertices.size());
  for (const vector3& v : vertices) p.push_back(ToDouble(v));
  const vectord3 sum = CrossSum(p);
  const double area = VectorLength3D(sum) / 2;

  // An axis in the polygon's plane, from the largest cross product with a unit axis.
  const vectord3 N = VectorNormalize3D(sum);
  const vectord3 cx = VectorCross3D(N, {1, 0, 0});
  const vectord3 cy = VectorCross3D(N, {0, 1, 0});
  const vectord3 cz = VectorCross3D(N, {0, 0, 1});
  const double lx = VectorLength3D(cx), ly = VectorLength3D(cy), lz = VectorLength3D(cz);
  // The longest product is taken because one of them vanishes when N lies along a coordinate axis.
  // For N = (0,0,1) cz is zero, cx and cy tie, and the axis becomes cy = (-1,0,0).
  const vectord3 axis = lx > ly ? (lx > lz ? cx : cz) : (lz > ly ? cz : cy);

  size_t far = 1;
  double best = VectorDot3D(VectorSub3D(p[1], p[0]), axis);
  for (size_t j = 2; j < p.size(); ++j) {
    const double reach = VectorDot3D(VectorSub3D(p[j], p[0]), axis);
    if (reach > best) {
      best = reach;
      far = j;
    }
  }
  if (far >= directions.size()) throw std::out_of_range("PolygonArea3S: no direction for vertex");
  return VectorDot3D(ToDouble(directions[far]), axis) < 0 ? -area : area;
}

double PolygonArea2D(const TVd2Array& vertices)
{
  const size_t n = vertices.size();
  if (n < 3) return 0;
  // Measuring from the last vertex keeps the products small for outlines far from the origin.
  const vectord2 last = vertices[n - 1];
  auto shifted = [&](size_t i) {
    return vectord2{vertices[i][0] - last[0], vertices[i][1] - last[1]};
  };
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const vectord2 cur = shifted(i);
    const vectord2 prev = shifted((i + n - 1) % n);
    // Each edge adds twice its signed trapezoid against the x direction. With y upwards, a
    // counterclockwise unit square gives -1 and a clockwise one +1.
    sum += (cur[1] + prev[1]) * (cur[0] - prev[0]);
  }
  return sum / 2;
}

double PolygonSemiPlaneArea(const std::vector<TXRPoint*>& list, TXRPoint* A, TXRPoint* B,
                            TXRPoint* C)
{
  const size_t m = list.size();
  if (m < 3 || !A || !A->GetValid() || !B || !B->GetValid()) return 0;
  const vectord3 a = PointCoords(A);
  const vectord3 t = (C && C->GetValid()) ? PointCoords(C) : vectord3{a[0], a[1], a[2] - 100};
  const vectord3 p0 = PointCoords(list[0]);
  // The plane contains A, B and t, and the side n points to is kept, so swapping A and B selects
  // the other side. With A = (0,0,0), B = (1,0,0) and no C, n is (0,100,0) and the part with
  // larger y remains.
  const vectord3 n = VectorCross3D(VectorSub3D(PointCoords(B), a), VectorSub3D(t, a));
  // k moves the plane into coordinates relative to p0: n.v + k is zero on the plane and positive
  // on the kept side.
  const double k = -VectorDot3D(n, VectorSub3D(a, p0));

  // Vertices relative to the first, with the crossings of the plane inserted.
  TVd3Array v;
  for (size_t i = 0; i < m; ++i) v.push_back(VectorSub3D(PointCoords(list[i]), p0));
  TVd3Array cut;
  size_t first = 0;
  bool crossed = false;
  for (size_t i = 0; i < m; ++i) {
    const vectord3& vi = v[i];
    const vectord3& vn = v[(i + 1) % m];
    cut.push_back(vi);
    const double den = VectorDot3D(n, VectorSub3D(vi, vn));
    // An edge parallel to the plane has no single crossing, and dividing by den would fail.
    if (den == 0) continue;
    const double s = (VectorDot3D(n, vi) + k) / den;
    // The strict bounds avoid inserting a second copy of a vertex that lies on the plane. If n.v +
    // k is 3 at vi and -1 at vn, den is 4 and s is 0.75.
    if (s > 0 && s < 1) {
      cut.push_back(VectorAdd3D(vi, VectorScale3D(VectorSub3D(vn, vi), s)));
      if (!crossed) first = cut.size() - 1;
      crossed = true;
    }
  }

  // A zero normal gives 0/0 here, which is not below the bound: every vertex is kept.
  const double nLen = VectorLength3D(n);
  std::vector<bool> kept(cut.size());
  // Dividing by nLen turns the value into a distance, and the small margin keeps inserted
  // crossings that rounding puts just outside.
  for (size_t i = 0; i < cut.size(); ++i) kept[i] = !((VectorDot3D(n, cut[i]) + k) / nLen < -1e-10);

  // Fan from the first crossing over the triangles whose corners are all kept.
  const size_t mc = cut.size();
  vectord3 sum{0, 0, 0};
  // The fan has mc - 2 triangles and its indices wrap: with mc = 6 and first = 1 the last one uses
  // points 5 and 0.
  for (size_t j = 0; j + 3 <= mc; ++j) {
    const size_t ia = (first + 1 + j) % mc;
    const size_t ib = (first + 2 + j) % mc;
    if (!kept[first] || !kept[ia] || !kept[ib]) continue;
    const vectord3 &f = cut[first], &pa = cut[ia], &pb = cut[ib];
    // This is twice the triangle's vector area. Adding vectors rather than lengths lets triangles
    // of opposite turning cancel, as a concave outline requires.
    sum = VectorAdd3D(sum, VectorAdd3D(VectorCross3D(f, pa),
                                       VectorAdd3D(VectorCross3D(pa, pb), VectorCross3D(pb, f))));
  }
  return VectorLength3D(sum) / 2;
}
