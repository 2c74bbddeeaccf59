// Splitting each triangle along the points and segments where the other surface meets it: a
// triangulation of the triangle in the plane of its two largest normal coordinates, grown by
// splitting at the points of its sides, then at its inner points, then made to hold every
// segment by removing the triangles a segment crosses and triangulating the two polygons
// either side of it again. Every orientation is an exact sign, so the faces never fold and
// the sides shared with the neighbouring triangles are split at the same points.

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "framework/program/long_process.h"
#include "math/geometry/predicates.h"
#include "mesh/solid/boolean_arrangement.h"
#include "mesh/solid/boolean_stages.h"

namespace boolean_cut {

namespace {

// Triangles, and points or segments put into one, between two questions whether to go on.
constexpr int32_t SplitsPerQuestion = 256;
constexpr int32_t InsertionsPerQuestion = 512;

using boolean_stages::DirectedEdgeKey;

uint64_t Undirected(int32_t a, int32_t b)
{
  return a < b ? DirectedEdgeKey(a, b) : DirectedEdgeKey(b, a);
}

// The triangulation of one triangle, over local vertices standing for points.
class TPlaneSplit {
public:
  TPlaneSplit(const TArrangement& arr, int32_t tri)
      : arr_(arr), tri_(tri), axis_(DominantAxis(arr, tri))
  {
    const std::array<int32_t, 3> c = arr.Corners(tri);
    for (int32_t v : c) Local(arr.pointOfVertex[size_t(v)]);
    turn_ = arr.geometry.Orient2D(arr.Point(pts_[0]), arr.Point(pts_[1]), arr.Point(pts_[2]), axis_);
    if (turn_ == 0) throw TCutRefused(ZeroAreaMessage(!arr.IsB(tri)));
    Add(0, 1, 2);
  }

  // The points inside side k (corner k to corner k + 1), in that order.
  void SplitSide(int k, const std::vector<int32_t>& inside)
  {
    int32_t prev = k;
    const int32_t end = (k + 1) % 3;
    for (int32_t p : inside) {
      const int32_t v = Local(p);
      SplitEdge(prev, end, v);
      prev = v;
    }
    sides_[size_t(k)].push_back(k);
    for (int32_t p : inside) sides_[size_t(k)].push_back(Local(p));
    sides_[size_t(k)].push_back(end);
  }

  void AddInner(int32_t p)
  {
    const int32_t v = Local(p);
    const int32_t t = Locate(v);
    const std::array<int32_t, 3> c = tris_[size_t(t)];
    int zeros = 0, at = -1;
    for (int k = 0; k < 3; ++k)
      if (Orient(c[size_t(k)], c[size_t((k + 1) % 3)], v) == 0) ++zeros, at = k;
    // The point of another simplex already there: the other surface meets itself.
    if (zeros >= 2) throw TCutRefused(CrossingItselfMessage(arr_.IsB(tri_)));
    if (zeros == 1) {
      SplitEdge(c[size_t(at)], c[size_t((at + 1) % 3)], v);
      return;
    }
    Kill(t);
    Add(c[0], c[1], v), Add(c[1], c[2], v), Add(c[2], c[0], v);
  }

  void AddSegment(int32_t p, int32_t q)
  {
    int32_t a = local_.at(p);
    const int32_t b = local_.at(q);
    while (a != b) a = Constrain(a, b);
  }

  // Flips the free sides toward a Delaunay triangulation, so that no needle is kept that the
  // points and segments do not force: a flip is chosen by the approximate in-circle test and
  // made only where the quad is exactly convex.
  void Improve()
  {
    std::vector<vectord2> at(pts_.size());
    for (size_t v = 0; v < pts_.size(); ++v) {
      const vectord3 p = arr_.geometry.Approximate(arr_.Point(pts_[v]));
      at[v] = {p[size_t((axis_ + 1) % 3)], p[size_t((axis_ + 2) % 3)]};
    }
    std::vector<uint64_t> pending;
    for (const auto& [side, t] : owner_) pending.push_back(side);
    const size_t limit = 16 * pending.size() + 64;
    for (size_t step = 0; !pending.empty() && step < limit; ++step) {
      const uint64_t side = pending.back();
      pending.pop_back();
      const auto a = int32_t(side >> 32), b = int32_t(side & 0xffffffffu);
      const auto front = owner_.find(DirectedEdgeKey(a, b)), back = owner_.find(DirectedEdgeKey(b, a));
      if (front == owner_.end() || back == owner_.end() || fixed_.contains(Undirected(a, b))) continue;
      const int32_t t1 = front->second, t2 = back->second;
      const int32_t c = Apex(t1, a), d = Apex(t2, b);
      // InCircle is positive inside for counter-clockwise corners; turn_ says how the
      // triangle runs in the plane.
      if (turn_ * InCircle(at[size_t(a)], at[size_t(b)], at[size_t(c)], at[size_t(d)]) <= 0) continue;
      if (Orient(a, d, c) <= 0 || Orient(d, b, c) <= 0) continue;
      Kill(t1);
      Kill(t2);
      Add(a, d, c);
      Add(d, b, c);
      for (const auto& [u, w] : {std::pair{a, d}, {d, b}, {b, c}, {c, a}}) pending.push_back(DirectedEdgeKey(u, w));
    }
  }

  // The faces into arr.faces; facesAlong for the three sides.
  void Emit(TArrangement& arr) const
  {
    std::unordered_map<int32_t, int32_t> faceOf;
    auto next = int32_t(arr.faces.size());
    for (size_t t = 0; t < tris_.size(); ++t)
      if (alive_[t]) faceOf.emplace(int32_t(t), next++);
    for (size_t t = 0; t < tris_.size(); ++t) {
      if (!alive_[t]) continue;
      TFace f;
      f.tri = tri_;
      for (int k = 0; k < 3; ++k) {
        const int32_t u = tris_[t][size_t(k)], w = tris_[t][size_t((k + 1) % 3)];
        f.p[size_t(k)] = pts_[size_t(u)];
        const auto across = owner_.find(DirectedEdgeKey(w, u));
        if (across != owner_.end()) f.neighbour[size_t(k)] = faceOf.at(across->second);
        f.crossable[size_t(k)] = !fixed_.contains(Undirected(u, w));
      }
      arr.faces.push_back(f);
    }
    for (int k = 0; k < 3; ++k) {
      std::vector<int32_t> along;
      const std::vector<int32_t>& chain = sides_[size_t(k)];
      for (size_t i = 0; i + 1 < chain.size(); ++i)
        along.push_back(faceOf.at(owner_.at(DirectedEdgeKey(chain[i], chain[i + 1]))));
      arr.facesAlong[3 * tri_ + (k + 1) % 3] = std::move(along);
    }
  }

private:
  int32_t Local(int32_t p)
  {
    const auto [found, fresh] = local_.emplace(p, int32_t(pts_.size()));
    if (fresh) {
      pts_.push_back(p);
      bounded_.push_back(arr_.geometry.Bounded(arr_.Point(p)));
      around_.push_back(-1);
    }
    return found->second;
  }

  int Orient(int32_t a, int32_t b, int32_t c) const
  {
    const int quick =
        TCrossGeometry::QuickOrient2D(bounded_[size_t(a)], bounded_[size_t(b)], bounded_[size_t(c)], axis_);
    if (quick != 0) return turn_ * quick;
    return turn_ * arr_.geometry.Orient2D(arr_.Point(pts_[size_t(a)]), arr_.Point(pts_[size_t(b)]),
                                          arr_.Point(pts_[size_t(c)]), axis_);
  }

  int32_t Add(int32_t a, int32_t b, int32_t c)
  {
    const auto t = int32_t(tris_.size());
    tris_.push_back({a, b, c});
    alive_.push_back(true);
    owner_[DirectedEdgeKey(a, b)] = t;
    owner_[DirectedEdgeKey(b, c)] = t;
    owner_[DirectedEdgeKey(c, a)] = t;
    around_[size_t(a)] = around_[size_t(b)] = around_[size_t(c)] = t;
    last_ = t;
    return t;
  }

  // The live triangle that holds local vertex v (inside or on its sides): walked to from the
  // triangle made last, across the side v lies beyond, every scan of sides starting at a
  // different side so that the walk cannot circle; a full scan when it does not arrive.
  int32_t Locate(int32_t v) const
  {
    int32_t t = last_;
    for (size_t step = 0; step < tris_.size() + 8; ++step) {
      const std::array<int32_t, 3>& c = tris_[size_t(t)];
      int32_t next = -1;
      for (int i = 0; i < 3 && next < 0; ++i) {
        const auto k = size_t((i + step) % 3);
        if (Orient(c[k], c[(k + 1) % 3], v) >= 0) continue;
        const auto across = owner_.find(DirectedEdgeKey(c[(k + 1) % 3], c[k]));
        next = across == owner_.end() ? -2 : across->second;
      }
      if (next == -1) return t;
      if (next == -2) break;
      t = next;
    }
    for (size_t u = 0; u < tris_.size(); ++u) {
      if (!alive_[u]) continue;
      const std::array<int32_t, 3>& c = tris_[u];
      if (Orient(c[0], c[1], v) >= 0 && Orient(c[1], c[2], v) >= 0 && Orient(c[2], c[0], v) >= 0)
        return int32_t(u);
    }
    throw std::logic_error("an inner point outside its triangle");
  }

  // The live triangles around local vertex a.
  std::vector<int32_t> Around(int32_t a) const
  {
    std::vector<int32_t> found;
    const int32_t start = around_[size_t(a)];
    if (start < 0 || !alive_[size_t(start)]) {
      for (size_t t = 0; t < tris_.size(); ++t)
        if (alive_[t] && (tris_[t][0] == a || tris_[t][1] == a || tris_[t][2] == a)) found.push_back(int32_t(t));
      return found;
    }
    // Counter-clockwise across the side leaving a, then clockwise across the side entering
    // it, until the fan closes or meets the triangle's edge.
    for (int dir = 0; dir < 2; ++dir) {
      int32_t t = start;
      while (true) {
        if (dir == 0 || t != start) {
          if (std::find(found.begin(), found.end(), t) != found.end()) return found;
          found.push_back(t);
        }
        const std::array<int32_t, 3>& c = tris_[size_t(t)];
        int k = 0;
        while (c[size_t(k)] != a) ++k;
        const int32_t w = c[size_t((k + 2) % 3)], u = c[size_t((k + 1) % 3)];
        const auto next = dir == 0 ? owner_.find(DirectedEdgeKey(a, w)) : owner_.find(DirectedEdgeKey(u, a));
        if (next == owner_.end()) break;
        t = next->second;
      }
    }
    return found;
  }

  void Kill(int32_t t)
  {
    alive_[size_t(t)] = false;
    const std::array<int32_t, 3>& c = tris_[size_t(t)];
    for (int k = 0; k < 3; ++k) {
      const auto found = owner_.find(DirectedEdgeKey(c[size_t(k)], c[size_t((k + 1) % 3)]));
      if (found != owner_.end() && found->second == t) owner_.erase(found);
    }
  }

  // Splits the side from a to b (and the triangle behind it, if any) at v.
  void SplitEdge(int32_t a, int32_t b, int32_t v)
  {
    const auto front = owner_.find(DirectedEdgeKey(a, b));
    if (front == owner_.end()) throw std::logic_error("a side point off its side");
    const int32_t t = front->second;
    const auto back = owner_.find(DirectedEdgeKey(b, a));
    const int32_t u = back == owner_.end() ? -1 : back->second;
    const int32_t x = Apex(t, a), y = u >= 0 ? Apex(u, b) : -1;
    const bool wasFixed = fixed_.erase(Undirected(a, b)) > 0;
    Kill(t);
    Add(a, v, x), Add(v, b, x);
    if (u >= 0) {
      Kill(u);
      Add(b, v, y), Add(v, a, y);
    }
    if (wasFixed) fixed_.insert(Undirected(a, v)), fixed_.insert(Undirected(v, b));
  }

  // The corner of triangle t after the side that starts at corner a.
  int32_t Apex(int32_t t, int32_t a) const
  {
    const std::array<int32_t, 3>& c = tris_[size_t(t)];
    for (int k = 0; k < 3; ++k)
      if (c[size_t(k)] == a) return c[size_t((k + 2) % 3)];
    throw std::logic_error("no such corner");
  }

  // Makes the triangulation hold the segment from a toward b as far as the first vertex on
  // it; answers that vertex.
  int32_t Constrain(int32_t a, int32_t b)
  {
    if (owner_.contains(DirectedEdgeKey(a, b)) || owner_.contains(DirectedEdgeKey(b, a))) {
      fixed_.insert(Undirected(a, b));
      return b;
    }
    // The triangle at a whose corner the segment leaves through.
    for (const int32_t t : Around(a)) {
      const std::array<int32_t, 3>& c = tris_[size_t(t)];
      int k = 0;
      while (k < 3 && c[size_t(k)] != a) ++k;
      if (k == 3) continue;
      const int32_t u = c[size_t((k + 1) % 3)], w = c[size_t((k + 2) % 3)];
      const int ou = Orient(a, u, b), ow = Orient(a, b, w);
      if (ou == 0 && ow > 0) {
        fixed_.insert(Undirected(a, u));
        return u;
      }
      if (ow == 0 && ou > 0) {
        fixed_.insert(Undirected(a, w));
        return w;
      }
      if (ou > 0 && ow > 0) return Cross(t, a, b, u, w);
    }
    throw std::logic_error("a segment leaves no triangle at its start");
  }

  // The segment from a leaves triangle t through its side u to w (u right of it, w left):
  // the triangles it crosses, up to b or a vertex on it, give way to a triangulation of the
  // polygons either side.
  int32_t Cross(int32_t t, int32_t a, int32_t b, int32_t u, int32_t w)
  {
    std::vector<int32_t> gone{t}, right{u}, left{w};
    int32_t end = -1;
    for (int32_t step = 0; end < 0; ++step) {
      if (step > int32_t(tris_.size())) throw std::logic_error("a segment walks without end");
      if (fixed_.contains(Undirected(u, w))) throw TCutRefused(CrossingItselfMessage(arr_.IsB(tri_)));
      const auto across = owner_.find(DirectedEdgeKey(w, u));
      if (across == owner_.end()) throw TCutRefused(CrossingItselfMessage(arr_.IsB(tri_)));
      const int32_t next = across->second;
      gone.push_back(next);
      const int32_t x = Apex(next, w);
      if (x == b) {
        end = b;
        break;
      }
      const int o = Orient(a, b, x);
      if (o == 0) {
        end = x;
      } else if (o > 0) {
        left.push_back(x);
        w = x;
      } else {
        right.push_back(x);
        u = x;
      }
    }
    for (int32_t g : gone) Kill(g);
    std::vector<int32_t> below{a};
    below.insert(below.end(), right.begin(), right.end());
    below.push_back(end);
    std::vector<int32_t> above{a, end};
    above.insert(above.end(), left.rbegin(), left.rend());
    Triangulate(below);
    Triangulate(above);
    fixed_.insert(Undirected(a, end));
    return end;
  }

  // Ear clipping of a simple polygon given counter-clockwise.
  void Triangulate(std::vector<int32_t> poly)
  {
    while (poly.size() > 3) {
      const size_t n = poly.size();
      bool clipped = false;
      for (size_t i = 0; i < n && !clipped; ++i) {
        const int32_t p = poly[(i + n - 1) % n], c = poly[i], q = poly[(i + 1) % n];
        if (Orient(p, c, q) <= 0) continue;
        bool empty = true;
        for (int32_t v : poly) {
          if (v == p || v == c || v == q) continue;
          if (Orient(p, c, v) >= 0 && Orient(c, q, v) >= 0 && Orient(q, p, v) >= 0) {
            empty = false;
            break;
          }
        }
        if (!empty) continue;
        Add(p, c, q);
        poly.erase(poly.begin() + std::ptrdiff_t(i));
        clipped = true;
      }
      if (!clipped) throw std::logic_error("a polygon without an ear");
    }
    if (Orient(poly[0], poly[1], poly[2]) <= 0) throw std::logic_error("a flat last ear");
    Add(poly[0], poly[1], poly[2]);
  }

  const TArrangement& arr_;
  int32_t tri_;
  int axis_;
  int turn_ = 1;
  std::vector<int32_t> pts_;
  std::vector<std::array<TBoundedDouble, 4>> bounded_;
  // Per local vertex a triangle made with it (maybe gone since), and the triangle made last.
  std::vector<int32_t> around_;
  int32_t last_ = 0;
  std::unordered_map<int32_t, int32_t> local_;
  std::vector<std::array<int32_t, 3>> tris_;
  std::vector<bool> alive_;
  std::unordered_map<uint64_t, int32_t> owner_;
  std::unordered_set<uint64_t> fixed_;
  std::array<std::vector<int32_t>, 3> sides_;
};

}  // namespace

void SplitTriangles(TArrangement& arr, TProgressGauge* gauge, int32_t& position)
{
  const TMeshSurface& m = arr.m;
  const int32_t n = m.TriangleCount();
  arr.faces.clear();
  arr.faces.reserve(size_t(n));
  arr.firstFace.assign(size_t(n) + 1, 0);
  const auto pointsInside = [&](int32_t h) -> const std::vector<int32_t>* {
    const TEdgeSplit* split = arr.SplitOf(h);
    return !split || split->points.empty() ? nullptr : &split->points;
  };
  int32_t insertions = 0;
  for (int32_t t = 0; t < n; ++t) {
    if (t % SplitsPerQuestion == 0 && !LongProcessStep(gauge, position)) throw TCutStopped{};
    arr.firstFace[size_t(t)] = int32_t(arr.faces.size());
    bool split = arr.facePoints.contains(t) || arr.faceSegments.contains(t);
    for (int k = 0; k < 3 && !split; ++k) split = pointsInside(3 * t + (k + 1) % 3) != nullptr;
    if (!split) {
      TFace f;
      f.tri = t;
      const std::array<int32_t, 3> c = arr.Corners(t);
      for (size_t k = 0; k < 3; ++k) f.p[k] = arr.pointOfVertex[size_t(c[k])];
      arr.faces.push_back(f);
      continue;
    }
    TPlaneSplit plane(arr, t);
    for (int k = 0; k < 3; ++k) {
      const int32_t h = 3 * t + (k + 1) % 3;
      const std::vector<int32_t>* inside = pointsInside(h);
      if (!inside) {
        plane.SplitSide(k, {});
        continue;
      }
      if (arr.EdgeId(h) == h)
        plane.SplitSide(k, *inside);
      else
        plane.SplitSide(k, std::vector<int32_t>(inside->rbegin(), inside->rend()));
    }
    const auto goOn = [&insertions] {
      if (++insertions % InsertionsPerQuestion == 0 && !LongProcessGoOn()) throw TCutStopped{};
    };
    if (const auto found = arr.facePoints.find(t); found != arr.facePoints.end())
      for (int32_t p : found->second) goOn(), plane.AddInner(p);
    if (const auto found = arr.faceSegments.find(t); found != arr.faceSegments.end())
      for (const TSegment& s : found->second) goOn(), plane.AddSegment(s.p, s.q);
    plane.Improve();
    plane.Emit(arr);
  }
  arr.firstFace[size_t(n)] = int32_t(arr.faces.size());
  ++position;
}

}  // namespace boolean_cut
