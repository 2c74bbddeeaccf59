// Splitting every edge longer than a limit at its midpoint in one pass: the splits are
// counted first so the arrays grow once, then each chosen edge is cut in place, its marks
// travelling with the sides they name.

#include "mesh/resample/edge_split.h"

#include <vector>

#include "math/geometry/vector_ops.h"
#include "mesh/resample/resample_common.h"

namespace {

// Lengths are judged and both half-edges of each chosen edge marked before anything is cut, so no
// cut can influence the choice. The arrays then grow, and a second loop rewires each marked edge,
// taking new triangles and vertices in order from the old ends of the arrays. A new vertex blends
// the two ends of its edge, which themselves never move.
void SetMidpointVertex(TMeshSurface& m, int32_t mid, int32_t a, int32_t p)
{
  const TMeshVertex va = m.vertices[size_t(a)], vp = m.vertices[size_t(p)];
  TMeshVertex& v = m.vertices[size_t(mid)];
  v.x = float((double(va.x) + vp.x) * 0.5);
  v.y = float((double(va.y) + vp.y) * 0.5);
  v.z = float((double(va.z) + vp.z) * 0.5);
  const vectord3 n = VectorSlerp3D(VectorNormalize3D({va.nx, va.ny, va.nz}),
                                   VectorNormalize3D({vp.nx, vp.ny, vp.nz}), 0.5);
  v.nx = float(n[0]), v.ny = float(n[1]), v.nz = float(n[2]);
  // The sum is formed in int, so it cannot wrap, and the half is dropped: 200 and 255 give 227.
  v.ao = uint8_t((va.ao + vp.ao) / 2);
  v.r = uint8_t((va.r + vp.r) / 2);
  v.g = uint8_t((va.g + vp.g) / 2);
  v.b = uint8_t((va.b + vp.b) / 2);
}

}  // namespace

int32_t SplitLongEdges(TMeshSurface& m, double limit, bool keepBorders,
                       const std::function<bool(int32_t)>& takesPart, bool copyGroups)
{
  auto& edges = m.edges;
  auto& vertices = m.vertices;
  const int32_t oldEdges = int32_t(edges.size()), oldVertices = int32_t(vertices.size());
  const double limitSq = limit * limit;
  std::vector<bool> marked(size_t(oldEdges), false);
  int32_t halves = 0, chosen = 0;
  for (int32_t h = 0; h < oldEdges; ++h) {
    // A refused half-edge stays unmarked, so its twin is still asked when the loop reaches it.
    if (marked[size_t(h)] || (keepBorders && edges[size_t(h)].e < 0) || !takesPart(h)) continue;
    if (SquaredVertexDistance(m, edges[size_t(h)].v, edges[size_t(MeshPrev(h))].v) <= limitSq)
      continue;
    marked[size_t(h)] = true;
    ++halves, ++chosen;
    const int32_t t = edges[size_t(h)].e;
    if (t >= 0) marked[size_t(t)] = true, ++halves;
  }
  if (chosen == 0) return 0;
  // Each half-edge of a cut edge costs one new triangle: one inner and one open edge make halves 3
  // and chosen 2, so 9 half-edges and 2 vertices.
  m.SetEdgesLength(oldEdges + 3 * halves);
  m.SetVerticesLength(oldVertices + chosen);
  marked.resize(edges.size(), false);
  int32_t b = oldEdges, mid = oldVertices;
  // The bound is the grown size because marks move into new slots, which always lie beyond h and
  // so are still met.
  for (int32_t h = 0; h < int32_t(edges.size()); ++h) {
    if (!marked[size_t(h)] || (keepBorders && edges[size_t(h)].e < 0)) continue;
    // h runs P -> A in triangle P, A, N; its twin t runs A -> P in A, P, Q.
    const int32_t n = MeshNext(h), p = MeshPrev(h);
    const int32_t A = edges[size_t(h)].v, N = edges[size_t(n)].v, P = edges[size_t(p)].v;
    const int32_t t = edges[size_t(h)].e, en = edges[size_t(n)].e;
    edges[size_t(h)].v = mid;
    edges[size_t(b)].v = A, edges[size_t(b + 1)].v = N, edges[size_t(b + 2)].v = mid;
    // On an open edge t is negative, so both halves stay open.
    edges[size_t(b)].e = t;
    edges[size_t(n)].e = b + 2, edges[size_t(b + 2)].e = n;
    edges[size_t(b + 1)].e = en;
    if (en >= 0) edges[size_t(en)].e = b + 1;
    // A may have pointed at n, which now leaves mid instead of A.
    vertices[size_t(A)].e = b + 1;
    vertices[size_t(mid)].e = n;
    SetMidpointVertex(m, mid, A, P);
    // Side A-N now lives in b + 1, and n has become the cut from mid to N, which is not split even
    // if it exceeds the limit. With b = 12, a mark on n moves to 13.
    marked[size_t(b + 1)] = marked[size_t(n)];
    marked[size_t(n)] = marked[size_t(h)] = false;
    if (copyGroups) m.groupingTris[size_t(b / 3)] = m.groupingTris[size_t(h / 3)];
    if (t >= 0) {
      const int32_t tn = MeshNext(t);
      const int32_t Q = edges[size_t(tn)].v, etn = edges[size_t(tn)].e;
      edges[size_t(t)].v = mid;
      edges[size_t(b + 3)].v = P, edges[size_t(b + 4)].v = Q, edges[size_t(b + 5)].v = mid;
      // The halves pair crosswise: h (P to mid) with b + 3, and t (A to mid) with b.
      edges[size_t(h)].e = b + 3, edges[size_t(b + 3)].e = h;
      edges[size_t(t)].e = b;
      edges[size_t(tn)].e = b + 5, edges[size_t(b + 5)].e = tn;
      edges[size_t(b + 4)].e = etn;
      if (etn >= 0) edges[size_t(etn)].e = b + 4;
      vertices[size_t(P)].e = b + 4;
      marked[size_t(b + 4)] = marked[size_t(tn)];
      marked[size_t(tn)] = marked[size_t(t)] = false;
      if (copyGroups) m.groupingTris[size_t((b + 3) / 3)] = m.groupingTris[size_t(t / 3)];
      b += 3;
    }
    b += 3;
    ++mid;
  }
  return chosen;
}
