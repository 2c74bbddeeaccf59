// Zipping two holes of one mesh: a band of triangles between the two loops, walked from
// their nearest pair of vertices, each step the one whose next few triangles have the
// smallest area, then its rungs swapped where the angles get better; no vertex is added.

#include "mesh/holes/zip_narrow_gap.h"

#include <limits>

#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/resample/edge_swap.h"

int32_t ZipLookAheadDepth = 2;

namespace {

constexpr uint8_t ZipBandMark = 128;

}  // namespace

bool ZipNarrowGap(TMeshSurface& mesh, int32_t idx1, int32_t idx2, bool select)
{
  if (idx1 == idx2 || !mesh.HoleFault(idx1, THoleCheck::Joined).empty() ||
      !mesh.HoleFault(idx2, THoleCheck::Joined).empty())
    return false;
  const T1DIntegerArray A = mesh.meshHoles[size_t(idx1)], B = mesh.meshHoles[size_t(idx2)];
  const auto P = int32_t(A.size()), Q = int32_t(B.size());
  int32_t a0 = 0, b0 = 0;
  double nearest = std::numeric_limits<double>::max();
  for (int32_t i = 0; i < P; ++i)
    for (int32_t j = 0; j < Q; ++j) {
      const double d =
          SquaredDistance(mesh.vertices[size_t(A[size_t(i)])], mesh.vertices[size_t(B[size_t(j)])]);
      if (d < nearest) {
        nearest = d;
        a0 = i;
        b0 = j;
      }
    }
  const auto nextA = [P](int32_t a) { return (a + 1) % P; };
  const auto nextB = [Q](int32_t b) { return (b - 1 + Q) % Q; };
  const auto F = int32_t(mesh.edges.size());
  const int32_t firstTri = F / 3;
  mesh.SetEdgesLength(F + 3 * (P + Q));
  const auto link = [&mesh](int32_t h, int32_t twin) {
    mesh.edges[size_t(h)].e = twin;
    if (twin >= 0) mesh.edges[size_t(twin)].e = h;
  };
  const int32_t depth = std::max(ZipLookAheadDepth, 1);
  int32_t a = a0, b = b0, R = -1, k = firstTri;
  for (;; ++k) {
    double best = std::numeric_limits<double>::max();
    int32_t choice = -1;  // 1 a step on A, 0 on B
    for (int32_t c = 0; c < (1 << depth); ++c) {
      const bool firstOnA = c & 1;
      if (firstOnA ? nextA(a) == a0 : nextB(b) == b0) continue;
      int32_t ca = a, cb = b;
      double sum = 0;
      for (int32_t s = 0; s < depth && sum <= best; ++s)
        if ((c >> s) & 1) {
          sum += mesh.TriangleArea(A[size_t(ca)], B[size_t(cb)], A[size_t(nextA(ca))]);
          ca = nextA(ca);
        } else {
          sum += mesh.TriangleArea(A[size_t(ca)], B[size_t(cb)], B[size_t(nextB(cb))]);
          cb = nextB(cb);
        }
      if (sum < best) {
        best = sum;
        choice = firstOnA ? 1 : 0;
      }
    }
    if (choice < 0) break;
    const int32_t h = 3 * k;
    if (choice == 1) {
      const int32_t a1 = nextA(a);
      mesh.edges[size_t(h)] = {B[size_t(b)], -1, 0};
      mesh.edges[size_t(h + 1)] = {A[size_t(a1)], -1, 0};
      mesh.edges[size_t(h + 2)] = {A[size_t(a)], -1, 0};
      link(h + 2, mesh.GetConnectingEdge(A[size_t(a)], A[size_t(a1)], false));
      link(h, R);
      R = h + 1;
      a = a1;
    } else {
      const int32_t b1 = nextB(b);
      mesh.edges[size_t(h)] = {B[size_t(b)], -1, 0};
      mesh.edges[size_t(h + 1)] = {B[size_t(b1)], -1, 0};
      mesh.edges[size_t(h + 2)] = {A[size_t(a)], -1, 0};
      link(h + 1, mesh.GetConnectingEdge(B[size_t(b1)], B[size_t(b)], false));
      link(h, R);
      R = h + 2;
      b = b1;
    }
  }
  // The two closing triangles: the last rung to the start, and the start rung.
  const int32_t h = 3 * k;
  mesh.edges[size_t(h)] = {B[size_t(b)], -1, 0};
  mesh.edges[size_t(h + 1)] = {A[size_t(a0)], -1, 0};
  mesh.edges[size_t(h + 2)] = {A[size_t(a)], -1, 0};
  link(h + 2, mesh.GetConnectingEdge(A[size_t(a)], A[size_t(a0)], false));
  link(h, R);
  mesh.edges[size_t(h + 3)] = {B[size_t(b)], -1, 0};
  mesh.edges[size_t(h + 4)] = {B[size_t(b0)], -1, 0};
  mesh.edges[size_t(h + 5)] = {A[size_t(a0)], -1, 0};
  link(h + 4, mesh.GetConnectingEdge(B[size_t(b0)], B[size_t(b)], false));
  link(h + 3, h + 1);
  link(h + 5, F);
  // Only the rungs between two new triangles may flip: the band is marked for the swaps.
  for (size_t t = size_t(firstTri); t < mesh.groupingTris.size(); ++t)
    mesh.groupingTris[t] = ZipBandMark;
  mesh.SwapEdges(swapSelectionOnly | swapDelaunayAngle, ZipBandMark);
  for (size_t t = size_t(firstTri); t < mesh.groupingTris.size(); ++t)
    mesh.groupingTris[t] = select ? uint8_t(ActiveSelection) : 0;
  mesh.CalculateBoundingCoords();
  mesh.ClipReset(0);
  mesh.ClearMeshHolesInfo();
  mesh.SetRenderUpdate(nruFull);
  return true;
}

// The members of the mesh record forward to the functions above.
bool TMeshSurface::ZipNarrowGap(int32_t idx1, int32_t idx2, bool select)
{
  return ::ZipNarrowGap(*this, idx1, idx2, select);
}
