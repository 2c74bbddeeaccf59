// Closing a boolean's seam: from each pair to the next pair along the two cut edges a
// strip of new triangles, each step taking the better-shaped triangle, every new half-edge
// twinned with its neighbours; then the openings at pairs where no strip starts are traced
// along the boundary and stitched. Every walk is bounded.

#include <algorithm>
#include <unordered_map>

#include "mesh/solid/boolean_stages.h"

namespace boolean_stages {

namespace {

// A pair whose vertex went with the removed pieces has no cut edge to join.
bool Joinable(const TPair& p)
{
  return p.vidx[0] >= 0 && p.vidx[1] >= 0;
}

// Boundary loops longer than this are not traced for closing.
constexpr int32_t HoleTraceLimit = 1000;
constexpr int32_t HoleClosingPasses = 3;

class TZipper {
public:
  explicit TZipper(TBooleanWork& w) : w_(w), m_(w.m)
  {
    for (int32_t i = 0; i < int32_t(w.pairs.size()); ++i) {
      const TPair& p = w.pairs[size_t(i)];
      if (!Joinable(p)) continue;
      at_[p.vidx[0]].push_back(i);
      if (p.vidx[1] != p.vidx[0]) at_[p.vidx[1]].push_back(i);
    }
  }

  void ZipAll()
  {
    for (int32_t p = 0; p < int32_t(w_.pairs.size()); ++p) {
      if (!Joinable(w_.pairs[size_t(p)])) continue;
      const int32_t q = NextPair(p);
      if (q >= 0) ZipBetweenPairs(p, q);
    }
  }

private:
  std::vector<int32_t> PairsAtVertex(int32_t v) const
  {
    const auto found = at_.find(v);
    return found == at_.end() ? std::vector<int32_t>{} : found->second;
  }

  // The pairs at the next paired vertex along A's cut edge (forward) or B's (backward);
  // empty when the boundary ends or no paired vertex comes within the walk limit.
  std::vector<int32_t> Walk(int32_t x, bool alongA) const
  {
    for (int32_t steps = 0; steps <= MeshWalkLimit; ++steps) {
      int32_t next = -1, edge = -1;
      if (!m_.NextVertexAlongBoundary(x, next, edge, alongA)) return {};
      std::vector<int32_t> found = PairsAtVertex(next);
      if (!found.empty()) return found;
      x = next;
    }
    return {};
  }

  static int32_t Common(const std::vector<int32_t>& la, const std::vector<int32_t>& lb)
  {
    for (int32_t a : la)
      if (std::find(lb.begin(), lb.end(), a) != lb.end()) return a;
    return -1;
  }

  // The pair whose A vertex is the next paired one along A's cut edge (or p's own when
  // it has several pairs) and whose B vertex likewise along B's; -1 when there is none.
  int32_t NextPair(int32_t p) const
  {
    const TPair& pair = w_.pairs[size_t(p)];
    const int32_t a0 = pair.vidx[0], b0 = pair.vidx[1];
    const std::vector<int32_t> la = PairsAtVertex(a0), lb = PairsAtVertex(b0);
    if (la.empty() || lb.empty()) return -1;
    if (la.size() == 1 && lb.size() == 1) return Common(Walk(a0, true), Walk(b0, false));
    if (lb.size() == 1) {
      const int32_t q = Common(la, Walk(b0, false));
      return q >= 0 ? q : Common(Walk(a0, true), Walk(b0, false));
    }
    const std::vector<int32_t> walkedA = Walk(a0, true);
    const int32_t q = Common(walkedA, lb);
    if (q >= 0) return q;
    return la.size() == 1 ? Common(walkedA, Walk(b0, false)) : Common(la, Walk(b0, false));
  }

  // The seam half-edge from one vertex to another: only seam triangles join a vertex of A
  // to one of B, so the seam's own index answers exactly.
  int32_t Connecting(int32_t from, int32_t to) const
  {
    const auto found = seam_.find(DirectedEdgeKey(from, to));
    return found == seam_.end() ? -1 : found->second;
  }

  void Twin(int32_t h, int32_t twin)
  {
    m_.edges[size_t(h)].e = twin;
    if (twin >= 0) m_.edges[size_t(twin)].e = h;
  }

  // Appends the triangle x -> y -> z with the twins of its sides x-y, y-z, z-x; answers
  // its first half-edge (the side x-y).
  int32_t AddTriangle(int32_t x, int32_t y, int32_t z, int32_t txy, int32_t tyz, int32_t tzx)
  {
    const auto l = int32_t(m_.edges.size());
    m_.SetEdgesLength(l + 3);
    m_.edges[size_t(l)].v = y;
    m_.edges[size_t(l + 1)].v = z;
    m_.edges[size_t(l + 2)].v = x;
    Twin(l, txy);
    Twin(l + 1, tyz);
    Twin(l + 2, tzx);
    seam_[DirectedEdgeKey(x, y)] = l;
    seam_[DirectedEdgeKey(y, z)] = l + 1;
    seam_[DirectedEdgeKey(z, x)] = l + 2;
    return l;
  }

  void ZipBetweenPairs(int32_t pi, int32_t qi)
  {
    TPair& p = w_.pairs[size_t(pi)];
    TPair& q = w_.pairs[size_t(qi)];
    int32_t curA = p.vidx[0], curB = p.vidx[1];
    const int32_t endA = q.vidx[0], endB = q.vidx[1];
    int32_t pending = -1;
    for (int32_t steps = 0; steps <= 2 * MeshWalkLimit; ++steps) {
      const bool first = curA == p.vidx[0] && curB == p.vidx[1];
      const int32_t prev = first ? p.e1to0 : pending;
      int32_t l;
      if (curA == endA) {
        int32_t nB = -1, eB = -1;
        if (!m_.NextVertexAlongBoundary(curB, nB, eB, false)) return;
        const bool last = nB == endB;
        l = AddTriangle(curA, curB, nB, prev, eB, last ? q.e0to1 : Connecting(curA, nB));
        if (first) p.e0to1 = l;
        if (last) {
          q.e1to0 = l + 2;
          return;
        }
        pending = l + 2;
        curB = nB;
        continue;
      }
      if (curB == endB) {
        int32_t nA = -1, eA = -1;
        if (!m_.NextVertexAlongBoundary(curA, nA, eA, true)) return;
        const bool last = nA == endA;
        l = AddTriangle(curA, curB, nA, prev, last ? q.e0to1 : Connecting(nA, curB), eA);
        if (first) p.e0to1 = l;
        if (last) {
          q.e1to0 = l + 1;
          return;
        }
        pending = l + 1;
        curA = nA;
        continue;
      }
      int32_t nA = -1, eA = -1, nB = -1, eB = -1;
      if (!m_.NextVertexAlongBoundary(curA, nA, eA, true) ||
          !m_.NextVertexAlongBoundary(curB, nB, eB, false))
        return;
      const double qA = m_.TriangleIncircleOutcircle(curA, curB, nA);
      const double qB = m_.TriangleIncircleOutcircle(curA, curB, nB);
      if (qB > qA) {
        l = AddTriangle(curA, curB, nB, prev, eB, Connecting(curA, nB));
        curB = nB;
        pending = l + 2;
      } else {
        l = AddTriangle(curA, curB, nA, prev, Connecting(nA, curB), eA);
        curA = nA;
        pending = l + 1;
      }
      if (first) p.e0to1 = l;
    }
  }

  TBooleanWork& w_;
  TMeshSurface& m_;
  std::unordered_map<int32_t, std::vector<int32_t>> at_;
  std::unordered_map<uint64_t, int32_t> seam_;
};

// The boundary loop through pair p's vertices, traced forward from its A vertex; empty
// when the boundary ends or the loop is longer than the trace limit.
T1DIntegerArray TraceOpening(const TMeshSurface& m, const TPair& p)
{
  T1DIntegerArray loop{p.vidx[1], p.vidx[0]};
  int32_t x = p.vidx[0];
  for (int32_t steps = 0; steps < HoleTraceLimit; ++steps) {
    int32_t next = -1, edge = -1;
    if (!m.NextVertexAlongBoundary(x, next, edge, true)) return {};
    const auto seen = std::find(loop.begin(), loop.end(), next);
    if (seen != loop.end()) {
      loop.erase(loop.begin(), seen);
      return loop;
    }
    loop.push_back(next);
    x = next;
  }
  return {};
}

// Twins the open seam half-edges that run opposite each other: strips and stitches meeting
// at a vertex whose fans they had not joined yet leave such pairs unlinked.
void PairOppositeOpenEdges(TMeshSurface& m, const std::vector<int32_t>& cut, size_t firstNew)
{
  std::unordered_map<uint64_t, int32_t> open;
  const auto offer = [&](int32_t h) {
    if (m.edges[size_t(h)].e >= 0) return;
    const int32_t from = m.edges[size_t(MeshPrev(h))].v, to = m.edges[size_t(h)].v;
    const auto back = open.find(DirectedEdgeKey(to, from));
    if (back != open.end() && m.edges[size_t(back->second)].e < 0) {
      m.edges[size_t(h)].e = back->second;
      m.edges[size_t(back->second)].e = h;
      open.erase(back);
      return;
    }
    open[DirectedEdgeKey(from, to)] = h;
  };
  for (int32_t h : cut) offer(h);
  for (size_t h = firstNew; h < m.edges.size(); ++h) offer(int32_t(h));
}

// Stitches every boundary loop that still runs along a cut edge or a seam triangle: the
// strips can leave small openings where the pairs of the two sides do not follow one
// another in the same order. True when it stitched any.
bool CloseRemainingOpenings(TMeshSurface& m, const std::vector<int32_t>& cut, size_t firstNew)
{
  std::vector<bool> onSeam(m.vertices.size(), false);
  const auto mark = [&](size_t h) {
    if (m.edges[h].e >= 0) return;
    onSeam[size_t(m.edges[h].v)] = true;
    onSeam[size_t(m.edges[size_t(MeshPrev(int32_t(h)))].v)] = true;
  };
  for (int32_t h : cut) mark(size_t(h));
  for (size_t h = firstNew; h < m.edges.size(); ++h) mark(h);
  if (std::none_of(onSeam.begin(), onSeam.end(), [](bool b) { return b; })) return false;
  const int32_t holes = m.DetectHoles(0);
  bool stitched = false;
  for (int32_t i = 0; i < holes; ++i) {
    const T1DIntegerArray& loop = m.meshHoles[size_t(i)];
    if (std::any_of(loop.begin(), loop.end(), [&](int32_t v) { return onSeam[size_t(v)]; }))
      stitched = m.CloseHolesStitch(i, false, 0) || stitched;
  }
  m.ClearMeshHolesInfo();
  return stitched;
}

}  // namespace

void ZipSeams(TBooleanWork& w)
{
  TZipper(w).ZipAll();
  w.Step();
}

void CloseSeamHoles(TBooleanWork& w, const std::vector<int32_t>& cut, size_t firstNew)
{
  TMeshSurface& m = w.m;
  PairOppositeOpenEdges(m, cut, firstNew);
  bool stitched = false;
  for (int32_t pass = 0; pass < HoleClosingPasses; ++pass)
    for (TPair& p : w.pairs) {
      if (p.e0to1 >= 0 || !Joinable(p)) continue;
      const T1DIntegerArray loop = TraceOpening(m, p);
      if (loop.empty()) continue;
      m.meshHoles.push_back(loop);
      stitched = m.CloseHolesStitch(int32_t(m.meshHoles.size()) - 1, false, 0) || stitched;
      m.meshHoles.pop_back();
      p.e0to1 = 0;
    }
  PairOppositeOpenEdges(m, cut, firstNew);
  stitched = CloseRemainingOpenings(m, cut, firstNew) || stitched;
  PairOppositeOpenEdges(m, cut, firstNew);
  // A stitch renews only the normals around its triangles, while the zipped seam's
  // vertices around them carry their inputs' normals: all are recomputed once, as each
  // stitch's whole recompute left them (the normals depend on triangles and positions
  // alone, which pairing twins does not change).
  if (stitched) m.CalculateVertexNormalsFromFaces(true);
  w.Step();
}

}  // namespace boolean_stages
