// The pieces of a cut surface and on which side of the other surface each lies. A piece is
// judged at the centroid of its fattest face: by the exact signed crossings of a ray from the
// exact centroid with the other surface where that surface is closed (another ray where one
// passes through a side), so that surfaces within rounding of each other are told apart, or by
// the solid angle the other surface spans around it where it is open.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "framework/program/long_process.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/predicates.h"
#include "mesh/solid/boolean_arrangement.h"
#include "mesh/solid/boolean_stages.h"

namespace boolean_cut {

namespace {

// Faces tried per piece before its side is taken from the solid angle alone.
constexpr size_t FacesTried = 8;
// Rays that try every triangle of a surface before a box hierarchy is built over it.
constexpr int32_t RaysWithoutHierarchy = 8;

class TUnion {
public:
  explicit TUnion(size_t n) : up_(n) { std::iota(up_.begin(), up_.end(), 0); }
  int32_t Find(int32_t x)
  {
    while (up_[size_t(x)] != x) x = up_[size_t(x)] = up_[size_t(up_[size_t(x)])];
    return x;
  }
  void Join(int32_t a, int32_t b) { up_[size_t(Find(a))] = Find(b); }

private:
  std::vector<int32_t> up_;
};

vectord3 Sub(const vectord3& a, const vectord3& b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
double Dot(const vectord3& a, const vectord3& b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
vectord3 Cross(const vectord3& a, const vectord3& b)
{
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Length(const vectord3& a)
{
  return std::sqrt(Dot(a, a));
}

// Joins faces across the sides no segment runs along.
std::vector<int32_t> GroupFaces(const TArrangement& arr)
{
  const TMeshSurface& m = arr.m;
  TUnion sets(arr.faces.size());
  for (size_t f = 0; f < arr.faces.size(); ++f)
    for (size_t k = 0; k < 3; ++k)
      if (arr.faces[f].neighbour[k] >= 0 && arr.faces[f].crossable[k])
        sets.Join(int32_t(f), arr.faces[f].neighbour[k]);
  for (int32_t h = 0; h < int32_t(m.edges.size()); ++h) {
    const int32_t g = m.edges[size_t(h)].e;
    if (g <= h) continue;
    const TEdgeSplit* split = arr.SplitOf(h);
    const bool whole = arr.firstFace[size_t(h / 3) + 1] - arr.firstFace[size_t(h / 3)] == 1 &&
                       arr.firstFace[size_t(g / 3) + 1] - arr.firstFace[size_t(g / 3)] == 1;
    if (whole && (!split || split->points.empty())) {
      if (!split || !split->constrained[0])
        sets.Join(arr.firstFace[size_t(h / 3)], arr.firstFace[size_t(g / 3)]);
      continue;
    }
    const std::vector<int32_t> along = arr.FacesAlong(h), back = arr.FacesAlong(g);
    if (along.size() != back.size()) throw std::logic_error("the two sides of an edge split apart");
    for (size_t i = 0; i < along.size(); ++i)
      if (!split || !split->constrained[i]) sets.Join(along[i], back[back.size() - 1 - i]);
  }
  std::vector<int32_t> piece(arr.faces.size(), -1), number(arr.faces.size(), -1);
  int32_t count = 0;
  for (size_t f = 0; f < arr.faces.size(); ++f) {
    const int32_t root = sets.Find(int32_t(f));
    if (number[size_t(root)] < 0) number[size_t(root)] = count++;
    piece[f] = number[size_t(root)];
  }
  return piece;
}

// Which of the two inputs has every side joined to a twin.
std::array<bool, 2> ClosedInputs(const TArrangement& arr)
{
  std::array<bool, 2> closed{true, true};
  for (int32_t h = 0; h < int32_t(arr.m.edges.size()); ++h)
    if (arr.m.edges[size_t(h)].e < 0) closed[arr.IsB(h / 3) ? 1 : 0] = false;
  return closed;
}

// How one surface (its triangles from `first` to `last`) winds around points. Rays of a closed
// surface meet its triangles through a box hierarchy: `shared` when given, else one of its own
// once a few rays have tried every triangle.
class TWinding {
public:
  TWinding(const TArrangement& arr, int32_t first, int32_t last, bool closed, const TBoundingVolume* shared)
      : arr_(arr), first_(first), last_(last), closed_(closed), bv_(shared)
  {
    vectord3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    for (const vectord3& p : arr.positions)
      for (size_t k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
    centre_ = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
    reach_ = arr.positions.empty() ? 1.0 : Length(Sub(hi, lo)) + 1.0;
  }

  // The winding number about the centroid of face f: for a closed surface the signed count of
  // exact crossings of a ray from the exact centroid, unless the centroid lies on the surface
  // (then `onSurface` is set); for an open one the solid angle over 4 pi about it rounded.
  double About(const TFace& f, const vectord3& rounded, bool& onSurface)
  {
    onSurface = false;
    if (closed_) {
      const TCrossGeometry::TCentroid centroid =
          arr_.geometry.Centroid(arr_.Point(f.p[0]), arr_.Point(f.p[1]), arr_.Point(f.p[2]));
      // Nearly along the axes, so that a ray meets few boxes, but along no face of a box.
      static constexpr vectord3 Rays[] = {{1, 0.0012347, 0.0007193}, {-0.0009127, 1, 0.0013331},
                                          {0.0011743, -0.0006571, 1}, {-1, 0.0017277, -0.0010313},
                                          {0.0015711, -1, -0.0008147}, {-0.0013457, 0.0011131, -1}};
      for (const vectord3& d : Rays) {
        bool degenerate = false;
        const int32_t w = RayWinding(centroid, rounded, d, degenerate, onSurface);
        if (onSurface) return 0.5;
        if (!degenerate) return w;
      }
    }
    return SolidAngle(rounded) / (4 * M_PI);
  }

private:
  const vectord3& P(int32_t v) const { return arr_.positions[size_t(v)]; }

  // The signed crossings of the ray from the centroid (near `rounded`) along d; `degenerate`
  // where it runs through a side or a corner of a triangle.
  int32_t RayWinding(const TCrossGeometry::TCentroid& centroid, const vectord3& rounded, const vectord3& d,
                     bool& degenerate, bool& onSurface)
  {
    const TCrossGeometry& g = arr_.geometry;
    const double length = 2 * (reach_ + Length(Sub(rounded, centre_)));
    const vectord3 q{rounded[0] + length * d[0], rounded[1] + length * d[1], rounded[2] + length * d[2]};
    // The box of the ray, widened so that it holds the exact centroid too.
    const double slack = 1e-9 * reach_;
    const vectord3 lo{std::min(rounded[0], q[0]) - slack, std::min(rounded[1], q[1]) - slack,
                      std::min(rounded[2], q[2]) - slack};
    const vectord3 hi{std::max(rounded[0], q[0]) + slack, std::max(rounded[1], q[1]) + slack,
                      std::max(rounded[2], q[2]) + slack};
    int32_t winding = 0;
    const auto meet = [&](int32_t t) {
      if (degenerate || onSurface) return;
      const std::array<int32_t, 3> c = arr_.Corners(t);
      const int sq = Orient3DSign(P(c[0]), P(c[1]), P(c[2]), q);
      if (sq == 0) {
        degenerate = true;
        return;
      }
      const int sp = g.Orient3D(c[0], c[1], c[2], centroid);
      if (sp == sq) return;
      const int s0 = g.Orient3D(centroid, q, c[0], c[1]), s1 = g.Orient3D(centroid, q, c[1], c[2]),
                s2 = g.Orient3D(centroid, q, c[2], c[0]);
      const bool within = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
      if (!within) return;
      // The ray starts in the triangle's plane: on the surface, as the line meets the triangle.
      if (sp == 0) {
        onSurface = true;
        return;
      }
      if (s0 == 0 || s1 == 0 || s2 == 0) {
        degenerate = true;
        return;
      }
      // Leaving through the triangle's front counts one, entering through it minus one.
      winding += sp > 0 ? 1 : -1;
    };
    if (!bv_ && ++rays_ > RaysWithoutHierarchy) {
      T1DByteVector select(size_t(arr_.m.TriangleCount()), boolean_stages::LabelMask);
      for (int32_t t = first_; t < last_; ++t) select[size_t(t)] = 0;
      own_.SetMaxTrisInLeaf(10);
      own_.BuildHierarchySelect(arr_.m.edges, arr_.m.vertices, select, 0, MatrixIdentity4x4D());
      bv_ = &own_;
    }
    if (bv_) {
      ForEachTriangleInBox(*bv_, lo, hi, meet);
      return winding;
    }
    for (int32_t t = first_; t < last_; ++t) {
      const std::array<int32_t, 3> c = arr_.Corners(t);
      bool apart = false;
      for (size_t k = 0; k < 3 && !apart; ++k) {
        const double a = P(c[0])[k], b = P(c[1])[k], e = P(c[2])[k];
        apart = std::max({a, b, e}) < lo[k] || std::min({a, b, e}) > hi[k];
      }
      if (!apart) meet(t);
    }
    return winding;
  }

  double SolidAngle(const vectord3& p) const
  {
    double sum = 0;
    for (int32_t t = first_; t < last_; ++t) {
      const std::array<int32_t, 3> c = arr_.Corners(t);
      const vectord3 a = Sub(P(c[0]), p), b = Sub(P(c[1]), p), e = Sub(P(c[2]), p);
      const double la = Length(a), lb = Length(b), le = Length(e);
      const double det = Dot(a, Cross(b, e));
      const double den = la * lb * le + Dot(a, b) * le + Dot(b, e) * la + Dot(e, a) * lb;
      sum += 2 * std::atan2(det, den);
    }
    return sum;
  }

  const TArrangement& arr_;
  int32_t first_, last_;
  bool closed_;
  const TBoundingVolume* bv_;
  TBoundingVolume own_;
  int32_t rays_ = 0;
  vectord3 centre_{};
  double reach_ = 1;
};

// Twice the area over the perimeter: the radius of the inscribed circle.
double Inradius(const std::array<vectord3, 3>& c)
{
  const double perimeter =
      Length(Sub(c[1], c[2])) + Length(Sub(c[2], c[0])) + Length(Sub(c[0], c[1]));
  if (!(perimeter > 0)) return 0;
  return Length(Cross(Sub(c[1], c[0]), Sub(c[2], c[0]))) / perimeter;
}

// Whether face f lies in the plane of an overlapping triangle of the other surface, and
// facing which way.
bool OnOtherSurface(const TArrangement& arr, const TFace& f, TSide& side)
{
  const auto partners = arr.coplanar.find(f.tri);
  if (partners == arr.coplanar.end()) return false;
  const int axis = DominantAxis(arr, f.tri);
  for (int32_t other : partners->second) {
    const std::array<int32_t, 3> c = arr.Corners(other);
    const int turn = arr.geometry.Orient2D(TCrossGeometry::Vertex(c[0]), TCrossGeometry::Vertex(c[1]),
                                           TCrossGeometry::Vertex(c[2]), axis);
    bool inside = turn != 0;
    for (size_t k = 0; k < 3 && inside; ++k)
      inside = turn * arr.geometry.CentroidSide(c[k], c[(k + 1) % 3], arr.Point(f.p[0]),
                                                arr.Point(f.p[1]), arr.Point(f.p[2]), axis) > 0;
    if (!inside) continue;
    const std::array<int32_t, 3> own = arr.Corners(f.tri);
    const auto normal = [&](const std::array<int32_t, 3>& t) {
      return Cross(Sub(arr.positions[size_t(t[1])], arr.positions[size_t(t[0])]),
                   Sub(arr.positions[size_t(t[2])], arr.positions[size_t(t[0])]));
    };
    side = Dot(normal(own), normal(c)) > 0 ? TSide::SameFacing : TSide::OppositeFacing;
    return true;
  }
  return false;
}

}  // namespace

TPieces FindPieces(const TArrangement& arr, TProgressGauge* gauge, int32_t& position)
{
  TPieces pieces;
  pieces.ofFace = GroupFaces(arr);
  const int32_t count = pieces.ofFace.empty()
                            ? 0
                            : *std::max_element(pieces.ofFace.begin(), pieces.ofFace.end()) + 1;
  pieces.side.assign(size_t(count), TSide::Outside);
  pieces.ofB.assign(size_t(count), false);
  // Per piece, its faces from the fattest down (the first few).
  std::vector<std::vector<std::pair<double, int32_t>>> fattest(static_cast<size_t>(count));
  std::vector<vectord3> approx(arr.points.size());
  for (size_t p = 0; p < arr.points.size(); ++p) approx[p] = arr.geometry.Approximate(arr.points[p]);
  for (size_t f = 0; f < arr.faces.size(); ++f) {
    const int32_t piece = pieces.ofFace[f];
    pieces.ofB[size_t(piece)] = arr.IsB(arr.faces[f].tri);
    const TFace& face = arr.faces[f];
    const double r = Inradius({approx[size_t(face.p[0])], approx[size_t(face.p[1])], approx[size_t(face.p[2])]});
    auto& best = fattest[size_t(piece)];
    if (best.size() == FacesTried && r <= best.back().first) continue;
    best.emplace_back(r, int32_t(f));
    std::sort(best.begin(), best.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    if (best.size() > FacesTried) best.pop_back();
  }
  const std::array<bool, 2> closed = ClosedInputs(arr);
  const int32_t n = arr.m.TriangleCount();
  TWinding aroundA(arr, 0, arr.firstB, closed[0], nullptr), aroundB(arr, arr.firstB, n, closed[1], &arr.overB);
  for (int32_t piece = 0; piece < count; ++piece) {
    // A piece may ask for the solid angle of a whole surface: each asks whether to go on.
    if (!LongProcessStep(gauge, position)) throw TCutStopped{};
    const auto& best = fattest[size_t(piece)];
    TSide side;
    if (OnOtherSurface(arr, arr.faces[size_t(best.front().second)], side)) {
      pieces.side[size_t(piece)] = side;
      continue;
    }
    TWinding& other = pieces.ofB[size_t(piece)] ? aroundA : aroundB;
    double winding = 0.5;
    for (const auto& [r, f] : best) {
      const TFace& face = arr.faces[size_t(f)];
      const vectord3 &a = approx[size_t(face.p[0])], &b = approx[size_t(face.p[1])], &c = approx[size_t(face.p[2])];
      const vectord3 centroid{(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
      bool onSurface = false;
      winding = other.About(face, centroid, onSurface);
      if (!onSurface) break;
    }
    pieces.side[size_t(piece)] = winding > 0.5 ? TSide::Inside : TSide::Outside;
  }
  ++position;
  return pieces;
}

std::vector<int8_t> KeptFaces(const TArrangement& arr, const TPieces& pieces, int32_t mode)
{
  std::vector<int8_t> kept(arr.faces.size(), 0);
  for (size_t f = 0; f < arr.faces.size(); ++f) {
    const int32_t piece = pieces.ofFace[f];
    const TSide side = pieces.side[size_t(piece)];
    if (pieces.ofB[size_t(piece)]) {
      if (mode == 0 && side == TSide::Outside) kept[f] = 1;
      if (mode == 1 && side == TSide::Inside) kept[f] = -1;
      if (mode == 2 && side == TSide::Inside) kept[f] = 1;
    } else {
      if (mode == 0 && (side == TSide::Outside || side == TSide::SameFacing)) kept[f] = 1;
      if (mode == 1 && (side == TSide::Outside || side == TSide::OppositeFacing)) kept[f] = 1;
      if (mode == 2 && (side == TSide::Inside || side == TSide::SameFacing)) kept[f] = 1;
    }
  }
  return kept;
}

}  // namespace boolean_cut
