// Where the triangles of two surfaces meet. Each pair of triangles whose boxes touch is
// decided by exact signs: apart, meeting along a segment of the line where their planes
// cross (or at one point of it), or lying in one plane, where each one's edges are clipped
// by the other. Every point is named by the lowest simplex of each surface that holds it (a
// vertex, an edge or the triangle itself), so that the same point found from different
// pairs is one point, and is filed on those simplices; every segment is filed inside the
// triangle, or along the edge, that holds it.

#include <algorithm>
#include <cmath>

#include "framework/program/long_process.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/predicates.h"
#include "math/geometry/triangle_contact.h"
#include "mesh/solid/boolean_arrangement.h"
#include "mesh/solid/boolean_stages.h"

namespace boolean_cut {

namespace {

// Triangles of A, and pairs of triangles, tried between two questions whether to go on.
constexpr int32_t MeetingsPerQuestion = 256;
constexpr int64_t PairsPerQuestion = 4096;

std::vector<vectord3> PositionsOf(const TMeshSurface& m)
{
  std::vector<vectord3> p;
  p.reserve(m.vertices.size());
  for (const TMeshVertex& v : m.vertices) p.push_back({v.x, v.y, v.z});
  return p;
}

struct TFeatureKey {
  int64_t x, y;
  bool operator==(const TFeatureKey&) const = default;
};
struct TFeatureKeyHash {
  size_t operator()(const TFeatureKey& k) const
  {
    return size_t(k.x * 0x9E3779B97F4A7C15ull) ^ size_t(k.y * 0xC2B2AE3D27D4EB4Full);
  }
};

// A point of one triangle where the other's plane meets it: a corner on the plane, or the
// crossing of a side whose ends lie on either side of it.
struct TElement {
  TFeature feature;
  TCrossPoint point;
};

// The half-edge of triangle tri from corner k to corner k + 1.
int32_t SideOf(int32_t tri, int32_t k)
{
  return 3 * tri + (k + 1) % 3;
}

class TMeetings {
public:
  explicit TMeetings(TArrangement& arr) : a_(arr), g_(arr.geometry) {}

  // Every meeting of triangle t of A with triangle f of B.
  void Meet(int32_t t, int32_t f)
  {
    const std::array<int32_t, 3> ct = a_.Corners(t), cf = a_.Corners(f);
    int st[3], sf[3];
    for (size_t i = 0; i < 3; ++i) {
      sf[i] = Orient3DSign(P(ct[0]), P(ct[1]), P(ct[2]), P(cf[i]));
    }
    if (SameStrictSign(sf)) return;
    for (size_t i = 0; i < 3; ++i) st[i] = Orient3DSign(P(cf[0]), P(cf[1]), P(cf[2]), P(ct[i]));
    if (SameStrictSign(st)) return;
    if (sf[0] == 0 && sf[1] == 0 && sf[2] == 0) {
      MeetInPlane(t, f);
      return;
    }
    TFeature inT, inF;
    std::vector<TElement> et = OnPlane(t, ct, st, cf, inT), ef = OnPlane(f, cf, sf, ct, inF);
    const auto before = [&](const TElement& x, const TElement& y) {
      return g_.CompareAlongPlanes(x.point, y.point, ct, cf);
    };
    if (et.size() == 2 && before(et[0], et[1]) < 0) std::swap(et[0], et[1]);
    if (ef.size() == 2 && before(ef[0], ef[1]) < 0) std::swap(ef[0], ef[1]);
    const TElement &ta = et.front(), &tb = et.back(), &fa = ef.front(), &fb = ef.back();
    // before(x, y): the sign of y - x along the line.
    const int faToTb = before(fa, tb), taToFb = before(ta, fb);
    if (faToTb < 0 || taToFb < 0) return;
    a_.touched = true;
    // The start: the later of ta and fa; the end: the earlier of tb and fb.
    TFeature sx, sy, ex, ey;
    const int taToFa = before(ta, fa);
    if (taToFa > 0)
      sx = faToTb == 0 ? tb.feature : inT, sy = fa.feature;
    else if (taToFa == 0)
      sx = ta.feature, sy = fa.feature;
    else
      sx = ta.feature, sy = taToFb == 0 ? fb.feature : inF;
    const int tbToFb = before(tb, fb);
    if (tbToFb > 0)
      ex = tb.feature, ey = faToTb == 0 ? fa.feature : inF;
    else if (tbToFb == 0)
      ex = tb.feature, ey = fb.feature;
    else
      ex = taToFb == 0 ? ta.feature : inT, ey = fb.feature;
    const int32_t s = PointAt(sx, sy);
    const bool single = et.size() == 1 || ef.size() == 1 || faToTb == 0 || taToFb == 0;
    if (single) return;
    const int32_t e = PointAt(ex, ey);
    File(inT, s, e);
    File(inF, s, e);
  }

  // Sorts and thins what was filed, orders the points inside each edge along it and marks
  // the stretches its segments run along.
  void Finish()
  {
    for (auto& [tri, pts] : a_.facePoints) Unique(pts);
    for (auto& [tri, segs] : a_.faceSegments) UniqueSegments(segs);
    a_.edgeSplit.assign(a_.m.edges.size(), false);
    for (auto& [id, split] : a_.edgeSplits) {
      a_.edgeSplit[size_t(id)] = true;
      Unique(split.points);
      UniqueSegments(split.segments);
      const int32_t from = a_.From(id), to = a_.To(id);
      const vectord3 &p = P(from), &q = P(to);
      int axis = 0;
      for (int k = 1; k < 3; ++k)
        if (std::fabs(q[size_t(k)] - p[size_t(k)]) > std::fabs(q[size_t(axis)] - p[size_t(axis)]))
          axis = k;
      const int rising = q[size_t(axis)] > p[size_t(axis)] ? 1 : -1;
      std::sort(split.points.begin(), split.points.end(), [&](int32_t x, int32_t y) {
        return rising * g_.CompareOnAxis(a_.Point(x), a_.Point(y), axis) > 0;
      });
      std::vector<int32_t> chain{a_.pointOfVertex[size_t(from)]};
      chain.insert(chain.end(), split.points.begin(), split.points.end());
      chain.push_back(a_.pointOfVertex[size_t(to)]);
      split.constrained.assign(chain.size() - 1, false);
      for (const TSegment& s : split.segments) {
        const auto i = std::find(chain.begin(), chain.end(), s.p) - chain.begin();
        const auto j = std::find(chain.begin(), chain.end(), s.q) - chain.begin();
        if (i == std::ssize(chain) || j == std::ssize(chain))
          throw std::logic_error("a segment along an edge ends off it");
        for (auto k = std::min(i, j); k < std::max(i, j); ++k) split.constrained[size_t(k)] = true;
      }
    }
  }

private:
  const vectord3& P(int32_t v) const { return a_.positions[size_t(v)]; }

  static bool SameStrictSign(const int s[3])
  {
    return (s[0] > 0 && s[1] > 0 && s[2] > 0) || (s[0] < 0 && s[1] < 0 && s[2] < 0);
  }

  static TFeature VertexFeature(int32_t v) { return {0, v}; }
  static TFeature EdgeFeature(int32_t h) { return {1, h}; }
  static TFeature FaceFeature(int32_t tri) { return {2, tri}; }

  // The line of half-edge h, from its lower vertex, so that every pair naming it builds the
  // same point.
  std::pair<int32_t, int32_t> Line(int32_t h) const
  {
    const int32_t a = a_.From(h), b = a_.To(h);
    return {std::min(a, b), std::max(a, b)};
  }

  // The elements of triangle tri (corners c, signs s against the other plane, whose
  // triangle has corners other), and the simplex holding the open segment between them.
  std::vector<TElement> OnPlane(int32_t tri, const std::array<int32_t, 3>& c, const int s[3],
                                const std::array<int32_t, 3>& other, TFeature& inner) const
  {
    std::vector<TElement> found;
    int zeros[3], nz = 0;
    for (int k = 0; k < 3; ++k)
      if (s[k] == 0) {
        found.push_back({VertexFeature(c[size_t(k)]), TCrossGeometry::Vertex(c[size_t(k)])});
        zeros[nz++] = k;
      }
    for (int k = 0; k < 3; ++k) {
      const int n = (k + 1) % 3;
      if (s[k] * s[n] >= 0) continue;
      const int32_t h = SideOf(tri, k);
      const auto [p, q] = Line(h);
      found.push_back({EdgeFeature(h), g_.EdgeFace(p, q, other[0], other[1], other[2])});
    }
    inner = FaceFeature(tri);
    if (nz == 2) {
      const int k = (zeros[1] == zeros[0] + 1) ? zeros[0] : zeros[1];
      inner = EdgeFeature(SideOf(tri, k));
    }
    return found;
  }

  static int64_t Code(const TFeature& f, const TArrangement& a)
  {
    return (int64_t(f.dim) << 40) | (f.dim == 1 ? a.EdgeId(f.id) : f.id);
  }

  // The point held by simplex x of A and simplex y of B, filed on both.
  int32_t PointAt(const TFeature& x, const TFeature& y)
  {
    int32_t p;
    if (x.dim == 0) {
      p = a_.pointOfVertex[size_t(x.id)];
    } else if (y.dim == 0) {
      p = a_.pointOfVertex[size_t(y.id)];
    } else {
      const TFeatureKey key{Code(x, a_), Code(y, a_)};
      const auto found = keys_.find(key);
      if (found != keys_.end()) {
        p = found->second;
      } else {
        p = int32_t(a_.points.size());
        a_.points.push_back(Construct(x, y));
        a_.vertexOfPoint.push_back(-1);
        keys_.emplace(key, p);
      }
    }
    FileOn(x, p);
    FileOn(y, p);
    return p;
  }

  TCrossPoint Construct(const TFeature& x, const TFeature& y) const
  {
    TCrossPoint c;
    if (x.dim + y.dim != 3 && !(x.dim == 1 && y.dim == 1))
      throw std::logic_error("a meeting point inside two triangles");
    if (x.dim == 1 && y.dim == 1) {
      const auto [a, b] = Line(x.id);
      const auto [d, e] = Line(y.id);
      c = g_.EdgeEdge(a, b, d, e);
    } else {
      const TFeature& edge = x.dim == 1 ? x : y;
      const TFeature& face = x.dim == 1 ? y : x;
      const auto [a, b] = Line(edge.id);
      const std::array<int32_t, 3> f = a_.Corners(face.id);
      c = g_.EdgeFace(a, b, f[0], f[1], f[2]);
    }
    if (c.weightSign == 0) throw std::logic_error("a meeting point without a crossing");
    return c;
  }

  void FileOn(const TFeature& f, int32_t p)
  {
    if (f.dim == 1)
      a_.edgeSplits[a_.EdgeId(f.id)].points.push_back(p);
    else if (f.dim == 2)
      a_.facePoints[f.id].push_back(p);
  }

  void File(const TFeature& inner, int32_t p, int32_t q)
  {
    if (p == q) return;
    if (inner.dim == 1)
      a_.edgeSplits[a_.EdgeId(inner.id)].segments.push_back({p, q});
    else
      a_.faceSegments[inner.id].push_back({p, q});
  }

  // Triangles t (A) and f (B) in one plane: the part of each edge of one that lies in the
  // other.
  void MeetInPlane(int32_t t, int32_t f)
  {
    const int axis = DominantAxis(a_, t);
    bool met = false;
    for (int k = 0; k < 3; ++k) {
      met = Clip(SideOf(f, k), false, t, axis) || met;
      met = Clip(SideOf(t, k), true, f, axis) || met;
    }
    if (!met) return;
    a_.touched = true;
    a_.coplanar[t].push_back(f);
    a_.coplanar[f].push_back(t);
  }

  int Orient(int32_t a, int32_t b, int32_t c, int axis) const
  {
    return g_.Orient2D(TCrossGeometry::Vertex(a), TCrossGeometry::Vertex(b),
                       TCrossGeometry::Vertex(c), axis);
  }

  // The part of the edge of half-edge h (of A when edgeOfA) inside triangle tri of the other
  // surface, both in one plane; files its points and segment. True when they share a point.
  bool Clip(int32_t h, bool edgeOfA, int32_t tri, int axis)
  {
    const int32_t p = a_.From(h), q = a_.To(h);
    const std::array<int32_t, 3> c = a_.Corners(tri);
    const int turn = Orient(c[0], c[1], c[2], axis);
    int sp[3], sq[3];
    for (int k = 0; k < 3; ++k) {
      const int32_t u = c[size_t(k)], w = c[size_t((k + 1) % 3)];
      sp[k] = turn * Orient(u, w, p, axis);
      sq[k] = turn * Orient(u, w, q, axis);
      if ((sp[k] < 0 && sq[k] <= 0) || (sp[k] <= 0 && sq[k] < 0)) return false;
    }
    // Candidates as (simplex of the edge's surface, simplex of the triangle's).
    std::vector<std::pair<TFeature, TFeature>> found;
    const auto inside = [&](const int s[3], int32_t v) {
      if (s[0] < 0 || s[1] < 0 || s[2] < 0) return;
      int zeros[3], nz = 0;
      for (int k = 0; k < 3; ++k)
        if (s[k] == 0) zeros[nz++] = k;
      TFeature where = FaceFeature(tri);
      if (nz == 1) where = EdgeFeature(SideOf(tri, zeros[0]));
      // Sides k and k + 1 meet at corner k + 1, sides 2 and 0 at corner 0.
      if (nz == 2) where = VertexFeature(c[size_t(zeros[1] == zeros[0] + 1 ? zeros[1] : 0)]);
      found.push_back({VertexFeature(v), where});
    };
    inside(sp, p);
    inside(sq, q);
    const vectord3 &pp = P(p), &pq = P(q);
    int line = 0;
    for (int k = 1; k < 3; ++k)
      if (std::fabs(pq[size_t(k)] - pp[size_t(k)]) > std::fabs(pq[size_t(line)] - pp[size_t(line)])) line = k;
    const auto between = [&](int32_t v) {
      const double x = P(v)[size_t(line)], lo = pp[size_t(line)], hi = pq[size_t(line)];
      return (lo < x && x < hi) || (hi < x && x < lo);
    };
    int sc[3];
    for (int k = 0; k < 3; ++k) {
      sc[k] = Orient(p, q, c[size_t(k)], axis);
      if (sc[k] == 0 && between(c[size_t(k)])) found.push_back({EdgeFeature(h), VertexFeature(c[size_t(k)])});
    }
    for (int k = 0; k < 3; ++k)
      if (sp[k] * sq[k] < 0 && sc[k] * sc[(k + 1) % 3] < 0)
        found.push_back({EdgeFeature(h), EdgeFeature(SideOf(tri, k))});
    if (found.empty()) return false;
    std::vector<int32_t> pts;
    for (const auto& [own, other] : found)
      pts.push_back(edgeOfA ? PointAt(own, other) : PointAt(other, own));
    Unique(pts);
    if (pts.size() < 2) return true;
    const int rising = pq[size_t(line)] > pp[size_t(line)] ? 1 : -1;
    const auto [lo, hi] = std::minmax_element(pts.begin(), pts.end(), [&](int32_t x, int32_t y) {
      return rising * g_.CompareOnAxis(a_.Point(x), a_.Point(y), line) > 0;
    });
    const int32_t first = *lo, last = *hi;
    File(EdgeFeature(h), first, last);
    TFeature inner = FaceFeature(tri);
    for (int k = 0; k < 3; ++k)
      if (sp[k] == 0 && sq[k] == 0) inner = EdgeFeature(SideOf(tri, k));
    File(inner, first, last);
    return true;
  }

  static void Unique(std::vector<int32_t>& v)
  {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
  }

  static void UniqueSegments(std::vector<TSegment>& segs)
  {
    for (TSegment& s : segs)
      if (s.p > s.q) std::swap(s.p, s.q);
    std::sort(segs.begin(), segs.end(), [](const TSegment& x, const TSegment& y) {
      return x.p != y.p ? x.p < y.p : x.q < y.q;
    });
    segs.erase(std::unique(segs.begin(), segs.end()), segs.end());
  }

  TArrangement& a_;
  const TCrossGeometry& g_;
  std::unordered_map<TFeatureKey, int32_t, TFeatureKeyHash> keys_;
};

// Whether the triangle's corners lie on one line.
bool Flat(const TArrangement& arr, int32_t tri)
{
  const std::array<int32_t, 3> c = arr.Corners(tri);
  for (int axis = 0; axis < 3; ++axis)
    if (arr.geometry.Orient2D(TCrossGeometry::Vertex(c[0]), TCrossGeometry::Vertex(c[1]),
                              TCrossGeometry::Vertex(c[2]), axis) != 0)
      return false;
  return true;
}

}  // namespace

TArrangement::TArrangement(const TMeshSurface& mesh, int32_t firstBTriangle)
    : m(mesh), firstB(firstBTriangle), positions(PositionsOf(mesh)), geometry(positions)
{
  // Vertices at one position, in order of their positions, share the point of the first.
  const size_t n = m.vertices.size();
  std::vector<std::pair<boolean_stages::TPositionKey, int32_t>> order(n);
  for (size_t v = 0; v < n; ++v) {
    const TMeshVertex& p = m.vertices[v];
    order[v] = {boolean_stages::KeyOf({p.x, p.y, p.z}), int32_t(v)};
  }
  const auto before = [](const auto& a, const auto& b) {
    const boolean_stages::TPositionKey &x = a.first, &y = b.first;
    return x.x != y.x ? x.x < y.x : x.y != y.y ? x.y < y.y : x.z != y.z ? x.z < y.z : a.second < b.second;
  };
  std::sort(order.begin(), order.end(), before);
  pointOfVertex.assign(n, -1);
  for (size_t i = 0; i < n; ++i) {
    const int32_t v = order[i].second;
    if (i > 0 && order[i].first == order[i - 1].first) {
      pointOfVertex[size_t(v)] = pointOfVertex[size_t(order[i - 1].second)];
      continue;
    }
    pointOfVertex[size_t(v)] = int32_t(points.size());
    points.push_back(TCrossGeometry::Vertex(v));
    vertexOfPoint.push_back(v);
  }
}

std::string ZeroAreaMessage(bool ofA)
{
  return std::string(ofA ? "The first" : "The second") +
         " mesh has triangles of zero area where the two meshes meet, so they cannot be cut "
         "there; the meshes are left as they were. Repair that mesh first.";
}

std::string CrossingItselfMessage(bool ofA)
{
  return std::string(ofA ? "The first" : "The second") +
         " mesh passes through itself where the two meshes meet, so they cannot be cut there; "
         "the meshes are left as they were. Repair that mesh first.";
}

std::vector<int32_t> TArrangement::FacesAlong(int32_t h) const
{
  const auto found = facesAlong.find(h);
  if (found != facesAlong.end()) return found->second;
  return {firstFace[size_t(h / 3)]};
}

int DominantAxis(const TArrangement& arr, int32_t tri)
{
  const std::array<int32_t, 3> c = arr.Corners(tri);
  const vectord3 &a = arr.positions[size_t(c[0])], &b = arr.positions[size_t(c[1])],
                 &d = arr.positions[size_t(c[2])];
  const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double w[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
  const double n[3] = {std::fabs(u[1] * w[2] - u[2] * w[1]), std::fabs(u[2] * w[0] - u[0] * w[2]),
                       std::fabs(u[0] * w[1] - u[1] * w[0])};
  return n[0] >= n[1] && n[0] >= n[2] ? 0 : (n[1] >= n[2] ? 1 : 2);
}

void FindMeetings(TArrangement& arr, TProgressGauge* gauge, int32_t& position)
{
  const TMeshSurface& m = arr.m;
  T1DByteVector ofB(size_t(m.TriangleCount()), 0);
  for (int32_t t = 0; t < arr.firstB; ++t) ofB[size_t(t)] = boolean_stages::LabelMask;
  TBoundingVolume& bv = arr.overB;
  bv.Clear();
  bv.SetMaxTrisInLeaf(10);
  bv.BuildHierarchySelect(m.edges, m.vertices, ofB, 0, MatrixIdentity4x4D());
  TMeetings meetings(arr);
  std::vector<bool> flat(size_t(m.TriangleCount()), false);
  for (int32_t t = 0; t < m.TriangleCount(); ++t) flat[size_t(t)] = Flat(arr, t);
  int64_t pairs = 0;
  for (int32_t t = 0; t < arr.firstB; ++t) {
    if (t % MeetingsPerQuestion == 0 && !LongProcessStep(gauge, position)) throw TCutStopped{};
    const std::array<int32_t, 3> ct = arr.Corners(t);
    const std::array<vectord3, 3> box{arr.positions[size_t(ct[0])], arr.positions[size_t(ct[1])],
                                      arr.positions[size_t(ct[2])]};
    vectord3 lo = box[0], hi = box[0];
    for (size_t k = 1; k < 3; ++k)
      for (size_t a = 0; a < 3; ++a) lo[a] = std::min(lo[a], box[k][a]), hi[a] = std::max(hi[a], box[k][a]);
    ForEachTriangleInBox(bv, lo, hi, [&](int32_t f) {
      if (++pairs % PairsPerQuestion == 0 && !LongProcessGoOn()) throw TCutStopped{};
      if (flat[size_t(t)] || flat[size_t(f)]) {
        const std::array<int32_t, 3> cf = arr.Corners(f);
        if (TrianglesMeet(box[0], box[1], box[2], arr.positions[size_t(cf[0])],
                          arr.positions[size_t(cf[1])], arr.positions[size_t(cf[2])]))
          throw TCutRefused(ZeroAreaMessage(flat[size_t(t)]));
        return;
      }
      meetings.Meet(t, f);
    });
  }
  meetings.Finish();
  ++position;
}

}  // namespace boolean_cut
