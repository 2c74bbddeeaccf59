// One pass of each chosen resampling step over the mesh or one selection group: long edges
// split, short ones collapsed, flips by the angle test, a smoothing step; the caller's
// vertex indices followed through the collapses.

#include "mesh/resample/local_refinement.h"

#include <vector>

#include "mesh/model/mesh_surface.h"
#include "mesh/resample/collapse_tests.h"
#include "mesh/resample/edge_split.h"
#include "mesh/resample/edge_swap.h"
#include "mesh/resample/resample_common.h"

namespace {

// A tracked index after one collapse: a removed vertex becomes the survivor s (itself
// followed through the moves), a moved one its new index.
void FollowCollapse(T1DIntegerArray& tracked, int32_t s, const vectori4& vDeleted,
                    const vectori4& vShifted, const vectori4& vShiftTo)
{
  for (size_t k = 0; k < 4; ++k)
    if (vShifted[k] == s) {
      s = vShiftTo[k];
      break;
    }
  for (int32_t& entry : tracked) {
    bool found = false;
    for (size_t k = 0; k < 4; ++k)
      if (entry == vDeleted[k]) entry = s, found = true;
    if (!found)
      for (size_t k = 0; k < 4; ++k)
        if (entry == vShifted[k]) entry = vShiftTo[k];
  }
}

// One step of weight towards the mean of the ring (of the two border neighbours on a
// border), all vertices from the old positions; restricted takes only vertices touching a
// triangle of byte selection.
void SmoothTowardsRings(TMeshSurface& m, bool restricted, int32_t selection, double weight)
{
  auto& vertices = m.vertices;
  const int32_t n = int32_t(vertices.size());
  std::vector<vectord3> moved(static_cast<size_t>(n));
  T1DIntegerArray ring, fan;
  for (int32_t v = 0; v < n; ++v) {
    const TMeshVertex& pv = vertices[size_t(v)];
    moved[size_t(v)] = {pv.x, pv.y, pv.z};
    if (pv.e < 0) continue;
    if (restricted) {
      fan.clear();
      m.GetEmanatingEdges(v, fan);
      bool touches = false;
      for (int32_t g : fan) touches = touches || m.groupingTris[size_t(g / 3)] == selection;
      if (!touches) continue;
    }
    bool border;
    m.GetRingNeighbourhood(v, ring, border);
    if (ring.empty()) continue;
    vectord3 c{0, 0, 0};
    if (border) {
      // Along the border only: the middle of the two border neighbours.
      int32_t next, prev, edge;
      m.NextVertexAlongBoundary(v, next, edge, true);
      m.NextVertexAlongBoundary(v, prev, edge, false);
      if (next < 0 || prev < 0) continue;
      for (int32_t w : {next, prev}) {
        const TMeshVertex& q = vertices[size_t(w)];
        c[0] += q.x / 2.0, c[1] += q.y / 2.0, c[2] += q.z / 2.0;
      }
    } else {
      for (int32_t w : ring) {
        const TMeshVertex& q = vertices[size_t(w)];
        c[0] += q.x, c[1] += q.y, c[2] += q.z;
      }
      for (double& x : c) x /= double(ring.size());
    }
    for (size_t k = 0; k < 3; ++k) moved[size_t(v)][k] += weight * (c[k] - moved[size_t(v)][k]);
  }
  for (int32_t v = 0; v < n; ++v) {
    TMeshVertex& pv = vertices[size_t(v)];
    pv.x = float(moved[size_t(v)][0]), pv.y = float(moved[size_t(v)][1]),
    pv.z = float(moved[size_t(v)][2]);
  }
}

}  // namespace

bool RefineMesh(TMeshSurface& mesh, int32_t selection, double lmax, double lmin, uint32_t flags,
                T1DIntegerArray& tracked)
{
  if (!mesh.ResamplingFault().empty()) return false;
  if (lmax == 0) lmax = mesh.AverageEdgeLength();
  if (lmin == 0 || lmin > lmax * 0.5) lmin = lmax * 0.4;
  const bool restricted = (flags & refineSelection) != 0;
  // Split and collapse take a triangle of the group, or one marked 128 for group 0.
  const auto takesPart = [&](int32_t h) {
    if (!restricted) return true;
    const uint8_t byte = mesh.groupingTris[size_t(h / 3)];
    return selection == 0 ? (byte & 128) != 0 : byte == selection;
  };
  if (flags & refineSplit) SplitLongEdges(mesh, lmax, false, takesPart, false);
  if (flags & refineCollapse) {
    const double lminSq = lmin * lmin;
    const TPinchedVertices pinched(mesh);
    pinched.Follow(tracked);
    vectori4 vDeleted, vShifted, vShiftTo;
    for (int32_t h = 0; h < int32_t(mesh.edges.size()); ++h) {
      if (!takesPart(h)) continue;
      const int32_t aV = mesh.edges[size_t(h)].v, s = mesh.edges[size_t(MeshPrev(h))].v;
      if (SquaredVertexDistance(mesh, aV, s) > lminSq) continue;
      if (!mesh.EdgeCollapsible(h, aV, false, true, &pinched)) continue;
      mesh.CollapseEdgeComplete(h, aV, vDeleted, vShifted, vShiftTo, true);
      FollowCollapse(tracked, s, vDeleted, vShifted, vShiftTo);
    }
  }
  if (flags & refineFlip)
    mesh.SwapEdges(swapDelaunayAngle | (restricted ? swapSelectionOnly : 0), selection);
  if (flags & refineSmooth)
    SmoothTowardsRings(mesh, restricted, selection, (flags & refineSmoothInward) ? -0.5 : 0.5);
  mesh.SetRenderUpdate(nruFull);
  mesh.CalculateBoundingCoords();
  mesh.ClipReset(0);
  mesh.ClearMeshHolesInfo();
  return true;
}

bool TMeshSurface::RefineMesh(int32_t selection, double lmax, double lmin, uint32_t flags,
                              T1DIntegerArray& tracked)
{
  return ::RefineMesh(*this, selection, lmax, lmin, flags, tracked);
}
