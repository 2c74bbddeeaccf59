// Mending a boolean's seam where flips could not untangle it: the triangles of a crossing
// pair and those around them are cut out, and where they form a disk its boundary loop is
// filled again by the triangulation of smallest squared area among those whose triangles
// cross nothing outside the disk and double no edge (dynamic programming over the loop, no
// vertex added). The disk grows from round to round. Crossings are decided by exact signs.

#include <algorithm>
#include <limits>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "framework/program/long_process.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/solid/boolean_stages.h"
#include "mesh/solid/self_crossings.h"

namespace boolean_stages {

namespace {

constexpr int32_t MendRounds = 6;
// Loops longer than this are not filled again: the table grows with the cube of the loop.
constexpr int32_t MendLoopLimit = 120;
// Times the table of one loop is solved again with the crossing triangles forbidden.
constexpr int32_t MendFillAttempts = 64;
constexpr double NoFill = std::numeric_limits<double>::max();

using TTriangle = std::array<vectord3, 3>;
using TCorners = std::array<int32_t, 3>;

uint64_t EdgeKey(int32_t from, int32_t to)
{
  return (uint64_t(uint32_t(from)) << 32) | uint32_t(to);
}

double SquaredAreaOf(const TTriangle& c)
{
  const vectord3 n = VectorCross3D(VectorSub3D(c[1], c[0]), VectorSub3D(c[2], c[0]));
  return VectorDot3D(n, n);
}

// A disk cut out of the mesh and its filling: the loop runs the way the cut triangles ran.
struct TPatch {
  std::vector<int32_t> triangles;
  std::vector<int32_t> loop;
  std::vector<int32_t> outside;  // outside[i]: the half-edge beyond loop side i -> i + 1
  std::vector<TCorners> fill;    // indices into loop
};

class TSeamMender {
public:
  explicit TSeamMender(TBooleanWork& w) : w_(w), m_(w.m) {}
  ~TSeamMender() { w_.bv.Clear(); }

  bool Run()
  {
    if (w_.seamClean) return true;
    for (int32_t round = 0; round < MendRounds; ++round) {
      const std::vector<std::pair<int32_t, int32_t>> pairs = CrossingSeamPairs();
      if (pairs.empty()) break;
      if (!w_.Step()) return false;
      MendAround(pairs, 1 + round / 2);
      if (w_.stopped) return false;
    }
    return CrossingSeamPairs().empty();
  }

private:
  TCorners Vertices(int32_t t) const
  {
    return {m_.edges[size_t(3 * t)].v, m_.edges[size_t(3 * t + 1)].v,
            m_.edges[size_t(3 * t + 2)].v};
  }

  TTriangle Positions(const TCorners& v) const
  {
    TTriangle c;
    for (size_t k = 0; k < 3; ++k) {
      const TMeshVertex& p = m_.vertices[size_t(v[k])];
      c[k] = {p.x, p.y, p.z};
    }
    return c;
  }

  void BuildHierarchy()
  {
    w_.bv.Clear();
    w_.bv.SetMaxTrisInLeaf(10);
    w_.bv.BuildHierarchy(m_.edges, m_.vertices, MatrixIdentity4x4D());
  }

  // The pairs of crossing triangles of which one at least belongs to the seam; the hierarchy
  // over the whole mesh is left in w.bv.
  std::vector<std::pair<int32_t, int32_t>> CrossingSeamPairs()
  {
    BuildHierarchy();
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int32_t t = 0; t < m_.TriangleCount(); ++t) {
      if (!w_.seam[size_t(t)]) continue;
      const TCorners vt = Vertices(t);
      const TTriangle ct = Positions(vt);
      ForEachBoxCandidate(w_.bv, ct, [&](int32_t g) {
        if (g == t || (w_.seam[size_t(g)] && g < t)) return;
        const TCorners vg = Vertices(g);
        if (MeshTrianglesCross(vt, ct, vg, Positions(vg))) pairs.emplace_back(t, g);
      });
    }
    return pairs;
  }

  // Needs w.bv over the whole mesh as it is; empties it.
  void MendAround(const std::vector<std::pair<int32_t, int32_t>>& pairs, int32_t rings)
  {
    const int32_t n = m_.TriangleCount();
    std::vector<std::vector<int32_t>> around(m_.vertices.size());
    for (int32_t t = 0; t < n; ++t)
      for (int32_t v : Vertices(t)) around[size_t(v)].push_back(t);
    std::vector<bool> cut(size_t(n), false);
    for (const auto& [t, g] : pairs) cut[size_t(t)] = cut[size_t(g)] = true;
    for (int32_t ring = 0; ring < rings; ++ring) {
      std::vector<bool> grown = cut;
      for (int32_t t = 0; t < n; ++t)
        if (cut[size_t(t)])
          for (int32_t v : Vertices(t))
            for (int32_t u : around[size_t(v)]) grown[size_t(u)] = true;
      cut.swap(grown);
    }
    std::vector<TPatch> patches;
    std::vector<bool> seen(size_t(n), false);
    for (int32_t t = 0; t < n; ++t) {
      if (!cut[size_t(t)] || seen[size_t(t)]) continue;
      if (!LongProcessGoOn()) {
        w_.stopped = true;
        break;
      }
      TPatch patch;
      patch.triangles = Component(t, cut, seen, around);
      if (TraceDisk(patch) && Fill(patch, around)) patches.push_back(std::move(patch));
    }
    w_.bv.Clear();
    if (!w_.stopped) Replace(patches);
  }

  // The cut triangles joined to t through shared vertices.
  std::vector<int32_t> Component(int32_t t, const std::vector<bool>& cut, std::vector<bool>& seen,
                                 const std::vector<std::vector<int32_t>>& around) const
  {
    std::vector<int32_t> found{t};
    seen[size_t(t)] = true;
    for (size_t next = 0; next < found.size(); ++next)
      for (int32_t v : Vertices(found[next]))
        for (int32_t u : around[size_t(v)])
          if (cut[size_t(u)] && !seen[size_t(u)]) {
            seen[size_t(u)] = true;
            found.push_back(u);
          }
    return found;
  }

  // The boundary of the patch's triangles as one simple loop, when they form a disk.
  bool TraceDisk(TPatch& patch) const
  {
    const std::unordered_set<int32_t> inside(patch.triangles.begin(), patch.triangles.end());
    std::unordered_map<int32_t, int32_t> leaving;  // loop vertex -> boundary half-edge
    std::unordered_set<int32_t> corners;
    int32_t sides = 0;
    for (int32_t t : patch.triangles)
      for (int32_t k = 0; k < 3; ++k) {
        const int32_t h = 3 * t + k, twin = m_.edges[size_t(h)].e;
        corners.insert(m_.edges[size_t(h)].v);
        if (twin < 0) return false;
        if (inside.count(twin / 3)) continue;
        ++sides;
        if (!leaving.emplace(m_.edges[size_t(MeshPrev(h))].v, h).second) return false;
      }
    // A disk: one boundary loop and Euler characteristic V - E + F = 1.
    const auto faces = int32_t(patch.triangles.size());
    if (sides < 3 || sides > MendLoopLimit || (3 * faces + sides) % 2 != 0 ||
        int32_t(corners.size()) - (3 * faces + sides) / 2 + faces != 1)
      return false;
    int32_t h = leaving.begin()->second;
    for (int32_t step = 0; step < sides; ++step) {
      patch.loop.push_back(m_.edges[size_t(MeshPrev(h))].v);
      patch.outside.push_back(m_.edges[size_t(h)].e);
      const auto next = leaving.find(m_.edges[size_t(h)].v);
      if (next == leaving.end()) return false;
      h = next->second;
    }
    return h == leaving.find(patch.loop[0])->second;
  }

  // Whether triangle c with vertices v crosses a triangle outside the patch.
  bool CrossesOutside(const TCorners& v, const TTriangle& c,
                      const std::unordered_set<int32_t>& inside) const
  {
    bool crosses = false;
    ForEachBoxCandidate(w_.bv, c, [&](int32_t g) {
      if (crosses || inside.count(g)) return;
      const TCorners vg = Vertices(g);
      crosses = MeshTrianglesCross(v, c, vg, Positions(vg));
    });
    return crosses;
  }

  bool Fill(TPatch& patch, const std::vector<std::vector<int32_t>>& around) const
  {
    const std::unordered_set<int32_t> inside(patch.triangles.begin(), patch.triangles.end());
    const auto n = int32_t(patch.loop.size());
    // Edges that stay outside the patch: a diagonal along one would double it.
    std::unordered_set<uint64_t> kept;
    for (int32_t v : patch.loop)
      for (int32_t t : around[size_t(v)]) {
        if (inside.count(t)) continue;
        const TCorners c = Vertices(t);
        for (size_t k = 0; k < 3; ++k) kept.insert(EdgeKey(c[k], c[(k + 1) % 3]));
      }
    const auto diagonalFree = [&](int32_t i, int32_t k) {
      if (k == i + 1 || (i == 0 && k == n - 1)) return true;
      const int32_t a = patch.loop[size_t(i)], b = patch.loop[size_t(k)];
      return !kept.count(EdgeKey(a, b)) && !kept.count(EdgeKey(b, a));
    };
    // The table is solved by area alone; a triangle of the best filling that crosses
    // something outside is forbidden and the table solved again.
    std::unordered_set<uint64_t> forbidden;
    const auto triple = [n](int32_t i, int32_t mid, int32_t k) {
      return (uint64_t(i) * uint64_t(n) + uint64_t(mid)) * uint64_t(n) + uint64_t(k);
    };
    std::vector<double> cost(size_t(n) * size_t(n), 0.0);
    std::vector<int32_t> split(size_t(n) * size_t(n), -1);
    const auto at = [n](int32_t i, int32_t k) { return size_t(i) * size_t(n) + size_t(k); };
    for (int32_t attempt = 0; attempt < MendFillAttempts; ++attempt) {
      for (int32_t span = 2; span < n; ++span)
        for (int32_t i = 0; i + span < n; ++i) {
          const int32_t k = i + span;
          double& best = cost[at(i, k)];
          best = NoFill;
          if (!diagonalFree(i, k)) continue;
          for (int32_t mid = i + 1; mid < k; ++mid) {
            if (cost[at(i, mid)] == NoFill || cost[at(mid, k)] == NoFill ||
                forbidden.count(triple(i, mid, k)))
              continue;
            const double area = SquaredAreaOf(Positions(
                {patch.loop[size_t(i)], patch.loop[size_t(mid)], patch.loop[size_t(k)]}));
            const double total = area + cost[at(i, mid)] + cost[at(mid, k)];
            if (area <= 0 || total >= best) continue;
            best = total;
            split[at(i, k)] = mid;
          }
        }
      if (cost[at(0, n - 1)] == NoFill) return false;
      patch.fill.clear();
      std::vector<std::pair<int32_t, int32_t>> pending{{0, n - 1}};
      bool crossing = false;
      while (!pending.empty()) {
        const auto [i, k] = pending.back();
        pending.pop_back();
        if (k - i < 2) continue;
        const int32_t mid = split[at(i, k)];
        patch.fill.push_back({i, mid, k});
        const TCorners v = LoopVertices(patch, patch.fill.size() - 1);
        if (CrossesOutside(v, Positions(v), inside)) {
          forbidden.insert(triple(i, mid, k));
          crossing = true;
        }
        pending.emplace_back(i, mid);
        pending.emplace_back(mid, k);
      }
      if (!crossing) break;
      if (attempt + 1 == MendFillAttempts) return false;
    }
    // The filling's own triangles must not cross one another either.
    for (size_t a = 0; a < patch.fill.size(); ++a)
      for (size_t b = a + 1; b < patch.fill.size(); ++b) {
        const TCorners va = LoopVertices(patch, a), vb = LoopVertices(patch, b);
        if (MeshTrianglesCross(va, Positions(va), vb, Positions(vb))) return false;
      }
    return true;
  }

  static TCorners LoopVertices(const TPatch& patch, size_t f)
  {
    const TCorners& c = patch.fill[f];
    return {patch.loop[size_t(c[0])], patch.loop[size_t(c[1])], patch.loop[size_t(c[2])]};
  }

  // Appends every filling, twinned with the loop's outside half-edges and among itself, and
  // deletes the triangles cut out; the filling belongs to the seam.
  void Replace(const std::vector<TPatch>& patches)
  {
    if (patches.empty()) return;
    std::vector<bool> gone(size_t(m_.TriangleCount()), false);
    for (const TPatch& patch : patches) {
      for (int32_t t : patch.triangles) gone[size_t(t)] = true;
      const auto n = int32_t(patch.loop.size());
      std::unordered_map<uint64_t, int32_t> open;
      for (size_t f = 0; f < patch.fill.size(); ++f) {
        const TCorners v = LoopVertices(patch, f);
        const auto l = int32_t(m_.edges.size());
        m_.SetEdgesLength(l + 3);
        gone.push_back(false);
        w_.seam.push_back(true);
        for (int32_t k = 0; k < 3; ++k) {
          // Half-edge l + k runs from corner k to corner k + 1 and names the vertex it reaches.
          const int32_t i = patch.fill[f][size_t(k)], j = patch.fill[f][size_t((k + 1) % 3)];
          m_.edges[size_t(l + k)].v = v[size_t((k + 1) % 3)];
          m_.edges[size_t(l + k)].e = -1;
          if (j == (i + 1) % n) {
            const int32_t twin = patch.outside[size_t(i)];
            m_.edges[size_t(l + k)].e = twin;
            m_.edges[size_t(twin)].e = l + k;
            continue;
          }
          const auto back = open.find(EdgeKey(v[size_t((k + 1) % 3)], v[size_t(k)]));
          if (back != open.end()) {
            m_.edges[size_t(l + k)].e = back->second;
            m_.edges[size_t(back->second)].e = l + k;
            open.erase(back);
          } else {
            open[EdgeKey(v[size_t(k)], v[size_t((k + 1) % 3)])] = l + k;
          }
        }
      }
    }
    std::vector<bool> seam;
    for (size_t t = 0; t < gone.size(); ++t)
      if (!gone[t]) seam.push_back(w_.seam[t]);
    if (!m_.DeleteTriangles(gone)) throw std::bad_alloc();
    w_.seam.swap(seam);
  }

  TBooleanWork& w_;
  TMeshSurface& m_;
};

}  // namespace

bool MendSeamCrossings(TBooleanWork& w)
{
  return TSeamMender(w).Run();
}

}  // namespace boolean_stages
