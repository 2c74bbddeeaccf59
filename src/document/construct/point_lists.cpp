/*
 * Works on lists of points owned elsewhere: the in-plane edits write back through SetXY, while the
 * box and the triangulation only read. PointsBoundingBox3D gathers its lists in a TBounds, and
 * MatrixTransformCoordsS wraps MatrixTransformToSingle. DelaunayTriangulate filters the list
 * first, triangulates bare coordinates and maps the resulting indices back to the point objects,
 * so its triangles refer to the caller's points and must not outlive them.
 */
#include "document/construct/point_lists.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "document/elements/xray_point.h"
#include "math/geometry/delaunay.h"
#include "math/geometry/predicates.h"

namespace {

struct TBounds {
  bool any = false;
  double lo[3]{}, hi[3]{};

  // May be called repeatedly; each call widens the same box.
  void Add(const std::vector<TXRPoint*>& list)
  {
    for (TXRPoint* p : list) {
      if (!p || !p->GetValid()) continue;
      const double v[3] = {p->GetX(), p->GetY(), p->GetZ()};
      for (int k = 0; k < 3; ++k) {
        // The first valid point sets both ends. Starting from the zeros instead would pull the
        // origin in: x values 5 and 8 would give 0..8, not 5..8.
        lo[k] = any ? std::min(lo[k], v[k]) : v[k];
        hi[k] = any ? std::max(hi[k], v[k]) : v[k];
      }
      any = true;
    }
  }
};

}  // namespace

TRect3D PointsBoundingBox3D(const std::vector<TXRPoint*>* list1,
                            const std::vector<TXRPoint*>* list2, bool enlarge)
{
  TRect3D r;
  if (!list1) return r;
  TBounds b;
  b.Add(*list1);
  if (list2) b.Add(*list2);
  if (!b.any) return r;
  if (enlarge) {
    for (int k = 0; k < 3; ++k) {
      // Taken before either side moves, so both get the same margin: 10..30 gives 2 and becomes
      // 8..32. An axis without extent stays flat.
      const double margin = 0.1 * std::fabs(b.hi[k] - b.lo[k]);
      b.lo[k] -= margin;
      b.hi[k] += margin;
    }
  }
  r.Left = b.lo[0];
  r.Right = b.hi[0];
  r.Top = b.lo[1];
  r.Bottom = b.hi[1];
  r.ZNear = b.lo[2];
  r.ZFar = b.hi[2];
  return r;
}

vector3 MatrixTransformToSingle(double x, double y, double z, const TMatrix4d& M)
{
  const auto column = [&](int c) {
    // The sum runs in double and is rounded once, at the end.
    return static_cast<float>(M[c] * x + M[4 + c] * y + M[8 + c] * z + M[12 + c]);
  };
  const float w = column(3);
  vector3 r{column(0), column(1), column(2)};
  if (w != 1.0f && w != 0.0f)
    for (float& v : r) v /= w;
  return r;
}

void MatrixTransformCoordsS(float& x, float& y, float& z, const TMatrix4d& M)
{
  // All three results are needed before the first write, because each depends on the old x, y and
  // z.
  const vector3 r = MatrixTransformToSingle(x, y, z, M);
  x = r[0];
  y = r[1];
  z = r[2];
}

void RotatePointList2D(const std::vector<TXRPoint*>& list, double angle, double cx, double cy)
{
  if (angle == 0.0) return;
  const double c = std::cos(angle), s = std::sin(angle);
  for (TXRPoint* p : list) {
    if (!p->GetValid()) continue;
    // Quarter turn of (3, 1) about (1, 1): the offset (2, 0) becomes (0, 2), giving (1, 3).
    const double x = p->GetX() - cx, y = p->GetY() - cy;
    p->SetXY(x * c - y * s + cx, x * s + y * c + cy);
  }
}

void TranslatePointList2D(const std::vector<TXRPoint*>& list, double dx, double dy)
{
  for (TXRPoint* p : list)
    if (p->GetValid()) p->SetXY(p->GetX() + dx, p->GetY() + dy);
}

void ScalePointList2D(const std::vector<TXRPoint*>& list, double factor, double cx, double cy)
{
  for (TXRPoint* p : list)
    if (p->GetValid()) p->SetXY((p->GetX() - cx) * factor + cx, (p->GetY() - cy) * factor + cy);
}

bool PointInCircumcircle(TXRPoint* A, TXRPoint* B, TXRPoint* C, TXRPoint* D)
{
  if (!A->GetValid() || !B->GetValid() || !C->GetValid() || !D->GetValid()) return true;
  const vectord2 a{A->GetX(), A->GetY()}, b{B->GetX(), B->GetY()}, c{C->GetX(), C->GetY()};
  const double turn = Orient2D(a, b, c);
  if (turn == 0) return true;
  const double inside = InCircle(a, b, c, {D->GetX(), D->GetY()});
  // The sign of InCircle flips with the turning direction of a, b, c, so clockwise corners need
  // the opposite test.
  return turn > 0 ? inside > 0 : inside < 0;
}

std::vector<std::unique_ptr<TDelTriangle>> DelaunayTriangulate(const std::vector<TXRPoint*>& list)
{
  std::vector<TXRPoint*> usable;
  std::vector<vectord2> coords;
  std::set<TXRPoint*> seen;
  std::set<std::pair<double, double>> places;
  for (TXRPoint* p : list) {
    if (!p || !seen.insert(p).second || !p->GetValid()) continue;
    const double x = p->GetX(), y = p->GetY();
    if (!places.insert({x, y}).second) continue;
    // usable and coords grow together, so an index into coords also finds its point.
    usable.push_back(p);
    coords.push_back({x, y});
  }
  std::vector<std::unique_ptr<TDelTriangle>> result;
  for (const auto& t : DelaunayTriangles(coords)) {
    auto tri = std::make_unique<TDelTriangle>();
    tri->points = {usable[t[0]], usable[t[1]], usable[t[2]]};
    result.push_back(std::move(tri));
  }
  return result;
}
