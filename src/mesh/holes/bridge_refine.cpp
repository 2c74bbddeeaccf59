// Bridging two holes by refinement: the two loops are pulled towards each other in
// passes, the triangles around them refined after each pass to the mesh's edge lengths,
// until the loops match vertex for vertex; then the first loop is welded onto the second.

#include "mesh/holes/bridge_refine.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "mesh/model/mesh_surface.h"
#include "mesh/resample/local_refinement.h"

namespace {

constexpr int32_t LastPass = 50;
constexpr int32_t SmoothingPasses = 10;  // passes 0 .. 10 smooth, later ones do not
constexpr uint32_t RefineWithoutSmoothing =
    refineSplit | refineCollapse | refineFlip | refineSelection;
constexpr uint32_t RefineAll = RefineWithoutSmoothing | refineSmooth;
// The triangles around the loops during a pass, and where the user's own group 1 waits.
constexpr uint8_t AroundLoops = 1;
constexpr uint8_t UserGroupOneAside = 1 | 64;

// For each vertex of `from` the position in `to` of its nearest vertex (the first of equals).
std::vector<int32_t> Nearest(const TMeshSurface& m, const T1DIntegerArray& from,
                             const T1DIntegerArray& to)
{
  std::vector<int32_t> match(from.size(), 0);
  for (size_t q = 0; q < from.size(); ++q) {
    double best = -1;
    for (size_t j = 0; j < to.size(); ++j) {
      const double d = SquaredDistance(m.vertices[size_t(from[q])], m.vertices[size_t(to[j])]);
      if (best < 0 || d < best) {
        best = d;
        match[q] = int32_t(j);
      }
    }
  }
  return match;
}

// Moves each vertex of `loop` halfway to its partner, at most lmax / 2; all new positions
// are taken before any is written.
void Pull(TMeshSurface& m, const T1DIntegerArray& loop, const T1DIntegerArray& other,
          const std::vector<int32_t>& match, double lmax)
{
  std::vector<std::array<float, 3>> moved(loop.size());
  for (size_t q = 0; q < loop.size(); ++q) {
    const TMeshVertex& p = m.vertices[size_t(loop[q])];
    const TMeshVertex& s = m.vertices[size_t(other[size_t(match[q])])];
    const double d = std::sqrt(SquaredDistance(p, s));
    const double t = d <= lmax ? 0.5 : lmax / (2 * d);
    moved[q] = {float(p.x * (1 - t) + s.x * t), float(p.y * (1 - t) + s.y * t),
                float(p.z * (1 - t) + s.z * t)};
  }
  for (size_t q = 0; q < loop.size(); ++q) {
    TMeshVertex& p = m.vertices[size_t(loop[q])];
    p.x = moved[q][0], p.y = moved[q][1], p.z = moved[q][2];
  }
}

// The boundary loop through `start`, in walking order; empty when the walk fails.
T1DIntegerArray Retrace(const TMeshSurface& m, int32_t start)
{
  T1DIntegerArray loop{start};
  for (int32_t v = start;;) {
    int32_t next = -1, edge = -1;
    if (!m.NextVertexAlongBoundary(v, next, edge, true)) return {};
    if (next == start) return loop;
    if (loop.size() >= m.vertices.size()) return {};
    loop.push_back(next);
    v = next;
  }
}

bool LoopsMatch(const T1DIntegerArray& L0, const T1DIntegerArray& L1,
                const std::vector<int32_t>& M0, const std::vector<int32_t>& M1)
{
  if (L0.size() != L1.size()) return false;
  for (size_t q = 0; q < L0.size(); ++q)
    if (M1[size_t(M0[q])] != int32_t(q)) return false;
  return true;
}

}  // namespace

bool BridgeHolesRefine(TMeshSurface& mesh, int32_t holesIdx1, int32_t holesIdx2,
                       bool /*selectHole*/)
{
  if (holesIdx1 == holesIdx2 || !mesh.HoleFault(holesIdx1, THoleCheck::Joined).empty() ||
      !mesh.HoleFault(holesIdx2, THoleCheck::Joined).empty())
    return false;
  T1DIntegerArray L0 = mesh.meshHoles[size_t(holesIdx1)], L1 = mesh.meshHoles[size_t(holesIdx2)];
  std::reverse(L1.begin(), L1.end());
  T1DIntegerArray histo(100);
  T1DDoubleVector lengths(100);
  mesh.CalcTriangleEdgeLengthPrivate(0, histo, lengths);
  const double lmax = lengths[75], lmin = lengths[25];
  // The user's group 1 is set aside while group 1 marks the triangles around the loops.
  for (uint8_t& g : mesh.groupingTris)
    if (g == AroundLoops) g = UserGroupOneAside;
  const auto restoreUserGroups = [&mesh] {
    for (uint8_t& g : mesh.groupingTris)
      g = g == AroundLoops ? 0 : g == UserGroupOneAside ? AroundLoops : g;
  };
  std::vector<int32_t> M0, M1;
  bool matched = false;
  for (int32_t pass = 0; pass <= LastPass; ++pass) {
    M0 = Nearest(mesh, L0, L1);
    M1 = Nearest(mesh, L1, L0);
    // A partner that jumps back along L1 repeats the previous one instead.
    for (size_t q = 1, prev = size_t(M0[0]); q < L0.size(); ++q) {
      size_t cur = size_t(M0[q]);
      const size_t step = cur >= prev ? cur - prev : L1.size() + cur - prev;
      if (step > L1.size() / 2) {
        M0[q] = int32_t(prev);
        cur = prev;
      }
      prev = cur;
    }
    if (LoopsMatch(L0, L1, M0, M1)) {
      matched = true;
      break;
    }
    Pull(mesh, L0, L1, M0, lmax);
    Pull(mesh, L1, L0, M1, lmax);
    T1DIntegerArray around;
    for (const T1DIntegerArray* loop : {&L0, &L1})
      for (int32_t v : *loop) {
        mesh.GetAllVertexEdges(v, around);
        for (int32_t h : around) mesh.groupingTris[size_t(h / 3)] = AroundLoops;
      }
    T1DIntegerArray tracked{L0[0], L1[0]};
    mesh.RefineMesh(AroundLoops, lmax, lmin,
                    pass <= SmoothingPasses ? RefineAll : RefineWithoutSmoothing, tracked);
    for (uint8_t& g : mesh.groupingTris)
      if (g == AroundLoops) g = 0;
    L0 = Retrace(mesh, tracked[0]);
    L1 = Retrace(mesh, tracked[1]);
    if (L0.empty() || L1.empty()) {
      restoreUserGroups();
      mesh.ClearMeshHolesInfo();
      return false;
    }
    std::reverse(L1.begin(), L1.end());
  }
  restoreUserGroups();
  if (matched) {
    const auto n = L0.size();
    // The L0 vertices to the end of the vertex array, so that dropping them renumbers nothing else.
    auto last = int32_t(mesh.vertices.size()) - 1;
    T1DIntegerArray ending;
    for (size_t q = 0; q < n; ++q) {
      const int32_t v = L0[q];
      if (v < last) {
        T1DIntegerArray atV, atLast;
        mesh.GetReturningVertexEdges(v, atV);
        mesh.GetReturningVertexEdges(last, atLast);
        std::swap(mesh.vertices[size_t(v)], mesh.vertices[size_t(last)]);
        for (int32_t h : atV) mesh.edges[size_t(h)].v = last;
        for (int32_t h : atLast) mesh.edges[size_t(h)].v = v;
        for (T1DIntegerArray* loop : {&L0, &L1})
          for (int32_t& x : *loop) x = x == last ? v : x == v ? last : x;
      }
      --last;
    }
    std::vector<int32_t> E0(n), E1(n);
    for (size_t q = 0; q < n; ++q) {
      int32_t next = -1;
      mesh.NextVertexAlongBoundary(L0[q], next, E0[q], true);
      mesh.NextVertexAlongBoundary(L1[size_t(M0[(q + 1) % n])], next, E1[q], true);
    }
    for (size_t q = 0; q < n; ++q) {
      mesh.GetReturningVertexEdges(L0[q], ending);
      for (int32_t h : ending) mesh.edges[size_t(h)].v = L1[size_t(M0[q])];
    }
    for (size_t q = 0; q < n; ++q)
      if (E0[q] >= 0 && E1[q] >= 0) {
        mesh.edges[size_t(E0[q])].e = E1[q];
        mesh.edges[size_t(E1[q])].e = E0[q];
      }
    mesh.SetVerticesLength(last + 1);
  }
  mesh.CalculateBoundingCoords();
  mesh.ClipReset(0);
  mesh.ClearMeshHolesInfo();
  mesh.SetRenderUpdate(nruFull);
  return matched;
}

// The members of the mesh record forward to the functions above.
bool TMeshSurface::BridgeHolesRefine(int32_t holesIdx1, int32_t holesIdx2, bool selectHole)
{
  return ::BridgeHolesRefine(*this, holesIdx1, holesIdx2, selectHole);
}
