#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "mesh/model/mesh_helper_array.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/model/triangle_removal.h"

namespace {

// Pairs the first two entries of a run; further ones get TwinNonManifold.
void PairRun(TMeshEdgeArray& edges, const TMeshHelperArray& A, size_t first, size_t count)
{
  auto& e0 = edges[static_cast<size_t>(A[first].e)];
  if (count == 1) {
    e0.e = TwinOpen;
    return;
  }
  e0.e = A[first + 1].e;
  edges[static_cast<size_t>(A[first + 1].e)].e = A[first].e;
  for (size_t k = first + 2; k < first + count; ++k)
    edges[static_cast<size_t>(A[k].e)].e = TwinNonManifold;
}

}  // namespace

int32_t PairHalfEdgesAmongThemselves(TMeshEdgeArray& edges, const std::vector<int32_t>& halfEdges)
{
  TMeshHelperArray A;
  A.reserve(halfEdges.size());
  for (int32_t h : halfEdges) A.push_back(MakeMeshHelper(edges, h));
  std::sort(A.begin(), A.end(), HelperLess);
  int32_t groups = 0;
  ForEachHelperRun(A, [&](size_t first, size_t count) {
    PairRun(edges, A, first, count);
    if (count >= 3) {
      for (size_t k = first; k < first + count; ++k)
        edges[static_cast<size_t>(A[k].e)].e = TwinNonManifold;
      ++groups;
    }
  });
  return groups;
}

bool TMeshSurface::HasConnectivity() const
{
  return std::any_of(edges.begin(), edges.end(), [](const TMeshEdge& e) { return e.e >= 0; });
}

int32_t TMeshSurface::Consolidate(TMeshHelperArray& helperAr)
{
  if (vertices.empty() || edges.empty()) return 0;
  // The helper array is the only allocation: when it fails the mesh is left as it was.
  if (helperAr.empty()) {
    try {
      helperAr = BuildSortedHelperArray(edges, static_cast<int32_t>(vertices.size()));
    } catch (const std::bad_alloc&) {
      return -1;
    }
  }
  for (TMeshVertex& v : vertices) v.e = -1;
  const int32_t n = static_cast<int32_t>(edges.size());
  for (int32_t h = 0; h < n; ++h) {
    TMeshVertex& v = vertices[static_cast<size_t>(edges[static_cast<size_t>(MeshPrev(h))].v)];
    if (v.e < 0) v.e = h;
  }
  int32_t result = 0;
  ForEachHelperRun(helperAr, [&](size_t first, size_t count) {
    PairRun(edges, helperAr, first, count);
    if (count >= 3) ++result;
  });
  return result;
}

void TMeshSurface::QuickSortHelpArray(TMeshHelperArray& A, int32_t iLo, int32_t iHi)
{
  while (iLo < iHi) {
    const TMeshHelper pivot = A[static_cast<size_t>((iLo + iHi) / 2)];
    int32_t i = iLo, j = iHi;
    do {
      while (HelperLess(A[static_cast<size_t>(i)], pivot)) ++i;
      while (HelperLess(pivot, A[static_cast<size_t>(j)])) --j;
      if (i <= j) std::swap(A[static_cast<size_t>(i++)], A[static_cast<size_t>(j--)]);
    } while (i <= j);
    // Recurse into the smaller side and loop over the larger, so the stack stays shallow.
    if (j - iLo < iHi - i) {
      if (iLo < j) QuickSortHelpArray(A, iLo, j);
      iLo = i;
    } else {
      if (i < iHi) QuickSortHelpArray(A, i, iHi);
      iHi = j;
    }
  }
}

int32_t TMeshSurface::ConsolidateTriHoleEdges()
{
  if (vertices.empty() || edges.empty()) return 0;
  // Memory runs out, if at all, before any twin changes.
  try {
    std::vector<int32_t> awaiting;
    awaiting.reserve(static_cast<size_t>(std::count_if(
        edges.begin(), edges.end(), [](const TMeshEdge& e) { return e.e == TwinHoleFill; })));
    const int32_t n = static_cast<int32_t>(edges.size());
    for (int32_t h = 0; h < n; ++h)
      if (edges[static_cast<size_t>(h)].e == TwinHoleFill) awaiting.push_back(h);
    return PairHalfEdgesAmongThemselves(edges, awaiting);
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

int32_t TMeshSurface::CountOpenEdges() const
{
  return static_cast<int32_t>(
      std::count_if(edges.begin(), edges.end(), [](const TMeshEdge& e) { return e.e < 0; }));
}

int32_t TMeshSurface::CountNonManifoldEdges(int32_t& numEdges, int32_t& numTris, int32_t& numOpenEdges)
{
  numEdges = numTris = numOpenEdges = 0;
  if (vertices.empty() || edges.empty()) return 0;
  TMeshHelperArray A;
  std::vector<bool> counted;
  try {
    A = BuildSortedHelperArray(edges, static_cast<int32_t>(vertices.size()));
    counted.assign(edges.size() / 3, false);
  } catch (const std::bad_alloc&) {
    isNonManifold = false;
    return -1;
  }
  ForEachHelperRun(A, [&](size_t first, size_t count) {
    if (count == 1) ++numOpenEdges;
    if (count < 3) return;
    numEdges += static_cast<int32_t>(count - 2);
    for (size_t k = first; k < first + count; ++k) {
      const size_t t = static_cast<size_t>(A[k].e / 3);
      if (!counted[t]) ++numTris;
      counted[t] = true;
    }
  });
  return 0;
}

namespace {

using TVertexPair = std::pair<int32_t, int32_t>;

TVertexPair EdgeKey(const TMeshEdgeArray& edges, int32_t h)
{
  const TMeshHelper m = MakeMeshHelper(edges, h);
  return {m.va, m.vb};
}

// The edges that keep a half-edge marked TwinNonManifold and lose one of theirs with the
// removal: their marks were given for half-edges that go, so their twins are decided
// again on what stays. Sorted.
std::vector<TVertexPair> EdgesToPairAgain(const TMeshEdgeArray& edges, const std::vector<bool>& toBeDeleted)
{
  std::vector<TVertexPair> marked;
  const auto n = static_cast<int32_t>(edges.size() / 3 * 3);
  for (int32_t h = 0; h < n; ++h)
    if (!toBeDeleted[size_t(h) / 3] && edges[size_t(h)].e == TwinNonManifold) marked.push_back(EdgeKey(edges, h));
  if (marked.empty()) return marked;
  std::sort(marked.begin(), marked.end());
  marked.erase(std::unique(marked.begin(), marked.end()), marked.end());
  std::vector<bool> losing(marked.size(), false);
  for (int32_t h = 0; h < n; ++h) {
    if (!toBeDeleted[size_t(h) / 3]) continue;
    const auto at = std::lower_bound(marked.begin(), marked.end(), EdgeKey(edges, h));
    if (at != marked.end() && *at == EdgeKey(edges, h)) losing[size_t(at - marked.begin())] = true;
  }
  std::vector<TVertexPair> result;
  for (size_t k = 0; k < marked.size(); ++k)
    if (losing[k]) result.push_back(marked[k]);
  return result;
}

bool OnListedEdge(const TMeshEdgeArray& edges, int32_t h, const std::vector<TVertexPair>& keys)
{
  return std::binary_search(keys.begin(), keys.end(), EdgeKey(edges, h));
}

// Pairs the half-edges of the listed edges (sorted) as Consolidate does, in A (room made).
void PairEdgesAgain(TMeshEdgeArray& edges, const std::vector<TVertexPair>& keys, TMeshHelperArray& A)
{
  const auto n = static_cast<int32_t>(edges.size() / 3 * 3);
  for (int32_t h = 0; h < n; ++h)
    if (OnListedEdge(edges, h, keys)) A.push_back(MakeMeshHelper(edges, h));
  std::sort(A.begin(), A.end(), HelperLess);
  ForEachHelperRun(A, [&](size_t first, size_t count) { PairRun(edges, A, first, count); });
}

}  // namespace

bool RemoveTriangles(TMeshSurface& mesh, const std::vector<bool>& toBeDeleted)
{
  TMeshEdgeArray& edges = mesh.edges;
  std::vector<TMeshVertex>& vertices = mesh.vertices;
  const size_t triCount = edges.size() / 3;
  if (toBeDeleted.size() < triCount) return false;
  if (std::none_of(toBeDeleted.begin(), toBeDeleted.end(), [](bool b) { return b; }))
    return true;
  // The maps (new place of each triangle and each vertex) and the edges to pair again are
  // made before anything changes, so running out of memory leaves the mesh as it was.
  std::vector<int32_t> map, vmap;
  std::vector<TVertexPair> pairAgain;
  TMeshHelperArray pairing;
  try {
    map.assign(triCount, -1);
    vmap.assign(vertices.size(), -1);
    pairAgain = EdgesToPairAgain(edges, toBeDeleted);
    size_t staying = 0;
    for (size_t h = 0; !pairAgain.empty() && h < 3 * triCount; ++h)
      staying += !toBeDeleted[h / 3] && OnListedEdge(edges, static_cast<int32_t>(h), pairAgain);
    pairing.reserve(staying);
  } catch (const std::bad_alloc&) {
    return false;
  }
  mesh.ClearMeshHolesInfo();
  const auto gone = [&](int32_t twin) {
    return size_t(twin) >= edges.size() || toBeDeleted[size_t(twin) / 3];
  };
  for (size_t j = 0; j < triCount; ++j) {
    if (toBeDeleted[j]) continue;
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t h = static_cast<int32_t>(3 * j) + k;
      TMeshEdge& he = edges[static_cast<size_t>(h)];
      if (he.e >= 0 && gone(he.e)) he.e = TwinOpen;
      vertices[static_cast<size_t>(he.v)].e = MeshNext(h);
    }
  }
  int32_t next = 0;
  for (size_t j = 0; j < triCount; ++j)
    if (!toBeDeleted[j]) map[j] = next++;
  const auto moved = [&map](int32_t h) { return 3 * map[size_t(h) / 3] + h % 3; };
  // Triangles only move down, so they are compacted in place; every twin goes through the
  // map, also a twin inside its own triangle (a triangle with a repeated corner).
  for (size_t j = 0; j < triCount; ++j) {
    if (toBeDeleted[j]) continue;
    const size_t old = 3 * j, to = 3 * static_cast<size_t>(map[j]);
    for (size_t c = 0; c < 3; ++c) {
      TMeshEdge he = edges[old + c];
      if (he.e >= 0) he.e = moved(he.e);
      edges[to + c] = he;
    }
    mesh.groupingTris[to / 3] = mesh.groupingTris[j];
  }
  for (TMeshVertex& v : vertices)
    if (v.e >= 0) v.e = static_cast<size_t>(v.e) < edges.size() && map[size_t(v.e) / 3] >= 0
                            ? moved(v.e)
                            : -1;
  int32_t kept = 0;
  for (size_t i = 0; i < vertices.size(); ++i) {
    if (vertices[i].e < 0) continue;
    vmap[i] = kept;
    vertices[static_cast<size_t>(kept++)] = vertices[i];
  }
  for (size_t h = 0; h < 3 * size_t(next); ++h) edges[h].v = vmap[static_cast<size_t>(edges[h].v)];
  mesh.SetEdgesLength(3 * next);
  mesh.SetVerticesLength(kept);
  // Both vertices of such an edge stay (a half-edge on it does), and the renumbering keeps
  // the order of vertices and half-edges.
  for (TVertexPair& k : pairAgain) k = {vmap[size_t(k.first)], vmap[size_t(k.second)]};
  if (!pairAgain.empty()) PairEdgesAgain(edges, pairAgain, pairing);
  return true;
}

bool TMeshSurface::DeleteTriangles(const std::vector<bool>& toBeDeleted)
{
  const size_t triCount = edges.size() / 3;
  if (toBeDeleted.size() < triCount) return false;
  if (std::none_of(toBeDeleted.begin(), toBeDeleted.end(), [](bool b) { return b; }))
    return true;
  if (!RemoveTriangles(*this, toBeDeleted)) return false;
  SurfaceHasChangedSoUpdateDependents({tcAll});
  return true;
}
