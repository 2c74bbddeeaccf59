// Zipping another mesh to this one: a copy is appended and the open borders of the two
// parts are sewn together with new triangles wherever they run within dThreshold of each
// other, without new vertices. The simple form sews one stretch from one start pair;
// the full form first trims the copy where it overlaps this mesh and then sews every
// stretch it can start, both ways from each start.

#include "mesh/holes/zip_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>

#include "math/geometry/closest_point.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/spatial/kd_tree_tri.h"

namespace {

constexpr double NoDistance = std::numeric_limits<double>::max();
constexpr uint8_t ThisPart = 1, CopyPart = 4;

class TMeshZipper {
public:
  TMeshZipper(TMeshSurface& mesh, float dThreshold, bool full)
      : m(mesh), limit2(double(dThreshold) * double(dThreshold)), full(full)
  {}

  // Border vertices (index + 1) of this mesh's part and of the copy's, in index order.
  void CollectBorders()
  {
    for (size_t v = 0; v < m.vertices.size(); ++v) {
      const int32_t e = m.vertices[v].e;
      if (e < 0 || !m.VertexOnBoundary(int32_t(v))) continue;
      const uint8_t part = m.groupingTris[size_t(e / 3)];
      if (part == ThisPart) A.push_back(int32_t(v) + 1);
      if (part == CopyPart) B.push_back(int32_t(v) + 1);
    }
  }

  // Start pairs until A has no untried entry; the simple form ends after its one stretch.
  bool Sew()
  {
    bool sewn = false;
    for (;;) {
      size_t ai = 0;
      while (ai < A.size() && A[ai] <= 0) ++ai;
      if (ai == A.size()) return sewn;
      const int32_t a = A[ai] - 1;
      for (int32_t& x : B) x = std::abs(x);
      int32_t b = -1;
      for (;;) {
        const int32_t bi = Nearest(B, a);
        if (bi < 0) break;
        B[size_t(bi)] = -B[size_t(bi)];
        const int32_t ci = Nearest(A, -B[size_t(bi)] - 1);
        if (ci >= 0 && A[size_t(ci)] - 1 == a) {
          b = -B[size_t(bi)] - 1;
          break;
        }
      }
      A[ai] = -A[ai];
      if (b < 0) continue;
      int32_t forward = -1, backward = -1;
      if (!FirstTriangle(a, b, forward, backward)) continue;
      sewn = true;
      // A walk ends at the first step without a candidate or when it meets a closed
      // stretch; the bound only guards against a mesh whose walks never end.
      const size_t bound = full ? 3 * m.edges.size() + 16 : 4001;
      if (forward >= 0) Walk(forward, bound);
      if (!full) return sewn;
      if (backward >= 0) Walk(backward, bound);
    }
  }

private:
  TMeshSurface& m;
  double limit2;
  bool full;
  T1DIntegerArray A, B;

  vectord3 At(int32_t v) const
  {
    const TMeshVertex& p = m.vertices[size_t(v)];
    return {p.x, p.y, p.z};
  }
  double Distance2(int32_t u, int32_t w) const
  {
    if (u < 0 || w < 0) return NoDistance;
    const TMeshVertex &p = m.vertices[size_t(u)], &q = m.vertices[size_t(w)];
    const double dx = double(p.x) - q.x, dy = double(p.y) - q.y, dz = double(p.z) - q.z;
    return dx * dx + dy * dy + dz * dz;
  }
  // The untried entry of list nearest to v within the threshold (the earliest of equals).
  int32_t Nearest(const T1DIntegerArray& list, int32_t v) const
  {
    int32_t best = -1;
    double bestD = limit2;
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i] <= 0) continue;
      const double d = Distance2(v, list[i] - 1);
      if (d < bestD || (best < 0 && d == bestD)) {
        best = int32_t(i);
        bestD = d;
      }
    }
    return best;
  }
  bool Exists(int32_t from, int32_t to) const { return m.GetConnectingEdge(from, to, false) >= 0; }
  int32_t NextOf(int32_t v) const
  {
    int32_t next = -1, edge = -1;
    if (full) {
      bool winding = true;
      m.NextVertexOnBoundary(v, next, edge, winding);
    } else {
      m.NextVertexAlongBoundary(v, next, edge, true);
    }
    return next;
  }
  int32_t PreviousOf(int32_t v) const
  {
    int32_t previous = -1, edge = -1;
    if (full)
      m.PreviousVertexOnBoundary(v, previous, edge);
    else
      m.NextVertexAlongBoundary(v, previous, edge, false);
    return previous;
  }
  // The shape quality; the full form refuses (-1) a triangle that covers another border
  // vertex: one within the threshold whose closest point lies inside the triangle (a
  // vertex far off that merely projects into it does not count).
  double Quality(int32_t p, int32_t q, int32_t r) const
  {
    if (full) {
      const vectord3 P = At(p), Q = At(q), R = At(r);
      for (const T1DIntegerArray* list : {&A, &B})
        for (int32_t entry : *list) {
          const int32_t v = std::abs(entry) - 1;
          if (v == p || v == q || v == r) continue;
          const vectord3 X = At(v);
          double d2;
          int32_t region;
          vectord3 closest, bary;
          ClosestPointOnTriangle3D(X[0], X[1], X[2], P, Q, R, d2, region, closest, bary);
          if (region == 0 && d2 <= limit2) return -1;
        }
    }
    return m.TriangleIncircleOutcircle(p, q, r);
  }
  // Appends the triangle whose half-edges point to v0, v1, v2, each twinned with the
  // reverse half-edge when the mesh has one; the index of its first half-edge.
  int32_t Append(int32_t v0, int32_t v1, int32_t v2)
  {
    const auto first = int32_t(m.edges.size());
    const std::array<int32_t, 3> heads{v0, v1, v2};
    std::array<int32_t, 3> twins{};
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t tail = heads[size_t((k + 2) % 3)];
      twins[size_t(k)] = m.GetConnectingEdge(heads[size_t(k)], tail, false);
    }
    m.SetEdgesLength(first + 3);
    for (int32_t k = 0; k < 3; ++k) {
      m.edges[size_t(first + k)] = {heads[size_t(k)], TwinOpen, 0};
      const int32_t t = twins[size_t(k)];
      if (t >= 0 && m.edges[size_t(t)].e < 0) {
        m.edges[size_t(t)].e = first + k;
        m.edges[size_t(first + k)].e = t;
      }
    }
    return first;
  }
  int32_t OpenOrNone(int32_t h) const { return m.edges[size_t(h)].e < 0 ? h : -1; }

  bool FirstTriangle(int32_t a, int32_t b, int32_t& forward, int32_t& backward)
  {
    const int32_t nb = NextOf(b), pb = PreviousOf(b), na = NextOf(a), pa = PreviousOf(a);
    struct TCandidate {
      double distance2;
      std::array<std::array<int32_t, 2>, 3> absent;
      std::array<int32_t, 3> heads;
      int32_t forwardRecord, backwardRecord;
    };
    const TCandidate candidates[] = {
        {Distance2(a, nb), {{{a, nb}, {nb, b}, {b, a}}}, {nb, b, a}, 2, 0},
        {Distance2(a, pb), {{{a, b}, {b, pb}, {pb, a}}}, {b, pb, a}, 2, 0},
        {Distance2(b, na), {{{a, b}, {b, na}, {na, a}}}, {b, na, a}, 1, 0},
        {Distance2(b, pa), {{{a, pa}, {pa, b}, {b, a}}}, {pa, b, a}, 2, 1},
    };
    double best = 0;
    const TCandidate* chosen = nullptr;
    for (const TCandidate& c : candidates) {
      if (!(c.distance2 < limit2)) continue;
      bool free = true;
      for (const auto& e : c.absent) free = free && !Exists(e[0], e[1]);
      if (!free) continue;
      const double q = Quality(c.heads[0], c.heads[1], c.heads[2]);
      if (q > best) {
        best = q;
        chosen = &c;
      }
    }
    if (!chosen) return false;
    const int32_t first = Append(chosen->heads[0], chosen->heads[1], chosen->heads[2]);
    forward = OpenOrNone(first + chosen->forwardRecord);
    backward = full ? OpenOrNone(first + chosen->backwardRecord) : -1;
    return true;
  }

  // Steps from the open rung R (tail t on one border, head h on the other) while a
  // candidate is accepted.
  void Walk(int32_t R, size_t bound)
  {
    for (size_t step = 0; step < bound; ++step) {
      const int32_t h = m.edges[size_t(R)].v, t = m.edges[size_t(MeshPrev(R))].v;
      if (Exists(h, t)) return;
      const int32_t p = PreviousOf(t), q = NextOf(h);
      const bool xValid = Distance2(h, p) < limit2 && !Exists(t, p) && !Exists(p, h);
      const bool yValid = Distance2(t, q) < limit2 && !Exists(t, q) && !Exists(q, h);
      bool takeX = false, takeY = false;
      if (full) {
        const double qx = xValid ? Quality(t, p, h) : 0, qy = yValid ? Quality(t, q, h) : 0;
        takeX = xValid && qx > 0;
        takeY = yValid && qy > (takeX ? qx : 0);
        if (takeY) takeX = false;
      } else {
        takeX = xValid;
        takeY = yValid && (!xValid || Distance2(t, q) < Distance2(h, p));
        if (takeY) takeX = false;
      }
      if (!takeX && !takeY) return;
      const int32_t first = takeX ? Append(t, p, h) : Append(t, q, h);
      // The record that found no twin is the new rung; a closed triangle keeps R, and the
      // next step sees the stretch closed.
      const int32_t rung = takeX ? first + 2 : first + 1;
      if (m.edges[size_t(rung)].e < 0) R = rung;
    }
  }
};

// The copy's triangles are told by their place after this mesh's, not by the groups the
// union brings along: a copy selected in group 1 would otherwise pass for this mesh.
void PrepareParts(TMeshSurface& mesh, const TMeshSurface& aMesh)
{
  std::fill(mesh.groupingTris.begin(), mesh.groupingTris.end(), ThisPart);
  const size_t own = mesh.groupingTris.size();
  mesh.UnionMesh(aMesh);
  std::fill(mesh.groupingTris.begin() + std::ptrdiff_t(own), mesh.groupingTris.end(), CopyPart);
}

// The copy's triangles that this mesh's border band overlaps go; this mesh's overlapping
// corners that lie above the inside of a copy triangle move halfway onto it.
void TrimOverlap(TMeshSurface& mesh, float dThreshold)
{
  // The tree holds the corners in this mesh's own frame, where the vertices it is asked
  // about lie, so a placed mesh trims as an unplaced one.
  mesh.theKdTreeTri->BuildTree(mesh.vertices, mesh.edges, MatrixIdentity4x4D());
  mesh.SelectOverlapTris(1, 2, 4, dThreshold);
  mesh.SelectOverlapTris(4, 8, 1, dThreshold);
  T1DIntegerArray around;
  for (size_t v = 0; v < mesh.vertices.size(); ++v) {
    around.clear();
    mesh.GetEmanatingEdges(int32_t(v), around);
    bool overlapping = false;
    for (int32_t h : around) overlapping = overlapping || mesh.groupingTris[size_t(h / 3)] == 3;
    if (!overlapping) continue;
    TMeshVertex& p = mesh.vertices[v];
    double d = 0;
    int32_t region = -1;
    vectord3 q, bary;
    const int32_t t = mesh.theKdTreeTri->SearchExactNNSelection(p.x, p.y, p.z, d, region, q, bary, mesh.vertices,
                                                                mesh.edges, mesh.groupingTris, 12,
                                                                MatrixIdentity4x4D());
    if (t >= 0 && d <= dThreshold && region == 0) {
      p.x = float((double(p.x) + q[0]) / 2);
      p.y = float((double(p.y) + q[1]) / 2);
      p.z = float((double(p.z) + q[2]) / 2);
    }
  }
  mesh.theKdTreeTri->Clear();
  std::vector<bool> overlapped(mesh.groupingTris.size());
  for (size_t t = 0; t < overlapped.size(); ++t) overlapped[t] = mesh.groupingTris[t] == 12;
  mesh.DeleteTriangles(overlapped);
  for (uint8_t& g : mesh.groupingTris)
    if (g == 3) g = ThisPart;
}

}  // namespace

bool ZipSimpleMeshes(TMeshSurface& mesh, const TMeshSurface& aMesh, float dThreshold)
{
  PrepareParts(mesh, aMesh);
  TMeshZipper zipper(mesh, dThreshold, false);
  zipper.CollectBorders();
  const bool sewn = zipper.Sew();
  mesh.SetRenderUpdate(nruFull);
  return sewn;
}

bool ZipMeshes(TMeshSurface& mesh, const TMeshSurface& aMesh, float dThreshold)
{
  PrepareParts(mesh, aMesh);
  TrimOverlap(mesh, dThreshold);
  TMeshZipper zipper(mesh, dThreshold, true);
  zipper.CollectBorders();
  const bool sewn = zipper.Sew();
  mesh.SetRenderUpdate(nruFull);
  return sewn;
}

// The members of the mesh record forward to the functions above.
bool TMeshSurface::ZipSimpleMeshes(const TMeshSurface& aMesh, float dThreshold)
{
  return ::ZipSimpleMeshes(*this, aMesh, dThreshold);
}

bool TMeshSurface::ZipMeshes(const TMeshSurface& aMesh, float dThreshold)
{
  return ::ZipMeshes(*this, aMesh, dThreshold);
}
