/*
 * Reverses triangle winding by rewriting the half-edge records in place, and settles by a random
 * vote whether the vertex normals point against the winding. The flips leave the normals alone,
 * and the vote turns normals, not triangles.
 */
#include <cmath>
#include <utility>

#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

void TMeshSurface::FlipTriangle(int32_t theIdx)
{
  const size_t a = 3 * static_cast<size_t>(theIdx);
  TMeshEdge& h0 = edges.at(a);
  TMeshEdge& h1 = edges.at(a + 1);
  TMeshEdge& h2 = edges.at(a + 2);
  TMeshVertex& A = vertices[static_cast<size_t>(h0.v)];
  // The e of a vertex is a half-edge that leaves it. With corners A, B, C the half-edge at a + 1
  // ran from A to B and will run from C to B, so A takes a and C takes a + 1; B keeps a + 2.
  if (A.e == static_cast<int32_t>(a) + 1) A.e = static_cast<int32_t>(a);
  TMeshVertex& C = vertices[static_cast<size_t>(h2.v)];
  if (C.e == static_cast<int32_t>(a)) C.e = static_cast<int32_t>(a) + 1;
  std::swap(h0.v, h2.v);
  std::swap(h0.t, h2.t);
  // Edge A-B moves from a + 1 to a + 2 and B-C the other way, so their twins trade places; C-A
  // stays at a.
  std::swap(h1.e, h2.e);
  if (h1.e >= 0) edges[static_cast<size_t>(h1.e)].e = static_cast<int32_t>(a) + 1;
  if (h2.e >= 0) edges[static_cast<size_t>(h2.e)].e = static_cast<int32_t>(a) + 2;
}

void TMeshSurface::FlipTriangles(int32_t startIdx, int32_t endIdx, int32_t sel)
{
  const int32_t first = startIdx < 0 ? 0 : startIdx;
  const int32_t last = endIdx < 0 ? TriangleCount() : endIdx;
  for (int32_t t = first; t < last; ++t)
    if (sel <= 0 || GroupMatches(groupingTris[static_cast<size_t>(t)], sel)) FlipTriangle(t);
  SetRenderUpdate(nruFull);
  ClearMeshHolesInfo();
}

void TMeshSurface::FixWindingNormalsCompatibility()
{
  if (vertices.empty()) return;
  int32_t disagreements = 0;
  for (int sample = 0; sample < 100; ++sample) {
    const TMeshVertex& v = vertices[static_cast<size_t>(MeshRandom(static_cast<int32_t>(vertices.size())))];
    // A vertex without a triangle casts no vote.
    if (v.e < 0) continue;
    const size_t a = static_cast<size_t>(v.e / 3) * 3;
    const TMeshVertex& p0 = vertices[static_cast<size_t>(edges[a].v)];
    const TMeshVertex& p1 = vertices[static_cast<size_t>(edges[a + 1].v)];
    const TMeshVertex& p2 = vertices[static_cast<size_t>(edges[a + 2].v)];
    const float ax = p1.x - p0.x, ay = p1.y - p0.y, az = p1.z - p0.z;
    const float bx = p2.x - p0.x, by = p2.y - p0.y, bz = p2.z - p0.z;
    const float n[3] = {ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx};
    const float nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    if (nn == 0) continue;
    const float vv = v.nx * v.nx + v.ny * v.ny + v.nz * v.nz;
    const float c = nn * vv;
    if (c == 0) continue;
    const double dot = double(n[0]) * v.nx + double(n[1]) * v.ny + double(n[2]) * v.nz;
    if (static_cast<float>(dot / std::sqrt(double(c))) < 0) ++disagreements;
  }
  // Counted against all 100 draws, so a skipped vertex weighs like one that agrees.
  if (disagreements > 50) FlipNormals(0);
}
