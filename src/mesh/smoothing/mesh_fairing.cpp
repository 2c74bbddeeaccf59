// Fairing: Laplacian steps that slide the vertices over the surface. The passes work on
// copies of the positions and put each moved vertex back on the surface as it was before
// the call, so the mesh changes once, at the end of a complete run.

#include "mesh/smoothing/mesh_fairing.h"

#include <algorithm>
#include <new>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/smoothing/surface_snap.h"
#include "mesh/smoothing/vertex_rings.h"

void FairMeshSelection(TMeshSurface& mesh, TLongProcessStruct& aStruct)
{
  if (HasNonManifoldEdges(mesh)) return RefuseLongProcess(aStruct, EC_InvalidBoundary);
  const int32_t n = int32_t(mesh.vertices.size());
  const int32_t passes = std::max(0, aStruct.int1);
  const bool restricted = aStruct.bool2 && mesh.ContainsSelection(ActiveSelection);
  const double f = aStruct.single1;
  TProgressGauge* gauge = aStruct.gauge;
  if (gauge) {
    gauge->SetMax(100);
    gauge->SetPosition(0);
  }
  try {
    TVertexRings rings;
    if (!GatherVertexRings(mesh, restricted ? ActiveSelection : 0, rings,
                           [](int64_t) { return LongProcessGoOn(); }))
      return RefuseLongProcess(aStruct, EC_UserCancelled);
    // Who moves does not change from pass to pass.
    std::vector<uint8_t> moving(static_cast<size_t>(n), 0);
    for (int32_t v = 0; v < n; ++v) {
      const uint8_t flags = rings.flags[size_t(v)];
      moving[size_t(v)] = rings.Count(v) > 0 && !(aStruct.bool1 && (flags & RingOnBoundary)) &&
                          !(restricted && !(flags & RingAllSelected));
    }
    HoldZeroAreaCorners(mesh, moving);
    if (passes > 0 && std::none_of(moving.begin(), moving.end(), [](uint8_t m) { return m != 0; }))
      return RefuseLongProcess(aStruct, EC_NoMeshData);
    std::vector<vector3> P(static_cast<size_t>(n));
    std::vector<int32_t> T(static_cast<size_t>(n));
    for (int32_t v = 0; v < n; ++v) {
      const TMeshVertex& vertex = mesh.vertices[size_t(v)];
      P[size_t(v)] = {vertex.x, vertex.y, vertex.z};
      T[size_t(v)] = vertex.e / 3;
    }
    const int64_t total = int64_t(n) * passes;
    int64_t visited = 0;
    T1DIntegerArray scratch;
    for (int32_t pass = 0; pass < passes; ++pass)
      for (int32_t v = 0; v < n; ++v, ++visited) {
        if (visited % 1024 == 0 && !LongProcessStep(gauge, int32_t(100 * visited / total)))
          return RefuseLongProcess(aStruct, EC_UserCancelled);
        if (!moving[size_t(v)]) continue;
        // Neighbours already visited in this pass give their new positions.
        float sum[3] = {0, 0, 0};
        const int32_t* ring = rings.Ring(v);
        for (int32_t k = 0; k < rings.Count(v); ++k)
          for (int c = 0; c < 3; ++c) sum[c] += P[size_t(ring[k])][c];
        const double inverse = float(1.0 / rings.Count(v));
        vector3 p = P[size_t(v)];
        for (int c = 0; c < 3; ++c) p[c] = float(p[c] + (sum[c] * inverse - p[c]) * f);
        // A vertex that cannot be put back on the surface stays where it was.
        if (SnapToSurface(mesh, TSnapRule::Closest, p, T[size_t(v)], scratch)) P[size_t(v)] = p;
      }
    for (int32_t v = 0; v < n; ++v) {
      TMeshVertex& vertex = mesh.vertices[size_t(v)];
      vertex.x = P[size_t(v)][0], vertex.y = P[size_t(v)][1], vertex.z = P[size_t(v)][2];
    }
  } catch (const std::bad_alloc&) {
    return RefuseLongProcess(aStruct, EC_NoMemory);
  }
  mesh.CalculateBoundingCoords();
  mesh.ClipReset(0);
  mesh.SetRenderUpdate(nruFull);
}

// The members of the mesh record forward to the functions above.
void TMeshSurface::FairMeshSelection(TLongProcessStruct& aStruct)
{
  ::FairMeshSelection(*this, aStruct);
}
