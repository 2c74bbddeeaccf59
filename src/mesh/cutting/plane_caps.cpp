// Caps over the openings a plane cut is about to leave: the loops of edges between the kept
// and the cut-marked triangles are projected into the face plane, holes are bridged into
// the outlines that hold them, and each polygon is closed by ear clipping, best-shaped ear
// first. No vertex is added; the caps are twinned with the kept mesh.

#include "mesh/cutting/plane_caps.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <set>
#include <utility>

#include "document/calc/polygon_measures.h"
#include "framework/program/long_process.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "math/geometry/containment.h"
#include "math/geometry/predicates.h"
#include "mesh/cutting/cap_flips.h"
#include "mesh/cutting/point_tree_2d.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr uint8_t CutMark = 32;
constexpr uint8_t CapMark = 64;
// Ears clipped between two questions whether to go on.
constexpr size_t EarStopInterval = 4096;

// One point of a loop; e leads to the next point: a half-edge, or -k for bridge k.
struct TLoopPoint {
  int32_t v;
  int32_t e;
  vectord2 coords;
  float quality = 0;
  bool isConvex = false;
  bool isEar = false;
};

struct TLoop {
  std::vector<TLoopPoint> p;
  double area = 0;
  std::vector<size_t> children;
  bool joined = false;
  bool bridgeFailed = false;
};

TVd2Array Polygon(const TLoop& loop)
{
  TVd2Array poly;
  poly.reserve(loop.p.size());
  for (const TLoopPoint& q : loop.p) poly.push_back(q.coords);
  return poly;
}

// A loop being clipped: its points keep their places, the clipped ones leave the ring, and
// a tree over the points left finds those near an ear.
struct TRing {
  std::vector<TLoopPoint>& l;
  std::vector<size_t> prev, next;
  std::set<std::pair<float, size_t>> ears;
  TPointTree2D left;

  explicit TRing(std::vector<TLoopPoint>& loop)
      : l(loop), prev(loop.size()), next(loop.size()), left(Coords(loop))
  {
    for (size_t i = 0; i < l.size(); ++i) {
      prev[i] = i == 0 ? l.size() - 1 : i - 1;
      next[i] = i + 1 == l.size() ? 0 : i + 1;
    }
  }

  void Remove(size_t k)
  {
    if (l[k].isEar && l[k].quality < FLT_MAX) ears.erase({l[k].quality, k});
    left.Remove(k);
    next[prev[k]] = next[k];
    prev[next[k]] = prev[k];
  }

  static std::vector<vectord2> Coords(const std::vector<TLoopPoint>& loop)
  {
    std::vector<vectord2> c;
    c.reserve(loop.size());
    for (const TLoopPoint& q : loop) c.push_back(q.coords);
    return c;
  }
};

class TCapper {
public:
  TCapper(TMeshSurface& mesh, int32_t planeIdx) : m_(mesh), plane_(planeIdx) {}

  void Run(bool toActiveSelection)
  {
    TraceLoops();
    // The walks of the flips below start at each vertex's stored half-edge; on a loop it
    // may lie in a triangle about to be removed, whose twins do not point back, and a walk
    // from there would circle the fan up to its step limit. A kept half-edge closes it.
    for (const TLoop& loop : loops_)
      for (const TLoopPoint& q : loop.p) m_.vertices[size_t(q.v)].e = q.e;
    for (TLoop& loop : loops_) {
      for (TLoopPoint& q : loop.p) q.coords = CapFaceCoords(plane_, m_.vertices[size_t(q.v)]);
      loop.area = PolygonArea2D(Polygon(loop));  // positive for a clockwise loop
    }
    Nest();
    for (size_t a = 0; a < loops_.size(); ++a) Bridge(a);
    std::vector<TLoop> kept;
    for (TLoop& loop : loops_)
      if (!loop.joined && !loop.bridgeFailed && loop.area > 0) kept.push_back(std::move(loop));
    loops_ = std::move(kept);
    size_t room = 0;
    for (const TLoop& loop : loops_) room += loop.p.size() - 2;
    first_ = static_cast<int32_t>(m_.edges.size());
    next_ = first_;
    m_.SetEdgesLength(first_ + static_cast<int32_t>(3 * room));
    for (size_t i = 0; i < loops_.size() && LongProcessGoOn(); ++i) Clip(i);
    m_.SetEdgesLength(next_);
    // Only edges between two caps may flip: the caps alone carry the cap mark. The flips
    // on a copy of the caps are the mesh's own, without walking its fans for every edge.
    if (next_ > first_ && LongProcessGoOn()) {
      if (!FlipCapEdges(m_, first_, next_, plane_)) FlipCapEdgesOnMesh(m_, plane_);
      m_.SetRenderUpdate(nruFull);
    }
    for (int32_t t = first_ / 3; t < next_ / 3; ++t)
      m_.groupingTris[size_t(t)] = toActiveSelection ? uint8_t(ActiveSelection) : 0;
  }

private:
  TMeshSurface& m_;
  int32_t plane_;
  std::vector<TLoop> loops_;
  int32_t first_ = 0, next_ = 0;

  bool Marked(int32_t h) const { return (m_.groupingTris[size_t(h / 3)] & CutMark) != 0; }
  bool Boundary(int32_t h) const
  {
    const int32_t g = m_.edges[size_t(h)].e;
    return !Marked(h) && g >= 0 && Marked(g);
  }
  int32_t Head(int32_t h) const { return m_.edges[size_t(h)].v; }
  int32_t Tail(int32_t h) const { return m_.edges[size_t(MeshPrev(h))].v; }

  void TraceLoops()
  {
    const size_t nv = m_.vertices.size();
    std::vector<bool> starts(nv, false), visited(nv, false);
    for (int32_t h = 0; h < int32_t(m_.edges.size()); ++h)
      if (Boundary(h)) starts[size_t(Tail(h))] = true;
    T1DIntegerArray around;
    const auto leaving = [&](int32_t w) {
      m_.GetEmanatingVertexEdges(w, around);
      for (int32_t h : around)
        if (Boundary(h)) return h;
      return -1;
    };
    for (int32_t s = 0; s < int32_t(nv); ++s) {
      if (!starts[size_t(s)] || visited[size_t(s)]) continue;
      TLoop loop;
      int32_t w = s;
      bool closed = false;
      // A loop that pinches back onto itself short of its start would circle for ever.
      for (size_t steps = 0; steps <= nv; ++steps) {
        visited[size_t(w)] = true;
        const int32_t h = leaving(w);
        if (h < 0) break;
        loop.p.push_back({w, h, {0, 0}});
        w = Head(h);
        if (w == s) {
          closed = true;
          break;
        }
      }
      if (closed && loop.p.size() >= 3) loops_.push_back(std::move(loop));
    }
  }

  void Nest()
  {
    std::vector<std::vector<size_t>> candidates(loops_.size());
    std::vector<TVd2Array> polys(loops_.size());
    for (size_t a = 0; a < loops_.size(); ++a) {
      if (loops_[a].area < 0) continue;
      polys[a] = Polygon(loops_[a]);
      for (size_t c = 0; c < loops_.size(); ++c) {
        const vectord2& q = loops_[c].p[0].coords;
        if (c != a && PointInPolygon2D(polys[a], q[0], q[1])) candidates[a].push_back(c);
      }
    }
    for (size_t a = 0; a < loops_.size(); ++a)
      for (size_t c : candidates[a]) {
        if (loops_[c].area * loops_[a].area >= 0) continue;
        bool deeper = false;
        for (size_t o : candidates[a])
          for (size_t d : candidates[o]) deeper = deeper || d == c;
        if (!deeper) loops_[a].children.push_back(c);
      }
  }

  static size_t Leftmost(const TLoop& loop)
  {
    size_t best = 0;
    for (size_t i = 1; i < loop.p.size(); ++i)
      if (loop.p[i].coords[0] < loop.p[best].coords[0]) best = i;
    return best;
  }

  // Whether M-P properly crosses an edge of the loop.
  static bool Blocked(const std::vector<TLoopPoint>& a, const vectord2& m, const vectord2& p)
  {
    for (size_t i = 0; i < a.size(); ++i) {
      const vectord2& q0 = a[i].coords;
      const vectord2& q1 = a[(i + 1) % a.size()].coords;
      if (Orient2D(q0, q1, m) * Orient2D(q0, q1, p) < 0 &&
          Orient2D(m, p, q0) * Orient2D(m, p, q1) < 0)
        return true;
    }
    return false;
  }

  // The nearest point of the outline at or left of m that m sees (the first of equals), or
  // a.size() when none does. The points are tried nearest first, so the costly sight test
  // runs on few of them.
  static size_t NearestSeen(const std::vector<TLoopPoint>& a, const vectord2& m)
  {
    std::vector<std::pair<double, size_t>> byDistance;
    for (size_t i = 0; i < a.size(); ++i) {
      const vectord2& pc = a[i].coords;
      if (pc[0] > m[0]) continue;
      const double d = std::hypot(pc[0] - m[0], pc[1] - m[1]);
      if (d < DBL_MAX) byDistance.emplace_back(d, i);
    }
    std::sort(byDistance.begin(), byDistance.end());
    for (const auto& [d, i] : byDistance)
      if (!Blocked(a, m, a[i].coords)) return i;
    return a.size();
  }

  void Bridge(size_t ai)
  {
    TLoop& a = loops_[ai];
    int32_t bridges = 0;
    while (!a.children.empty()) {
      size_t pick = 0, m = Leftmost(loops_[a.children[0]]);
      for (size_t c = 1; c < a.children.size(); ++c) {
        const size_t l = Leftmost(loops_[a.children[c]]);
        if (loops_[a.children[c]].p[l].coords[0] < loops_[a.children[pick]].p[m].coords[0]) {
          pick = c;
          m = l;
        }
      }
      TLoop& h = loops_[a.children[pick]];
      const vectord2 mc = h.p[m].coords;
      size_t b = NearestSeen(a.p, mc);
      if (b == a.p.size()) {
        // No point of the outline sees the hole: the outline stays open rather than a cap
        // over the hole.
        a.bridgeFailed = true;
        return;
      }
      const size_t n = a.p.size();
      if (a.p[b].e < 0 || a.p[(b + n - 1) % n].e < 0) b = CornerCopy(a.p, b, mc);
      ++bridges;
      std::vector<TLoopPoint> spliced(a.p.begin(), a.p.begin() + std::ptrdiff_t(b) + 1);
      spliced.reserve(n + h.p.size() + 2);
      spliced.back().e = -bridges;
      for (size_t k = 0; k <= h.p.size(); ++k) spliced.push_back(h.p[(m + k) % h.p.size()]);
      spliced.back().e = -bridges;
      spliced.push_back(a.p[b]);
      spliced.insert(spliced.end(), a.p.begin() + std::ptrdiff_t(b) + 1, a.p.end());
      a.p = std::move(spliced);
      h.joined = true;
      a.children[pick] = a.children.back();
      a.children.pop_back();
    }
  }

  // Of the copies of a bridge end, the one whose corner holds m.
  static size_t CornerCopy(const std::vector<TLoopPoint>& a, size_t b, const vectord2& m)
  {
    const size_t n = a.size();
    for (size_t d = 0; d < n; ++d) {
      if (a[d].coords != a[b].coords) continue;
      if (Orient2D(a[(d + n - 1) % n].coords, a[b].coords, m) < 0 &&
          Orient2D(a[b].coords, a[(d + 1) % n].coords, m) < 0)
        return d;
    }
    return b;
  }

  static bool Convex(const vectord2& prev, const vectord2& p, const vectord2& next)
  {
    if (p == prev || p == next) return true;
    const double o = Orient2D(prev, p, next);
    if (o < 0) return true;
    return o == 0 && (prev[0] - p[0]) * (next[0] - p[0]) + (prev[1] - p[1]) * (next[1] - p[1]) > 0;
  }

  // Whether no other point of the ring lies strictly inside the triangle of i and its
  // neighbours; only the points left in the triangle's box can.
  static bool Ear(const TRing& r, size_t i)
  {
    const size_t ip = r.prev[i], in = r.next[i];
    const vectord2 &a = r.l[ip].coords, &b = r.l[i].coords, &c = r.l[in].coords;
    const vectord2 lo{std::min({a[0], b[0], c[0]}), std::min({a[1], b[1], c[1]})};
    const vectord2 hi{std::max({a[0], b[0], c[0]}), std::max({a[1], b[1], c[1]})};
    return !r.left.AnyNear(lo, hi, [&](size_t j) {
      if (j == i || j == ip || j == in) return false;
      const vectord2& q = r.l[j].coords;
      const double o1 = Orient2D(a, b, q), o2 = Orient2D(b, c, q), o3 = Orient2D(c, a, q);
      return (o1 > 0 && o2 > 0 && o3 > 0) || (o1 < 0 && o2 < 0 && o3 < 0);
    });
  }

  static float Quality(const vectord2& prev, const vectord2& p, const vectord2& next)
  {
    if (Orient2D(p, next, prev) == 0) return 0;
    const double a = std::hypot(p[0] - next[0], p[1] - next[1]);
    const double b = std::hypot(p[0] - prev[0], p[1] - prev[1]);
    const double c = std::hypot(next[0] - prev[0], next[1] - prev[1]);
    const double s = (a + b + c) / 2, d = (s - a) * (s - b) * (s - c);
    return std::abs(d) <= 1e-12 ? 0.0f : static_cast<float>(s * s * s / d);
  }

  // Whether point i is an ear now, and its quality; the ears are kept ordered by quality,
  // then by place in the loop.
  static void Examine(TRing& r, size_t i)
  {
    TLoopPoint& q = r.l[i];
    if (q.isEar && q.quality < FLT_MAX) r.ears.erase({q.quality, i});
    const vectord2 &prev = r.l[r.prev[i]].coords, &next = r.l[r.next[i]].coords;
    q.isConvex = Convex(prev, q.coords, next);
    q.isEar = q.isConvex && Ear(r, i);
    if (q.isEar) q.quality = Quality(prev, q.coords, next);
    if (q.isEar && q.quality < FLT_MAX) r.ears.insert({q.quality, i});
  }

  // Twin links of a new cap half-edge: back to a mesh or cap half-edge, or along a bridge
  // to the cap half-edge made earlier that runs the other way.
  void Join(int32_t c)
  {
    const int32_t twin = m_.edges[size_t(c)].e;
    if (twin >= 0) {
      m_.edges[size_t(twin)].e = c;
      return;
    }
    const int32_t from = Tail(c), to = Head(c);
    for (int32_t o = first_; o < c; ++o)
      if (Head(o) == from && Tail(o) == to) {
        m_.edges[size_t(o)].e = c;
        m_.edges[size_t(c)].e = o;
      }
  }

  // The first half-edge is a new diagonal (no links) unless `closing`.
  void Triangle(int32_t v0, int32_t e0, int32_t v1, int32_t e1, int32_t v2, int32_t e2,
                bool closing)
  {
    const int32_t t = next_;
    next_ += 3;
    m_.edges[size_t(t)] = {v0, e0, 0};
    m_.edges[size_t(t + 1)] = {v1, e1, 0};
    m_.edges[size_t(t + 2)] = {v2, e2, 0};
    m_.groupingTris[size_t(t / 3)] = CapMark;
    for (int32_t c = closing ? t : t + 1; c < t + 3; ++c) Join(c);
  }

  // Cuts the best-shaped ear (the first in the loop among equals) until three points are
  // left, which close the loop.
  void Clip(size_t li)
  {
    TRing r(loops_[li].p);
    for (size_t i = 0; i < r.l.size(); ++i) Examine(r, i);
    size_t left = r.l.size(), last = 0;
    while (left > 3) {
      // Stopped, the loop stays open as far as it is clipped, as one without an ear does.
      if (left % EarStopInterval == 0 && !LongProcessGoOn()) return;
      if (r.ears.empty()) {
        MainServices().PostToConsole(Format("Error capping %d", {int32_t(li)}), 1, -1);
        return;
      }
      const size_t k = r.ears.begin()->second, p = r.prev[k], nx = r.next[k];
      const int32_t diagonal = next_;
      Triangle(r.l[nx].v, -1, r.l[k].v, r.l[k].e, r.l[p].v, r.l[p].e, false);
      r.l[p].e = diagonal;
      r.Remove(k);
      last = p;
      if (--left == 3) break;
      Examine(r, p);
      Examine(r, nx);
    }
    if (left != 3) return;
    std::array<size_t, 3> c{last, r.next[last], r.next[r.next[last]]};
    std::sort(c.begin(), c.end());
    const std::vector<TLoopPoint>& l = r.l;
    Triangle(l[c[1]].v, l[c[1]].e, l[c[0]].v, l[c[0]].e, l[c[2]].v, l[c[2]].e, true);
  }
};

}  // namespace

void CapPlaneCut(TMeshSurface& mesh, int32_t planeIdx, bool toActiveSelection)
{
  if (planeIdx < 0 || planeIdx > 5) return;
  TCapper(mesh, planeIdx).Run(toActiveSelection);
}

void TMeshSurface::CapPlaneCut(int32_t planeIdx, bool toActiveSelection)
{
  ::CapPlaneCut(*this, planeIdx, toActiveSelection);
}
