// Evening out the vertex spacing of a mesh, or of the active selection group, without
// changing its connectivity: each iteration moves every eligible vertex part of the way to
// the mean of its ring and puts it back onto the starting surface, at the closest point
// of the triangles around the one it lay on. The moves live in a working copy written
// into the mesh at the end, also after a stop.

#include "mesh/resample/selection_relaxation.h"

#include <algorithm>
#include <limits>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

void RemeshMeshSelection(TMeshSurface& mesh, TLongProcessStruct& aStruct)
{
  const size_t n = mesh.vertices.size();
  std::vector<vector3> P(n);
  for (size_t v = 0; v < n; ++v)
    P[v] = {mesh.vertices[v].x, mesh.vertices[v].y, mesh.vertices[v].z};
  // The triangle each vertex lies on: at first the one of its own half-edge.
  T1DIntegerArray lying(n, -1);
  for (size_t v = 0; v < n; ++v)
    if (mesh.vertices[v].e >= 0) lying[v] = mesh.vertices[v].e / 3;
  const bool selectionMode = aStruct.bool2 && mesh.ContainsSelection(ActiveSelection);
  const auto weight = double(aStruct.single1);
  TProgressGauge* gauge = aStruct.gauge;
  if (gauge) {
    gauge->SetPosition(0);
    gauge->SetMax(100);
  }
  const int64_t step = int64_t(std::max(aStruct.int1, 0)) * int64_t(n) / 100;
  int64_t counted = 0;
  int32_t position = 0;
  T1DIntegerArray ring, around, candidates;
  bool onBoundary = false, goOn = true;
  for (int32_t iteration = 0; iteration < aStruct.int1 && goOn; ++iteration)
    for (size_t v = 0; v < n; ++v) {
      if (++counted > step) {
        counted = 0;
        ++position;
      }
      if (!LongProcessStep(gauge, position)) {
        goOn = false;
        break;
      }
      if (mesh.vertices[v].e < 0) continue;
      ring.clear();
      mesh.GetRingNeighbourhood(int32_t(v), ring, onBoundary);
      if (ring.empty() || (aStruct.bool1 && mesh.VertexOnBoundary(int32_t(v)))) continue;
      if (selectionMode) {
        around.clear();
        mesh.GetEmanatingEdges(int32_t(v), around);
        bool eligible = true;
        for (int32_t h : around)
          eligible = eligible && mesh.groupingTris[size_t(h / 3)] == ActiveSelection;
        if (!eligible) continue;
      }
      vector3 mean{0, 0, 0};
      for (int32_t u : ring)
        for (size_t a = 0; a < 3; ++a) mean[a] += P[size_t(u)][a];
      for (size_t a = 0; a < 3; ++a) {
        mean[a] *= 1.0f / float(ring.size());
        P[v][a] = float(P[v][a] + (mean[a] - P[v][a]) * weight);
      }
      candidates.clear();
      mesh.GetTriRingNeighbourhood(lying[v], candidates);
      const vector3 relaxed = P[v];
      double best = std::numeric_limits<double>::max();
      for (int32_t t : candidates) {
        vector3 found, bary;
        double d = 0;
        if (!mesh.PointOnTriangleClosestToPoint(relaxed[0], relaxed[1], relaxed[2], t, false, found,
                                                bary, d) ||
            !(d < best))
          continue;
        best = d;
        P[v] = found;
        lying[v] = t;
      }
    }
  for (size_t v = 0; v < n; ++v) {
    mesh.vertices[v].x = P[v][0];
    mesh.vertices[v].y = P[v][1];
    mesh.vertices[v].z = P[v][2];
  }
  mesh.CalculateBoundingCoords();
  mesh.ClipReset(0);
  mesh.SetRenderUpdate(nruFull);
}

void TMeshSurface::RemeshMeshSelection(TLongProcessStruct& aStruct)
{
  ::RemeshMeshSelection(*this, aStruct);
}
