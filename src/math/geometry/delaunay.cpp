#include "math/geometry/delaunay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "math/geometry/predicates.h"

namespace {

// Triangle corners v[0..2] counter-clockwise; n[i] is the neighbour across the
// edge opposite v[i]. A ghost triangle joins a hull edge to the vertex at
// infinity (kGhost), always stored in v[2]; its real edge v[0] -> v[1] has the
// outside of the hull on its left.
struct TTri {
  std::array<int, 3> v;
  std::array<int, 3> n;
  bool dead = false;
};

constexpr int kGhost = -1;

// Position along a Hilbert curve of order 16 over the unit square.
uint64_t HilbertIndex(uint32_t x, uint32_t y)
{
  uint64_t d = 0;
  for (uint32_t s = 1u << 15; s > 0; s >>= 1) {
    const uint32_t rx = (x & s) ? 1 : 0;
    const uint32_t ry = (y & s) ? 1 : 0;
    d += static_cast<uint64_t>(s) * s * ((3 * rx) ^ ry);
    if (ry == 0) {
      if (rx == 1) {
        x = s - 1 - (x & (s - 1)) + (x & ~(s - 1));
        y = s - 1 - (y & (s - 1)) + (y & ~(s - 1));
        x &= (s << 1) - 1;
        y &= (s << 1) - 1;
      }
      std::swap(x, y);
    }
  }
  return d;
}

class TMesh {
public:
  explicit TMesh(const std::vector<vectord2>& points)
      : p_(points), startOf_(points.size(), -1), endOf_(points.size(), -1)
  {}

  // Builds the first triangle and its three ghosts.
  void Start(int a, int b, int c)
  {
    if (Orient2D(p_[a], p_[b], p_[c]) < 0) std::swap(b, c);
    tris_.push_back({{a, b, c}, {1, 2, 3}});
    tris_.push_back({{c, b, kGhost}, {3, 2, 0}});  // across b -> c
    tris_.push_back({{a, c, kGhost}, {1, 3, 0}});  // across c -> a
    tris_.push_back({{b, a, kGhost}, {2, 1, 0}});  // across a -> b
    last_ = 0;
  }

  void Insert(int q)
  {
    const int t = Locate(q);
    if (t < 0) return;
    Cavity(q, t);
    Fill(q);
  }

  std::vector<std::array<int, 3>> Triangles() const
  {
    std::vector<std::array<int, 3>> out;
    for (const TTri& t : tris_)
      if (!t.dead && t.v[2] != kGhost) out.push_back(t.v);
    return out;
  }

private:
  bool IsGhost(int t) const { return tris_[t].v[2] == kGhost; }

  // The triangle holding q (a ghost when q lies outside the hull), or -1 when q
  // repeats a vertex.
  int Locate(int q)
  {
    const vectord2& pq = p_[q];
    int t = last_;
    for (;;) {
      const TTri& tri = tris_[t];
      if (tri.v[2] == kGhost) return t;
      int next = -1;
      const int first = static_cast<int>(rng_++ % 3);
      for (int k = 0; k < 3 && next < 0; ++k) {
        const int i = (first + k) % 3;
        if (Orient2D(p_[tri.v[(i + 1) % 3]], p_[tri.v[(i + 2) % 3]], pq) < 0) next = tri.n[i];
      }
      if (next < 0) {
        for (int v : tri.v)
          if (p_[v][0] == pq[0] && p_[v][1] == pq[1]) return -1;
        return t;
      }
      t = next;
    }
  }

  bool InConflict(int t, int q) const
  {
    const TTri& tri = tris_[t];
    const vectord2& pq = p_[q];
    if (tri.v[2] != kGhost) return InCircle(p_[tri.v[0]], p_[tri.v[1]], p_[tri.v[2]], pq) > 0;
    const vectord2& a = p_[tri.v[0]];
    const vectord2& b = p_[tri.v[1]];
    const double o = Orient2D(a, b, pq);
    if (o != 0) return o > 0;
    // On the hull edge's line: in conflict only strictly between its ends.
    const double dot = (pq[0] - a[0]) * (b[0] - a[0]) + (pq[1] - a[1]) * (b[1] - a[1]);
    const double len = (b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]);
    return dot > 0 && dot < len;
  }

  // Collects the triangles whose circumcircle holds q and the cavity's boundary
  // edges.
  void Cavity(int q, int t0)
  {
    cavity_.clear();
    boundary_.clear();
    tris_[t0].dead = true;
    cavity_.push_back(t0);
    for (size_t k = 0; k < cavity_.size(); ++k) {
      const int t = cavity_[k];
      for (int i = 0; i < 3; ++i) {
        const int nb = tris_[t].n[i];
        if (tris_[nb].dead) continue;
        if (InConflict(nb, q)) {
          tris_[nb].dead = true;
          cavity_.push_back(nb);
        } else {
          boundary_.push_back({tris_[t].v[(i + 1) % 3], tris_[t].v[(i + 2) % 3], nb});
        }
      }
    }
  }

  // Joins q to every boundary edge, reusing the cavity's slots.
  void Fill(int q)
  {
    newTris_.clear();
    size_t reuse = 0;
    for (const TEdge& e : boundary_) {
      const int u = e.u, w = e.w;
      int slot;
      if (reuse < cavity_.size()) {
        slot = cavity_[reuse++];
      } else {
        slot = static_cast<int>(tris_.size());
        tris_.push_back({});
      }
      TTri& nt = tris_[slot];
      nt.dead = false;
      // (u, w, q), rotated so that a ghost keeps the vertex at infinity last.
      if (u == kGhost) {
        nt.v = {w, q, kGhost};
        nt.n = {-1, e.outside, -1};
      } else if (w == kGhost) {
        nt.v = {q, u, kGhost};
        nt.n = {e.outside, -1, -1};
      } else {
        nt.v = {u, w, q};
        nt.n = {-1, -1, e.outside};
        last_ = slot;
      }
      TTri& out = tris_[e.outside];
      for (int i = 0; i < 3; ++i) {
        const int a = out.v[(i + 1) % 3], b = out.v[(i + 2) % 3];
        if (a == w && b == u) out.n[i] = slot;
      }
      newTris_.push_back(slot);
    }
    // Link the new triangles to each other through their edges at q: the edge
    // ending at q of one meets the edge starting at q of the next.
    ghostStart_ = ghostEnd_ = -1;
    for (int t : newTris_) {
      const TTri& tri = tris_[t];
      for (int i = 0; i < 3; ++i) {
        const int a = tri.v[(i + 1) % 3], b = tri.v[(i + 2) % 3];
        if (b == q) SetEnd(a, t);
        if (a == q) SetStart(b, t);
      }
    }
    for (int t : newTris_) {
      TTri& tri = tris_[t];
      for (int i = 0; i < 3; ++i) {
        const int a = tri.v[(i + 1) % 3], b = tri.v[(i + 2) % 3];
        if (b == q) tri.n[i] = Start(a);  // neighbour has edge q -> a
        if (a == q) tri.n[i] = End(b);  // neighbour has edge b -> q
      }
    }
    for (int t : newTris_)
      for (int v : tris_[t].v)
        if (v >= 0) startOf_[v] = endOf_[v] = -1;
  }

  void SetEnd(int a, int t) { (a == kGhost ? ghostEnd_ : endOf_[a]) = t; }
  void SetStart(int b, int t) { (b == kGhost ? ghostStart_ : startOf_[b]) = t; }
  int Start(int a) const { return a == kGhost ? ghostStart_ : startOf_[a]; }
  int End(int b) const { return b == kGhost ? ghostEnd_ : endOf_[b]; }

  // A boundary edge u -> w of the cavity and the triangle beyond it.
  struct TEdge {
    int u;
    int w;
    int outside;
  };

  const std::vector<vectord2>& p_;
  std::vector<TTri> tris_;
  std::vector<int> cavity_, newTris_;
  std::vector<TEdge> boundary_;
  // Per vertex: the new triangle with edge (vertex -> q) or (q -> vertex).
  std::vector<int> startOf_, endOf_;
  int ghostStart_ = -1, ghostEnd_ = -1;
  int last_ = 0;
  uint32_t rng_ = 0;
};

}  // namespace

std::vector<std::array<int, 3>> DelaunayTriangles(const std::vector<vectord2>& points)
{
  std::vector<int> order;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    const vectord2& p = points[i];
    if (!std::isfinite(p[0]) || !std::isfinite(p[1])) continue;
    if (order.empty()) {
      minX = maxX = p[0];
      minY = maxY = p[1];
    }
    minX = std::min(minX, p[0]);
    maxX = std::max(maxX, p[0]);
    minY = std::min(minY, p[1]);
    maxY = std::max(maxY, p[1]);
    order.push_back(i);
  }
  if (order.size() < 3) return {};

  // Hilbert order keeps consecutive points close, so each walk is short; the
  // stable sort keeps the first of equal points first.
  const double sx = maxX > minX ? 65535.0 / (maxX - minX) : 0.0;
  const double sy = maxY > minY ? 65535.0 / (maxY - minY) : 0.0;
  std::vector<std::pair<uint64_t, int>> keyed;
  keyed.reserve(order.size());
  for (int i : order) {
    const auto x = static_cast<uint32_t>((points[i][0] - minX) * sx);
    const auto y = static_cast<uint32_t>((points[i][1] - minY) * sy);
    keyed.push_back({HilbertIndex(x, y), i});
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& l, const auto& r) { return l.first < r.first; });
  for (size_t k = 0; k < keyed.size(); ++k) order[k] = keyed[k].second;

  // The first triangle: the first point, the next one apart from it, and the
  // next one off their line.
  const int a = order[0];
  size_t ib = 1;
  while (ib < order.size() && points[order[ib]] == points[a]) ++ib;
  if (ib == order.size()) return {};
  const int b = order[ib];
  size_t ic = ib + 1;
  while (ic < order.size() && Orient2D(points[a], points[b], points[order[ic]]) == 0) ++ic;
  if (ic == order.size()) return {};

  TMesh mesh(points);
  mesh.Start(a, b, order[ic]);
  for (size_t k = 1; k < order.size(); ++k)
    if (k != ib && k != ic) mesh.Insert(order[k]);
  return mesh.Triangles();
}
